#include "Unit1.h"

#include "EntryModel.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <new>
#include <optional>
#include <unistd.h>

#include "forms/BusyCursor.h"
#include "forms/Text.h"
#include "forms/WorkProgress.h"
#include "seq/FileName.h"
#include "seq/LetterSet.h"
#include "seq/Letters.h"
#include "seq/Reader.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent)
    : forms::TForm(parent), EntryRows(new EntryModel(this)), Entries(EntryRows->Entries())
{
    CreateControls();
    CreateShortcuts();
    CreateListMenu();
    setAcceptDrops(true);

    TagId = "ID";
    TagFasta = ">";
    TagSq = "SQ";
    TagEnd = "//";
    TagXx = "XX";
    TagLocus = "LOCUS";
    TagOrigin = "ORIGIN";

    // The header cells of row 0, "Identity (ID)" and "Type", come from the
    // grid's model (EntryModel::headerData).

    // The current directory, when it fits in 255 bytes with its terminating zero.
    if (::getcwd(StartDir.data(), StartDir.size() - 1) == nullptr)
        StartDir[0] = '\0';
    OpenDialog1->InitialDir = QString::fromLocal8Bit(StartDir.data());
    SaveDialog1->InitialDir = QString::fromLocal8Bit(StartDir.data());
}

TForm1::~TForm1()
{
    delete OpenDialog1;
    delete SaveDialog1;
}

seq::Tags TForm1::tags() const
{
    return seq::Tags{TagId, TagFasta, TagSq, TagEnd, TagXx, TagLocus, TagOrigin};
}

TForm1::SeqUnit* TForm1::NewEntry()
{
    return seq::NewEntry().release();
}

void TForm1::FreeEntry(std::unique_ptr<SeqUnit>& entry)
{
    entry.reset();
}

std::string TForm1::CleanSequence(const std::string& text, std::int16_t mode)
{
    return seq::CleanSequence(text, mode);
}

// Mode -1 reads the path's extension; modes 1 to 4 give a save choice's
// default extension; any other mode gives nothing.
std::string TForm1::FileExtension(const std::string& path, std::int16_t mode)
{
    if (mode == -1)
        return seq::ExtensionOf(path);
    if (const std::optional<seq::SaveChoice> choice = seq::ToSaveChoice(mode))
        return seq::DefaultExtension(path, *choice);
    return {};
}

bool TForm1::LoadFile(const std::string& path, std::uint8_t formatCode)
{
    return loadFile(path, formatCode, {}).Complete();
}

seq::ReadResult TForm1::loadFile(const std::string& path, std::uint8_t formatCode, const seq::Progress& progress)
{
    // The reader builds the file's entries aside; they join the list, each
    // with the mark 1, in one step that moves nothing unless all of it can.
    // Every code is stored as given, the ones no extension yields too.
    seq::EntryList read;
    seq::ReadOptions options;
    options.tags = tags();
    options.progress = progress;
    seq::ReadResult result = seq::ReadFile(path, static_cast<seq::FileFormat>(formatCode), read, options);
    if (result.status == seq::ReadStatus::Failed || result.status == seq::ReadStatus::Cancelled)
        return result;
    // The file's name stays with its entries, for the grid's tooltips.
    read.NameSources(path);
    try {
        EntryRows->Append(std::move(read));
    } catch (const std::bad_alloc&) {
        result.status = seq::ReadStatus::Failed;
        result.leftOut = {};
    }
    return result;
}

QString TForm1::cutShortNote(seq::ReadStatus status) const
{
    // The entry the end of the file cut is the last one listed. A GenBank
    // record and one kept in the IUPAC set are named; an EMBL-style entry
    // under the letter rule gets the message alone, as it always has.
    if (status != seq::ReadStatus::Unfinished || Entries.empty())
        return {};
    const seq::EntryView cut = Entries.View(Entries.size() - 1);
    if (!cut.CutShort || (cut.Type != seq::Kind::GenBank && !seq::KeepsIupacLetters(cut)))
        return {};
    return QStringLiteral("\n") + forms::FromBytes(seq::CutShortReason(cut.Name));
}

void TForm1::BitBtn1Click(QObject*)
{
    if (!OpenDialog1->Execute(this))
        return;
    AddFiles({OpenDialog1->FileName});
}

void TForm1::AddFiles(const QStringList& paths)
{
    for (const QString& p : paths) {
        const std::string path = QFile::encodeName(p).toStdString();
        seq::ReadStatus status = seq::ReadStatus::Failed;
        seq::LeftOut leftOut;
        {
            forms::BusyCursor busy;
            forms::WorkProgress progress(this, QStringLiteral("Reading ") + QFileInfo(p).fileName(), ProgressDelay);
            // The extension of the name without a final ".gz" gives the code.
            const seq::FileFormat format = seq::FormatCodeForPath(path);
            const seq::ReadResult read = loadFile(path, static_cast<std::uint8_t>(format), [&](std::uint64_t done, std::uint64_t total) {
                return progress.Step(done, total);
            });
            status = read.status;
            leftOut = read.leftOut;
        }
        // A cancelled read has appended nothing and ends the command: the
        // files after it are not read either.
        if (status == seq::ReadStatus::Cancelled)
            return;
        // The entries read have come into the grid as they joined the list;
        // a read that gave none leaves the list as it was, and the grid is
        // still rebuilt, as after every Add file.
        if (status == seq::ReadStatus::Failed)
            RefreshGrid();
        if (status != seq::ReadStatus::Complete)
            forms::ShowMessage(QStringLiteral("Cannot read file correctly") + cutShortNote(status));
        // Once the entries are listed: what the letter rule left out, with
        // the file named as the user chose it.
        if (leftOut.Any())
            forms::ShowMessage(forms::FromBytes(seq::LeftOutMessage(leftOut, forms::ToBytes(p))));
    }
}

void TForm1::RefreshGrid()
{
    // The rows are the model's, told to the grid as the list changes, and
    // their cells are read from the list as they are painted. What is left
    // of a rebuild is where it leaves the cursor: a grid cut to the header
    // and one row moves a cursor below row 1 up to it, keeping its column,
    // and shrinks a range to it. The select-cell that move raises comes
    // when row 1 is the last row, where it toggles nothing, so none is
    // raised here. The model's EntriesChanged comes here after every change
    // of the list.
    StringGrid1->MoveTo(StringGrid1->Col(), 1);
}

void TForm1::StringGrid1SelectCell(QObject*, int ACol, int ARow, bool& CanSelect)
{
    CanSelect = true;
    if (ARow == StringGrid1->RowCount() - 1)
        return;  // the blank last row has no entry
    if (ACol != 0)
        return;  // only the mark column toggles
    if (ARow < 1 || static_cast<std::size_t>(ARow - 1) >= Entries.size())
        return;
    const std::size_t i = static_cast<std::size_t>(ARow - 1);
    EntryRows->SetMark(i, static_cast<std::int16_t>(1 - Entries.Mark(i)));
}

void TForm1::FormResize(QObject*)
{
    // Only the grid's height follows the window.
    StringGrid1->resize(StringGrid1->width(), std::max(0, Height() - 100));
}
