// The commands on the list of entries, and the About button.
#include <QPushButton>

#include "EntryModel.h"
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
    if (EntryRows->Edit(static_cast<std::size_t>(r - 1), [](SeqUnit& entry) { return Form2->EditEntry(&entry); }))
        ListChanged = true;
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
    EntryRows->Add(std::move(entry), 1);
    ListChanged = true;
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
    // The entries are kept until the next Delete, for Undo delete.
    deleting();
    if (!Entries.empty())
        ListChanged = true;
    EntryRows->RemoveAll();
}

void TForm1::Selected1Click(QObject*)
{
    // Every entry marked 1 goes, the rest keep their order and their marks:
    // the result of erasing them one by one from the last down.
    deleting();
    if (EntryRows->RemoveMarked() != 0)
        ListChanged = true;
}

void TForm1::Current1Click(QObject*)
{
    const int r = SelectedRow(*StringGrid1);
    if (r - 1 == StringGrid1->RowCount() - 2)
        return;  // the trailing empty row
    if (r < 1 || static_cast<std::size_t>(r - 1) >= Entries.size())
        return;
    deleting();
    EntryRows->Remove(static_cast<std::size_t>(r - 1));
    ListChanged = true;
}

void TForm1::Button1Click(QObject*)
{
    AboutBox->ShowModal();
}
