// The writers and the Save commands.
#include "Unit1.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <functional>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

#include "forms/BusyCursor.h"
#include "forms/WorkProgress.h"
#include "io/OutputFile.h"
#include "seq/EntryFile.h"
#include "seq/FileName.h"
#include "seq/Writers.h"

namespace {
const QString kCannotSave = QStringLiteral("Cannot save data to the file");

std::unique_ptr<forms::TStringList> toList(seq::LineListSink& sink)
{
    return std::make_unique<forms::TStringList>(std::move(sink.lines));
}
}  // namespace

// The lines one of the core's writers renders, as a list the caller owns.
template <typename Render>
static std::unique_ptr<forms::TStringList> renderList(const TForm1::SeqUnit* entry, Render render)
{
    seq::LineListSink sink;
    if (entry)
        render(*entry, sink);
    return toList(sink);
}

std::unique_ptr<forms::TStringList> TForm1::BuildFileText(const SeqUnit* entry, std::int16_t choice)
{
    // A number outside 1 to 4 names no choice: no writer applies.
    const std::optional<seq::SaveChoice> typed = seq::ToSaveChoice(choice);
    return renderList(entry, [&](const SeqUnit& e, seq::LineSink& out) {
        if (typed)
            seq::BuildFileText(e, *typed, out, tags());
    });
}

std::unique_ptr<forms::TStringList> TForm1::WriteEmbl(const SeqUnit* entry)
{
    return renderList(entry, [&](const SeqUnit& e, seq::LineSink& out) { seq::WriteEmbl(e, out, tags()); });
}

std::unique_ptr<forms::TStringList> TForm1::WriteSeq(const SeqUnit* entry)
{
    return renderList(entry, [&](const SeqUnit& e, seq::LineSink& out) { seq::WriteSeq(e, out, tags()); });
}

std::unique_ptr<forms::TStringList> TForm1::WriteFasta(const SeqUnit* entry)
{
    return renderList(entry, [&](const SeqUnit& e, seq::LineSink& out) { seq::WriteFasta(e, out, tags()); });
}

// The save dialog's choice: the designed four, and 5 for GenBank (the
// fifth filter).
static std::optional<seq::SaveChoice> dialogChoice(std::int16_t choice)
{
    if (choice == static_cast<std::int16_t>(seq::SaveChoice::GenBank))
        return seq::SaveChoice::GenBank;
    return seq::ToSaveChoice(choice);
}

// The path typed in the save dialog, with the choice's default extension
// when its file name (after the last "/") has no dot.
static std::string fullSavePath(TForm1& form, const QString& path, std::int16_t choice)
{
    const std::string typed = QFile::encodeName(path).toStdString();
    // A name that already stands for a device or a pipe (/dev/null, say) is
    // written as typed: with the extension it would name a new file instead.
    struct stat st {};
    if (::stat(typed.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return typed;
    if (choice == static_cast<std::int16_t>(seq::SaveChoice::GenBank))
        return typed + seq::DefaultExtension(typed, seq::SaveChoice::GenBank);
    return typed + form.FileExtension(typed, choice);
}

// Writes what `render` puts into the writer to the path typed in the save
// dialog, under the busy pointer or with the progress dialog, which counts
// to `total` (the Shares of the entries added); shows the message when
// anything fails. A full path ending in ".gz" is written compressed. A save
// cancelled in the progress dialog leaves the old file as it was and shows
// nothing. True once the file is written.
static bool writeSaveFile(TForm1& form, const QString& path, std::int16_t choice, std::uint64_t total,
                          const std::function<void(seq::EntryFileWriter&)>& render)
{
    bool ok = false;
    bool cancelled = false;
    {
        forms::BusyCursor busy;
        const std::string full = fullSavePath(form, path, choice);
        forms::WorkProgress progress(&form, QStringLiteral("Saving ") + QFileInfo(QFile::decodeName(full.c_str())).fileName(),
                                     form.ProgressDelay);
        io::OutputFile file;
        ok = file.Open(full);
        if (ok) {
            seq::EntryFileWriter writer(file, seq::EndsWithGz(full) ? io::Compression::Gzip : io::Compression::None);
            writer.SetProgress([&](std::uint64_t done, std::uint64_t all) { return progress.Step(done, all); }, total);
            render(writer);
            ok = writer.Finish();
            cancelled = writer.Cancelled();
        }
    }  // a file not committed is abandoned here
    if (!ok && !cancelled)
        forms::ShowMessage(kCannotSave);
    return ok;
}

void TForm1::SaveTextToFile(const forms::TStringList& text, const QString& path, std::int16_t choice)
{
    bool ok = true;
    {
        forms::BusyCursor busy;
        try {
            text.SaveToFile(fullSavePath(*this, path, choice));
        } catch (const std::runtime_error&) {
            ok = false;
        }
    }
    if (!ok)
        forms::ShowMessage(kCannotSave);
}

void TForm1::BitBtn2Click(QObject*)
{
    PopupMenu2->Popup(Left() + BitBtn2->x() + BitBtn2->width() + 3, Top() + BitBtn2->y() + 30);
}

void TForm1::All2Click(QObject*)
{
    saveEntries(false);
}

void TForm1::Selected2Click(QObject*)
{
    saveEntries(true);
}

// Renders the entries straight into the file's bytes as they go out, rather
// than collecting a list of lines per entry and joining them first; the bytes
// are the same. A save that fails part way leaves the old file as it was.
bool TForm1::saveEntries(bool onlyMarked)
{
    if (!SaveDialog1->Execute(this))
        return false;
    const auto choice = static_cast<std::int16_t>(SaveDialog1->FilterIndex);
    const std::optional<seq::SaveChoice> typed = dialogChoice(choice);
    const seq::Tags lineTags = tags();
    auto taken = [&](std::size_t i) {
        return !onlyMarked || Marks[i] == 1;
    };
    std::uint64_t total = 0;
    for (std::size_t i = 0; typed && i < Entries.size(); ++i)
        if (taken(i))
            total += seq::EntryFileWriter::Share(Entries.View(i));
    const bool saved = writeSaveFile(*this, SaveDialog1->FileName, choice, total, [&](seq::EntryFileWriter& writer) {
        for (std::size_t i = 0; typed && i < Entries.size() && writer.Ok(); ++i)
            if (taken(i))
                writer.Add(Entries.View(i), *typed, lineTags);
    });
    // Only a save of every entry has written the list as it stands.
    if (saved && !onlyMarked)
        ListChanged = false;
    return saved;
}
