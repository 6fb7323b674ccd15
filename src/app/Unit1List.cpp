// The commands on the list of entries, and the About button.
#include <QPushButton>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

namespace {

// The row the list commands act on: the top row of the grid's selection.
int SelectedRow(const forms::TStringGrid& grid)
{
    return grid.Selection().Top;
}

}  // namespace

void TForm1::BitBtn3Click(QObject* Sender)
{
    const int r = SelectedRow(*StringGrid1);
    if (r == StringGrid1->RowCount() - 1) {
        // The trailing empty row holds no entry: make a new one.
        BitBtn4Click(Sender);
        return;
    }
    if (r < 1 || static_cast<std::size_t>(r - 1) >= Entries.size())
        return;
    if (Form2->EditEntry(Entries[static_cast<std::size_t>(r - 1)].get())) {
        ListChanged = true;
        RefreshGrid();
    }
}

void TForm1::StringGrid1DblClick(QObject* Sender)
{
    BitBtn3Click(Sender);
}

void TForm1::BitBtn4Click(QObject*)
{
    // The entry belongs to this command until it is appended.
    std::unique_ptr<SeqUnit> entry(NewEntry());
    if (!Form2->EditEntry(entry.get())) {
        FreeEntry(entry);
        return;
    }
    // Room first, so that both lists grow together or neither does.
    Entries.reserve(Entries.size() + 1);
    Marks.reserve(Marks.size() + 1);
    Entries.push_back(std::move(entry));
    Marks.push_back(1);
    ListChanged = true;
    RefreshGrid();
}

void TForm1::BitBtn5Click(QObject*)
{
    // The window's outer position plus the button's place in the client
    // area, with fixed offsets for the frame: about the button's lower left corner.
    const int x = Left() + BitBtn5->x() + 3;
    const int y = Top() + BitBtn5->y() + BitBtn5->height() + 29;
    PopupMenu1->Popup(x, y);
}

void TForm1::All1Click(QObject*)
{
    if (!Entries.empty())
        ListChanged = true;
    for (std::size_t i = Entries.size(); i-- > 0;)
        FreeEntry(Entries[i]);
    Entries.clear();
    Marks.clear();
    RefreshGrid();
}

void TForm1::Selected1Click(QObject*)
{
    // Release the marked entries from the last down, then close the gaps in
    // both lists in one pass: the same result as erasing each slot in turn,
    // without moving the tail of a long list once per removed entry.
    const std::size_t n = Entries.size() < Marks.size() ? Entries.size() : Marks.size();
    for (std::size_t i = n; i-- > 0;)
        if (Marks[i] == 1)
            FreeEntry(Entries[i]);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (Marks[i] == 1)
            continue;
        if (kept != i) {
            Entries[kept] = std::move(Entries[i]);
            Marks[kept] = Marks[i];
        }
        ++kept;
    }
    if (kept != n)
        ListChanged = true;
    Entries.resize(kept);
    Marks.resize(kept);
    RefreshGrid();
}

void TForm1::Current1Click(QObject*)
{
    const int r = SelectedRow(*StringGrid1);
    if (r - 1 == StringGrid1->RowCount() - 2)
        return;  // the trailing empty row
    if (r < 1 || static_cast<std::size_t>(r - 1) >= Entries.size())
        return;
    const auto i = static_cast<std::ptrdiff_t>(r - 1);
    FreeEntry(Entries[static_cast<std::size_t>(i)]);
    Entries.Erase(static_cast<std::size_t>(i));
    Marks.erase(Marks.begin() + i);
    ListChanged = true;
    RefreshGrid();
}

void TForm1::Button1Click(QObject*)
{
    AboutBox->ShowModal();
}
