/*
 * Builds, parses, rewrites and checks the lines that restate an entry's letters: the EMBL ID
 * length and SQ counts, and the GenBank LOCUS length and BASE COUNT. Parsing pulls every digit run
 * from a line, so only the number of figures is checked, not their labels. A count line is remade
 * only when it is exactly what this code would print from its own figures, so a line laid out by
 * hand is left alone. HeaderFindings compares the stated figures with those counted from the
 * letters and words each difference as one finding.
 */
#include "seq/HeaderLines.h"

#include <charconv>

#include "seq/Composition.h"
#include "seq/GenBankRecord.h"

namespace seq {

namespace {

// All the runs of digits of a line, as numbers.
std::vector<std::uint64_t> numbersIn(std::string_view line)
{
    std::vector<std::uint64_t> out;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] < '0' || line[i] > '9') {
            ++i;
            continue;
        }
        std::uint64_t n = 0;
        // from_chars moves `i` past the whole digit run, so "609 A" yields 609 once and not its
        // suffixes.
        const auto result = std::from_chars(line.data() + i, line.data() + line.size(), n);
        out.push_back(n);
        i = static_cast<std::size_t>(result.ptr - line.data());
    }
    return out;
}

std::uint64_t numberAt(std::string_view s)
{
    std::uint64_t n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
}

std::optional<SqFigures> sqFiguresIn(std::string_view line)
{
    if (!BeginsWith(line, "SQ   Sequence "))
        return std::nullopt;
    const std::vector<std::uint64_t> n = numbersIn(line);
    // Exactly six numbers are needed: length, A, C, G, T and other.
    if (n.size() != 6)
        return std::nullopt;
    return SqFigures{n[0], n[1], n[2], n[3], n[4], n[5]};
}

std::string countField(std::uint64_t n, const char* what)
{
    std::string s = std::to_string(n);
    // Right-aligns to seven characters, so 609 with "a" gives "    609 a"; a wider number is kept
    // whole and shifts the rest of the line.
    if (s.size() < 7)
        s.insert(0, 7 - s.size(), ' ');
    return s + " " + what;
}

// a, c, g, t and, when there are five, others.
std::string baseCountLine(const std::vector<std::uint64_t>& n)
{
    std::string line = "BASE COUNT  " + countField(n[0], "a") + countField(n[1], "c") + countField(n[2], "g")
                       + countField(n[3], "t");
    if (n.size() > 4)
        line += countField(n[4], "others");
    return line;
}

std::optional<std::vector<std::uint64_t>> baseCountsIn(std::string_view line)
{
    if (!BeginsWith(line, "BASE COUNT"))
        return std::nullopt;
    std::vector<std::uint64_t> n = numbersIn(line);
    // Four numbers are a, c, g and t; a fifth is the count of others.
    if (n.size() != 4 && n.size() != 5)
        return std::nullopt;
    return n;
}

// The BASE COUNT figures of `letters`, with "others" when the line had them
// or there are some.
std::vector<std::uint64_t> baseCountsOf(std::string_view letters, bool withOthers)
{
    const SqFigures f = SqFiguresOf(letters);
    std::vector<std::uint64_t> n{f.a, f.c, f.g, f.t};
    // Keeping the fifth field whenever the old line had one keeps the comparison like for like,
    // even when there are no others.
    if (withOthers || f.other > 0)
        n.push_back(f.other);
    return n;
}

// The length in an EMBL ID line that ends "; 6497 BP.": where its digits are.
bool idLength(std::string_view name, std::size_t& from, std::size_t& to)
{
    // For "...; 6497 BP." `to` is the blank before BP and `from` the first digit, so [from, to) is
    // "6497"; "; " must come just before the digits.
    if (name.size() < 6 || name.compare(name.size() - 4, 4, " BP.") != 0)
        return false;
    to = name.size() - 4;
    from = to;
    while (from > 0 && name[from - 1] >= '0' && name[from - 1] <= '9')
        --from;
    return from < to && from >= 2 && name.compare(from - 2, 2, "; ") == 0;
}

}  // namespace

bool IsCircular(const EntryView& entry)
{
    // A LOCUS line that does not parse has an empty topology and counts as linear.
    if (entry.Type == Kind::GenBank)
        return ParseLocus(entry.Name).topology == "circular";
    if (entry.Type == Kind::Embl)
        return entry.Name.find("; circular;") != std::string_view::npos;
    return false;
}

std::string SqLine(const SqFigures& f, std::string_view tag)
{
    std::string line(tag);
    line += "   Sequence " + std::to_string(f.length) + " BP; " + std::to_string(f.a) + " A; " + std::to_string(f.c)
            + " C; " + std::to_string(f.g) + " G; " + std::to_string(f.t) + " T; " + std::to_string(f.other)
            + " other;";
    return line;
}

SqFigures SqFiguresOf(std::string_view letters)
{
    const BaseCounts c = CountBases(letters);
    return SqFigures{letters.size(), c.a, c.c, c.g, c.t, letters.size() - c.Known()};
}

namespace {
void padTo(std::string& s, std::size_t width, std::string_view text)
{
    s.append(text);
    if (text.size() < width)
        s.append(width - text.size(), ' ');
}
}  // namespace

std::string LocusLine(const LocusLineFields& fields, std::string_view tag)
{
    constexpr std::size_t kNameWidth = 16;
    constexpr std::size_t kLengthWidth = 11;
    constexpr std::size_t kMoleculeWidth = 6;
    constexpr std::size_t kTopologyWidth = 8;
    std::string line(tag);
    // The tag is padded to twelve characters so the name starts at column 13; a tag of twelve or
    // more characters is not padded.
    if (line.size() < kLocusNameColumn - 1)
        line.append(kLocusNameColumn - 1 - line.size(), ' ');
    // padTo pads but never cuts, so a name longer than 16 characters or a wider number pushes
    // every later field to the right.
    padTo(line, kNameWidth, fields.name);
    line.push_back(' ');
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, fields.length);
    const std::string_view length(digits, static_cast<std::size_t>(res.ptr - digits));
    if (length.size() < kLengthWidth)
        line.append(kLengthWidth - length.size(), ' ');
    line.append(length);
    // " bp    " fills columns 41 to 47, putting bp in 42-43 and the molecule at column 48.
    line.append(" bp    ");
    padTo(line, kMoleculeWidth, fields.molecule);
    line.append("  ");
    padTo(line, kTopologyWidth, fields.topology);
    line.push_back(' ');
    line.append(fields.division);
    line.push_back(' ');
    line.append(fields.date);
    return line;
}

std::string NameWithLength(const EntryView& entry, std::size_t letters)
{
    std::string name(entry.Name);
    if (entry.Type == Kind::Embl) {
        std::size_t from = 0, to = 0;
        // Only the digits are replaced, so a length going from 6497 to 12000 makes the line one
        // character longer.
        if (idLength(name, from, to))
            name.replace(from, to - from, std::to_string(letters));
        return name;
    }
    if (entry.Type == Kind::GenBank)
        return LocusWithLength(name, letters);
    return name;
}

std::optional<std::string> CountLineFor(std::string_view line, Kind kind, std::string_view letters)
{
    if (kind == Kind::Embl) {
        const std::optional<SqFigures> had = sqFiguresIn(line);
        // Comparing the rebuilt line with the original accepts only lines in the exact layout
        // SqLine prints with the "SQ" tag; any other spacing gives none.
        if (had && SqLine(*had) == line)
            return SqLine(SqFiguresOf(letters));
    } else if (kind == Kind::GenBank) {
        const std::optional<std::vector<std::uint64_t>> had = baseCountsIn(line);
        if (had && baseCountLine(*had) == line)
            return baseCountLine(baseCountsOf(letters, had->size() > 4));
    }
    return std::nullopt;
}

std::vector<std::string> HeaderFindings(const EntryView& entry)
{
    std::vector<std::string> findings;
    const std::string_view letters = entry.Sequence;
    const std::string n = std::to_string(letters.size());
    if (entry.Type == Kind::Embl) {
        std::size_t from = 0, to = 0;
        if (idLength(entry.Name, from, to) && numberAt(entry.Name.substr(from, to - from)) != letters.size())
            findings.push_back("ID length " + std::string(entry.Name.substr(from, to - from))
                               + " BP disagrees with the " + n + " letters");
        for (std::string_view line : entry.Info) {
            const std::optional<SqFigures> had = sqFiguresIn(line);
            if (!had)
                continue;
            const SqFigures want = SqFiguresOf(letters);
            // substr(14) drops "SQ   Sequence ", so the finding shows the figures starting "1859
            // BP; 609 A;".
            if (*had != want)
                findings.push_back("SQ counts disagree with the letters (" + SqLine(want).substr(14) + ")");
        }
    } else if (entry.Type == Kind::GenBank) {
        const LocusFields locus = ParseLocus(entry.Name);
        // An entry with no letters raises no LOCUS length finding.
        if (locus.valid && numberAt(locus.length) != letters.size() && !letters.empty())
            findings.push_back("LOCUS length " + std::string(locus.length) + " bp disagrees with the " + n + " letters");
        for (std::string_view line : entry.Info) {
            const std::optional<std::vector<std::uint64_t>> had = baseCountsIn(line);
            if (!had)
                continue;
            const std::vector<std::uint64_t> want = baseCountsOf(letters, had->size() > 4);
            // substr(12) drops "BASE COUNT  ", and the trim removes the padding before the first
            // figure.
            if (*had != want)
                findings.push_back("BASE COUNT disagrees with the letters ("
                                   + std::string(TrimBlanks(baseCountLine(want).substr(12))) + ")");
        }
    }
    return findings;
}

}  // namespace seq
