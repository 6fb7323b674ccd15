// The main window's clipboard: entries copied out as FASTA text, and text
// pasted in read as a file is read.
#include <QClipboard>
#include <QGuiApplication>

#include "EntryClipboard.h"
#include "EntryModel.h"
#include "Unit1.h"
#include "forms/BusyCursor.h"
#include "forms/Text.h"

void TForm1::CopyAsFasta()
{
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (Entries.Mark(i) == 1)
            which.push_back(i);
    if (which.empty()) {
        // None marked: the current entry, the one the list commands act on.
        const int r = StringGrid1->Selection().Top;
        if (r < 1 || static_cast<std::size_t>(r - 1) >= Entries.size())
            return;
        which.push_back(static_cast<std::size_t>(r - 1));
    }
    forms::BusyCursor busy;
    QGuiApplication::clipboard()->setText(FastaText(Entries, which, tags(), ClipboardLineEnd()));
}

void TForm1::PasteEntries()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        forms::ShowMessage(QStringLiteral("The clipboard holds no text"));
        return;
    }
    PastedEntries pasted;
    {
        forms::BusyCursor busy;
        pasted = ReadPasted(forms::ToBytes(text), tags());
    }
    if (pasted.read.status == seq::ReadStatus::Failed) {
        forms::ShowMessage(QStringLiteral("Cannot read the clipboard correctly"));
        return;
    }
    if (pasted.entries.empty()) {
        forms::ShowMessage(QStringLiteral("The clipboard holds no sequence letters"));
        return;
    }
    // New entries: closing asks before they are lost.
    EntryRows->Append(std::move(pasted.entries));
    ListChanged = true;
    if (pasted.read.status == seq::ReadStatus::Unfinished)
        forms::ShowMessage(QStringLiteral("Cannot read the clipboard correctly"));
    if (pasted.read.leftOut.Any())
        forms::ShowMessage(forms::FromBytes(seq::LeftOutMessage(pasted.read.leftOut, "the clipboard")));
}
