#include "seq/Writers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "seq/GenBankToEmbl.h"
#include "seq/GenBankWriter.h"

namespace seq {

namespace {
constexpr std::size_t kEmblLetters = 60;
constexpr std::size_t kPlainLetters = 100;
constexpr std::string_view kMargin = "      ";
constexpr std::size_t kFlushSlack = 64 * 1024;
constexpr std::size_t kFlushReserveAtMost = std::size_t(64) << 20;

void appendNumber(std::string& out, std::size_t n)
{
    char digits[24];
    auto res = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, static_cast<std::size_t>(res.ptr - digits));
}

void identityLine(std::string& line, std::string_view tag, std::string_view gap, std::string_view name)
{
    line.clear();
    line.append(tag);
    line.append(gap);
    line.append(name);
}

void plainLetterLines(std::string_view letters, LineSink& out)
{
    const std::string_view all(letters);
    for (std::size_t pos = 0; pos < all.size(); pos += kPlainLetters)
        out.Line(all.substr(pos, kPlainLetters));
}

bool isSqLine(std::string_view line, const Tags& tags)
{
    return BeginsWith(line, tags.Sq);
}

// A line of `n` bytes with its CR LF.
std::uint64_t lineSize(std::uint64_t n)
{
    return n + 2;
}

// The letter lines of the seq and FASTA layouts: 100 letters a line.
std::uint64_t plainLettersSize(std::uint64_t letters)
{
    return letters + 2 * ((letters + kPlainLetters - 1) / kPlainLetters);
}

// The blanks AppendGroupByTen puts into a text of `n` letters.
std::uint64_t groupBlanks(std::uint64_t n)
{
    return n == 0 ? 0 : (n - 1) / 9;
}

// The digits of the position numbers 60, 120, ... 60 * lines.
std::uint64_t positionDigits(std::uint64_t lines)
{
    std::uint64_t digits = 0;
    std::uint64_t low = 1;  // the least number of `width` digits
    for (std::uint64_t width = 1; lines > 0; ++width) {
        const bool last = low > UINT64_MAX / 10;
        const std::uint64_t first = std::max<std::uint64_t>(1, (low + kEmblLetters - 1) / kEmblLetters);
        if (first > lines)
            break;
        const std::uint64_t upto = last ? lines : std::min(lines, (low * 10 - 1) / kEmblLetters);
        if (upto >= first)
            digits += (upto - first + 1) * width;
        if (last)
            break;
        low *= 10;
    }
    return digits;
}

std::uint64_t digitsOf(std::uint64_t n)
{
    std::uint64_t d = 1;
    for (; n >= 10; n /= 10)
        ++d;
    return d;
}

// The letter lines of the EMBL-style layout: a margin, the letters grouped by
// ten, a margin and the position after the line's last letter.
std::uint64_t emblLettersSize(std::uint64_t letters)
{
    const std::uint64_t full = letters / kEmblLetters;
    const std::uint64_t rest = letters % kEmblLetters;
    const std::uint64_t lines = full + (rest ? 1 : 0);
    std::uint64_t size = letters + lines * (2 * kMargin.size() + 2);
    size += full * groupBlanks(kEmblLetters) + groupBlanks(rest);
    size += positionDigits(full) + (rest ? digitsOf(letters) : 0);
    return size;
}
}  // namespace

void FileTextSink::Line(std::string_view text)
{
    // A flushed buffer gets its room once: growing it by doubling past the
    // flush size would hold the old and the new copy at the same moment.
    if (flush_ && flushAt_ <= kFlushReserveAtMost && buffer_.capacity() < flushAt_ + kFlushSlack)
        buffer_.reserve(flushAt_ + kFlushSlack);
    buffer_.append(text);
    buffer_.append("\r\n", 2);
    if (flush_ && buffer_.size() >= flushAt_)
        Flush();
}

void FileTextSink::Flush()
{
    if (flush_ && !buffer_.empty()) {
        flush_(buffer_);
        buffer_.clear();
    }
}

void AppendGroupByTen(std::string& out, std::string_view text)
{
    // The blanks go in one at a time while the text grows: blank i stands
    // before the character at position 11 * i when there is one, else at the
    // end, for as long as length / 10 >= i.
    std::size_t length = text.size();
    std::size_t inner = 0;
    std::size_t trailing = 0;
    for (std::size_t i = 1; length / 10 >= i; ++i, ++length) {
        if (length >= 11 * i)
            ++inner;
        else
            ++trailing;
    }
    out.reserve(out.size() + text.size() + inner + trailing);
    for (std::size_t g = 0; g < inner; ++g) {
        out.append(text.substr(g * 10, 10));
        out.push_back(' ');
    }
    out.append(text.substr(inner * 10));
    out.append(trailing, ' ');
}

std::string GroupByTen(std::string_view text)
{
    std::string out;
    AppendGroupByTen(out, text);
    return out;
}

void WriteEmblLetters(std::string_view letters, LineSink& out)
{
    std::string& line = out.Scratch();
    for (std::size_t pos = 0; pos < letters.size(); pos += kEmblLetters) {
        const std::string_view part = letters.substr(pos, kEmblLetters);
        line.assign(kMargin);
        AppendGroupByTen(line, part);
        line.append(kMargin);
        appendNumber(line, pos + part.size());
        out.Line(line);
    }
}

void WriteEmbl(const EntryView& entry, LineSink& out, const Tags& tags)
{
    if (entry.Type == Kind::GenBank) {
        WriteGenBankAsEmbl(entry, out, tags);
        return;
    }
    std::string& line = out.Scratch();
    identityLine(line, tags.Id, "  ", entry.Name);
    out.Line(line);
    if (entry.Info.empty() || !BeginsWith(entry.Info.front(), tags.Xx))
        out.Line(tags.Xx);
    for (std::string_view info : entry.Info)
        out.Line(info);
    // An entry cut short before its sequence header still gets one.
    if (entry.Info.empty() || !isSqLine(entry.Info.back(), tags))
        out.Line(tags.Sq);
    WriteEmblLetters(entry.Sequence, out);
    out.Line(tags.End);
}

void WriteSeq(const EntryView& entry, LineSink& out, const Tags& tags)
{
    std::string& line = out.Scratch();
    identityLine(line, tags.Id, "  ", entry.Name);
    out.Line(line);
    if (!entry.Info.empty() && isSqLine(entry.Info.back(), tags))
        out.Line(entry.Info.back());
    else
        out.Line(tags.Sq);
    plainLetterLines(entry.Sequence, out);
    out.Line(tags.End);
}

void WriteFasta(const EntryView& entry, LineSink& out, const Tags& tags)
{
    std::string& line = out.Scratch();
    identityLine(line, tags.Fasta, "", entry.Name);
    out.Line(line);
    plainLetterLines(entry.Sequence, out);
}

namespace {
Layout byKind(const EntryView& entry)
{
    switch (entry.Type) {
    case Kind::Embl:
        return Layout::Embl;
    case Kind::Fasta:
        return Layout::Fasta;
    case Kind::GenBank:
        return Layout::GenBank;
    }
    return Layout::None;  // a kind given from outside
}
}  // namespace

Layout ChooseLayout(const EntryView& entry, SaveChoice choice)
{
    switch (choice) {
    case SaveChoice::Embl:
        return Layout::Embl;
    case SaveChoice::Seq:
        return Layout::Seq;
    case SaveChoice::Fasta:
        return Layout::Fasta;
    case SaveChoice::Source:
        switch (entry.FileFormat) {
        case FileFormat::Embl:
            return Layout::Embl;
        case FileFormat::Fasta:
            return Layout::Fasta;
        case FileFormat::Seq:
            return Layout::Seq;
        case FileFormat::Text:
        case FileFormat::GenBank:
            // A GenBank file may hold FASTA and EMBL-style entries too.
            return byKind(entry);
        default:
            return Layout::None;  // a new entry, or a code past Text
        }
    }
    return Layout::None;
}

bool BuildFileText(const EntryView& entry, SaveChoice choice, LineSink& out, const Tags& tags)
{
    switch (ChooseLayout(entry, choice)) {
    case Layout::Embl:
        WriteEmbl(entry, out, tags);
        return true;
    case Layout::Seq:
        WriteSeq(entry, out, tags);
        return true;
    case Layout::Fasta:
        WriteFasta(entry, out, tags);
        return true;
    case Layout::GenBank:
        WriteGenBank(entry, out, tags);
        return true;
    case Layout::None:
        break;
    }
    return false;
}

std::uint64_t RenderedSize(const EntryView& entry, SaveChoice choice, const Tags& tags)
{
    if (entry.Type == Kind::GenBank) {
        // A GenBank entry's lines are rebuilt from its header in every
        // layout: count what the writers give rather than repeat them.
        struct Counter : LineSink {
            std::uint64_t bytes = 0;
            void Line(std::string_view text) override { bytes += lineSize(text.size()); }
        } counter;
        return BuildFileText(entry, choice, counter, tags) ? counter.bytes : 0;
    }
    const std::uint64_t letters = entry.Sequence.size();
    switch (ChooseLayout(entry, choice)) {
    case Layout::Embl: {
        std::uint64_t size = lineSize(tags.Id.size() + 2 + entry.Name.size());
        if (entry.Info.empty() || !BeginsWith(entry.Info.front(), tags.Xx))
            size += lineSize(tags.Xx.size());
        for (std::string_view info : entry.Info)
            size += lineSize(info.size());
        if (entry.Info.empty() || !isSqLine(entry.Info.back(), tags))
            size += lineSize(tags.Sq.size());
        return size + emblLettersSize(letters) + lineSize(tags.End.size());
    }
    case Layout::Seq: {
        const bool ownSq = !entry.Info.empty() && isSqLine(entry.Info.back(), tags);
        return lineSize(tags.Id.size() + 2 + entry.Name.size())
               + lineSize(ownSq ? entry.Info.back().size() : tags.Sq.size()) + plainLettersSize(letters)
               + lineSize(tags.End.size());
    }
    case Layout::Fasta:
        return lineSize(tags.Fasta.size() + entry.Name.size()) + plainLettersSize(letters);
    case Layout::GenBank:  // counted above
    case Layout::None:
        break;
    }
    return 0;
}

}  // namespace seq
