#include "EntryClipboard.h"

#include <string>

#include "forms/Text.h"
#include "seq/Letters.h"
#include "seq/Writers.h"

namespace {

// Renders the writers' lines into one text, `lineEnd` after each.
class TextSink : public seq::LineSink {
public:
    TextSink(std::string& out, std::string_view lineEnd) : out_(out), end_(lineEnd) {}
    void Line(std::string_view text) override
    {
        out_.append(text);
        out_.append(end_);
    }

private:
    std::string& out_;
    std::string_view end_;
};

}  // namespace

std::string_view ClipboardLineEnd()
{
#ifdef Q_OS_WIN
    return "\r\n";
#else
    return "\n";
#endif
}

QString FastaText(const seq::EntryList& entries, const std::vector<std::size_t>& which, const seq::Tags& tags,
                  std::string_view lineEnd)
{
    // The room the text takes, counted first, so the bytes are laid down once.
    std::size_t bytes = 0;
    for (std::size_t i : which) {
        const seq::EntryView e = entries.View(i);
        const std::size_t lines = 1 + (e.Sequence.size() + 99) / 100;
        bytes += 1 + e.Name.size() + e.Sequence.size() + lines * lineEnd.size() + tags.Fasta.size();
    }
    std::string text;
    text.reserve(bytes);
    TextSink sink(text, lineEnd);
    for (std::size_t i : which)
        seq::WriteFasta(entries.View(i), sink, tags);
    return forms::FromBytes(text);
}

PastedEntries ReadPasted(std::string_view text, const seq::Tags& tags)
{
    PastedEntries pasted;
    pasted.read = seq::ReadText(text, seq::FileFormat::Text, pasted.entries, tags);
    if (pasted.read.status == seq::ReadStatus::Failed || !pasted.entries.empty())
        return pasted;
    // No line began an entry: the text is letters alone. They are read as
    // the letters of one FASTA entry, so the letter rule and its count of
    // what it leaves out are the reader's own.
    if (seq::CountLetters(text) == 0)
        return pasted;
    std::string entry;
    entry.reserve(text.size() + 32);
    entry.append(tags.Fasta).append("Pasted sequence\n").append(text);
    pasted.read = seq::ReadText(entry, seq::FileFormat::Text, pasted.entries, tags);
    return pasted;
}
