#include "EntryClipboard.h"

#include <string>

#include "forms/Text.h"
#include "seq/Letters.h"
#include "seq/Writers.h"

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
    seq::FileTextSink sink(lineEnd);
    for (std::size_t i : which)
        seq::WriteFasta(entries.View(i), sink, tags);
    return forms::FromBytes(sink.Buffer());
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
