#include "seq/features/AnnotationUpdate.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "seq/Composition.h"
#include "seq/GenBankRecord.h"
#include "seq/Letters.h"

namespace seq::features {

namespace {

constexpr std::string_view kPositionQualifiers[] = {"transl_except", "anticodon", "rpt_unit_range", "tag_peptide"};

bool holdsPositions(std::string_view name)
{
    return std::find(std::begin(kPositionQualifiers), std::end(kPositionQualifiers), name)
           != std::end(kPositionQualifiers);
}

// Where the location of a position qualifier lies in its compact value:
// after "pos:" up to the comma or parenthesis that closes it, or the whole
// value for /rpt_unit_range and /tag_peptide.
bool qualifierLocation(std::string_view name, std::string_view value, std::size_t& from, std::size_t& to)
{
    if (name == "rpt_unit_range" || name == "tag_peptide") {
        from = 0;
        to = value.size();
        return !value.empty();
    }
    const std::size_t pos = value.find("pos:");
    if (pos == std::string_view::npos)
        return false;
    from = pos + 4;
    int depth = 0;
    for (to = from; to < value.size(); ++to) {
        const char c = value[to];
        if (c == '(')
            ++depth;
        else if (c == ')' && depth-- == 0)
            break;
        else if (c == ',' && depth == 0)
            break;
    }
    return to > from;
}

std::string compactOf(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

struct Moved {
    Location location;
    bool cut = false;
    bool touched = false;
};

Moved moveThrough(const Location& location, const std::vector<Edit>& edits)
{
    Moved m{location, false, false};
    for (const Edit& e : edits) {
        if (m.location.Empty())
            break;
        const MapEffect effect = MapLocation(m.location, e);
        m.cut = m.cut || effect.cut;
        m.touched = m.touched || effect.touched;
    }
    return m;
}

// The bytes of the key line before its location.
std::string_view keyPrefix(std::string_view line)
{
    std::size_t i = 5;
    while (i < line.size() && line[i] != ' ')
        ++i;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i < kValueColumn)
        i = std::min(line.size(), kValueColumn);
    return line.substr(0, i);
}

FeatureNote noteOf(const Feature& f)
{
    FeatureNote note{f.key, f.locationText, {}};
    for (std::string_view name : {"gene", "locus_tag", "product"})
        if (const Qualifier* q = f.Find(name)) {
            note.name = q->Text();
            break;
        }
    return note;
}

std::string strandOf(const Location& location)
{
    bool forward = false;
    bool reverse = false;
    for (const Part& p : location.parts)
        (p.reverse ? reverse : forward) = true;
    return forward && reverse ? "+/-" : reverse ? "-" : forward ? "+" : "";
}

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
        const auto result = std::from_chars(line.data() + i, line.data() + line.size(), n);
        out.push_back(n);
        i = static_cast<std::size_t>(result.ptr - line.data());
    }
    return out;
}

std::string sqLine(std::uint64_t n, std::uint64_t a, std::uint64_t c, std::uint64_t g, std::uint64_t t,
                   std::uint64_t other)
{
    return "SQ   Sequence " + std::to_string(n) + " BP; " + std::to_string(a) + " A; " + std::to_string(c) + " C; "
           + std::to_string(g) + " G; " + std::to_string(t) + " T; " + std::to_string(other) + " other;";
}

// The SQ line's numbers when it has the standard layout.
bool standardSq(std::string_view line, std::vector<std::uint64_t>& numbers)
{
    if (!BeginsWith(line, "SQ   Sequence "))
        return false;
    numbers = numbersIn(line);
    return numbers.size() == 6
           && sqLine(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]) == line;
}

std::string countField(std::uint64_t n, const char* what)
{
    std::string s = std::to_string(n);
    if (s.size() < 7)
        s.insert(0, 7 - s.size(), ' ');
    return s + " " + what;
}

std::string baseCountLine(const std::vector<std::uint64_t>& n)
{
    std::string line = "BASE COUNT  " + countField(n[0], "a") + countField(n[1], "c") + countField(n[2], "g")
                       + countField(n[3], "t");
    if (n.size() > 4)
        line += countField(n[4], "others");
    return line;
}

bool standardBaseCount(std::string_view line, std::vector<std::uint64_t>& numbers)
{
    if (!BeginsWith(line, "BASE COUNT"))
        return false;
    numbers = numbersIn(line);
    return (numbers.size() == 4 || numbers.size() == 5) && baseCountLine(numbers) == line;
}

// The length in an EMBL ID line that ends "; 6497 BP.": where its digits are.
bool idLength(std::string_view name, std::size_t& from, std::size_t& to)
{
    if (name.size() < 6 || name.compare(name.size() - 4, 4, " BP.") != 0)
        return false;
    to = name.size() - 4;
    from = to;
    while (from > 0 && name[from - 1] >= '0' && name[from - 1] <= '9')
        --from;
    return from < to && from >= 2 && name.compare(from - 2, 2, "; ") == 0;
}

std::uint64_t numberAt(std::string_view s)
{
    std::uint64_t n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
}

// The lines that replace a run of the annotation's lines.
struct Replacement {
    std::size_t count = 0;  // lines replaced from the key
    std::vector<std::string> lines;
};

}  // namespace

std::string FeatureNote::Text() const
{
    return key + " " + location + (name.empty() ? "" : " " + name);
}

namespace {
AnnotationUpdate updateAnnotation(const EntryView& before, std::string_view lettersAfter, const std::vector<Edit>& edits,
                                  bool setCounts);
}  // namespace

AnnotationUpdate UpdateAnnotation(const EntryView& before, std::string_view lettersAfter, const std::vector<Edit>& edits)
{
    return updateAnnotation(before, lettersAfter, edits, false);
}

SeqUnit WithLengthsFromLetters(const EntryView& entry)
{
    AnnotationUpdate update = updateAnnotation(entry, entry.Sequence, {}, true);
    std::unique_ptr<SeqUnit> out = entry.Copy();
    out->Name = std::move(update.name);
    out->Info = std::move(update.info);
    // An EMBL-style entry cut before its SQ line gets one, after an XX line.
    const bool hasSq = std::any_of(out->Info.begin(), out->Info.end(),
                                   [](const std::string& line) { return BeginsWith(line, "SQ"); });
    if (entry.Type == Kind::Embl && !hasSq) {
        if (out->Info.empty() || out->Info.back() != "XX")
            out->Info.emplace_back("XX");
        const BaseCounts c = CountBases(entry.Sequence);
        out->Info.push_back(sqLine(entry.Sequence.size(), c.a, c.c, c.g, c.t, entry.Sequence.size() - c.Known()));
    }
    return std::move(*out);
}

namespace {
AnnotationUpdate updateAnnotation(const EntryView& before, std::string_view lettersAfter, const std::vector<Edit>& edits,
                                  bool setCounts)
{
    AnnotationUpdate update;
    update.name.assign(before.Name);
    const FeatureTable table = ReadFeatureTable(before.Info, before.Type);
    std::map<std::size_t, Replacement> replace;  // by first line

    for (const Feature& f : table.features) {
        if (!f.location.Ok()) {
            update.keptAsWritten.push_back(noteOf(f));
            continue;
        }
        const Moved m = moveThrough(f.location.location, edits);
        const bool isCds = f.key == "CDS";
        if (m.location.Empty()) {
            update.removed.push_back(noteOf(f));
            replace[f.line] = Replacement{f.lines, {}};
            continue;
        }
        if (m.cut)
            update.cut.push_back(noteOf(f));
        if (m.location != f.location.location) {
            ++update.moving;
            replace[f.line] = Replacement{
                f.locationLines,
                LocationLines(keyPrefix(before.Info[f.line]), WriteLocation(m.location), table.layout)};
        }
        bool cdsChanged = isCds && m.touched;
        if (isCds && !cdsChanged && f.Find("translation") && lettersAfter != before.Sequence) {
            const CdsTranslation was = TranslateCds(f, f.location.location, before.Sequence);
            const CdsTranslation now = TranslateCds(f, m.location, lettersAfter);
            cdsChanged = was.matches && !now.matches;
        }
        if (cdsChanged)
            update.cdsChanged.push_back(noteOf(f));

        for (const Qualifier& q : f.qualifiers) {
            if (!holdsPositions(q.name) || !q.hasValue)
                continue;
            const std::string value = compactOf(q.value);
            std::size_t from = 0, to = 0;
            if (!qualifierLocation(q.name, value, from, to))
                continue;
            const LocationRead read = ReadLocation(std::string_view(value).substr(from, to - from));
            if (!read.Ok())
                continue;
            const Moved qm = moveThrough(read.location, edits);
            if (qm.location == read.location)
                continue;
            std::vector<std::string> lines;
            if (!qm.location.Empty())
                lines = QualifierLines(
                    "/" + q.name + "=" + value.substr(0, from) + WriteLocation(qm.location) + value.substr(to),
                    table.layout);
            replace[q.line] = Replacement{q.lines, std::move(lines)};
        }
    }

    const bool lettersChanged = setCounts || lettersAfter != before.Sequence;
    const BaseCounts counts = lettersChanged ? CountBases(lettersAfter) : BaseCounts{};
    // "other" and "others" count every letter that is not A, C, G or T:
    // N, and the IUPAC letters of a record that keeps them.
    const std::uint64_t others = lettersAfter.size() - counts.Known();
    update.info.reserve(before.Info.size());
    std::size_t index = 0;
    for (auto it = before.Info.begin(); it != before.Info.end();) {
        const auto found = replace.find(index);
        if (found != replace.end() && found->second.count > 0) {
            for (std::string& line : found->second.lines)
                update.info.push_back(std::move(line));
            for (std::size_t k = 0; k < found->second.count && it != before.Info.end(); ++k, ++it, ++index) {
            }
            continue;
        }
        const std::string_view line = *it;
        std::vector<std::uint64_t> numbers;
        if (lettersChanged && before.Type == Kind::Embl && standardSq(line, numbers))
            update.info.push_back(sqLine(lettersAfter.size(), counts.a, counts.c, counts.g, counts.t, others));
        else if (lettersChanged && before.Type == Kind::GenBank && standardBaseCount(line, numbers)) {
            std::vector<std::uint64_t> n{counts.a, counts.c, counts.g, counts.t};
            if (numbers.size() > 4 || others > 0)
                n.push_back(others);
            update.info.push_back(baseCountLine(n));
        } else
            update.info.emplace_back(line);
        ++it;
        ++index;
    }

    if (lettersChanged && before.Type == Kind::Embl) {
        std::size_t from = 0, to = 0;
        if (idLength(update.name, from, to))
            update.name.replace(from, to - from, std::to_string(lettersAfter.size()));
    } else if (lettersChanged && before.Type == Kind::GenBank) {
        update.name = LocusWithLength(update.name, lettersAfter.size());
    }

    update.changed = update.name != before.Name || update.info.size() != before.Info.size();
    for (std::size_t i = 0; !update.changed && i < update.info.size(); ++i)
        update.changed = update.info[i] != before.Info[i];
    return update;
}
}  // namespace

SeqUnit ReverseComplementEntry(const EntryView& entry)
{
    SeqUnit out;
    out.Type = entry.Type;
    out.FileFormat = entry.FileFormat;
    out.Sequence = ReverseComplement(entry.Sequence);
    AnnotationUpdate update = UpdateAnnotation(entry, out.Sequence, {Edit::Reversal(entry.Sequence.size())});
    out.Name = std::move(update.name);
    out.Info = std::move(update.info);
    return out;
}

std::vector<FeatureRow> ListFeatures(const EntryView& before, std::string_view lettersAfter, const std::vector<Edit>& edits)
{
    const FeatureTable table = ReadFeatureTable(before.Info, before.Type);
    std::vector<FeatureRow> rows;
    rows.reserve(table.features.size());
    for (const Feature& f : table.features) {
        FeatureRow row;
        row.key = f.key;
        row.name = f.Name();
        row.isCds = f.key == "CDS";
        if (!f.location.Ok()) {
            row.readable = false;
            row.location = f.locationText;
            if (row.isCds)
                row.translation = TranslateCds(f, Location{}, lettersAfter);
            rows.push_back(std::move(row));
            continue;
        }
        const Moved m = moveThrough(f.location.location, edits);
        row.cut = m.cut;
        row.removed = m.location.Empty();
        row.location = m.location == f.location.location ? f.locationText : WriteLocation(m.location);
        row.strand = strandOf(m.location);
        row.length = m.location.Length();
        row.lowest = m.location.Lowest();
        row.highest = m.location.Highest();
        if (row.isCds && !row.removed)
            row.translation = TranslateCds(f, m.location, lettersAfter);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> CheckEntry(const EntryView& entry)
{
    std::vector<std::string> findings;
    const std::string_view letters = entry.Sequence;
    // An entry cut short is said to be so once: the locations past its
    // letters and its lengths and counts tell of the part the file lost.
    if (entry.CutShort)
        findings.emplace_back("cut short: the file ends inside this entry");
    const FeatureTable table = ReadFeatureTable(entry.Info, entry.Type);
    for (const Feature& f : table.features) {
        const std::string head = f.key + " " + f.locationText + ": ";
        if (f.location.status == LocationRead::Status::OlderForm) {
            findings.push_back(head + "location in an older form, kept as written");
            continue;
        }
        if (!f.location.Ok()) {
            findings.push_back(head + "location does not parse");
            continue;
        }
        if (f.location.location.Highest() > letters.size()) {
            if (!entry.CutShort)
                findings.push_back(head + "location reaches past the letters (" + std::to_string(letters.size()) + ")");
            continue;
        }
        if (f.key != "CDS")
            continue;
        const CdsTranslation t = TranslateCds(f, f.location.location, letters);
        if (t.status == CdsTranslation::Status::NoSuchCode)
            findings.push_back(head + t.verdict);
        else if (t.status == CdsTranslation::Status::Done && t.hasTranslation && !t.matches)
            findings.push_back(head + t.verdict);
    }

    if (entry.CutShort)
        return findings;
    const std::string n = std::to_string(letters.size());
    auto counts = [&] {
        const BaseCounts c = CountBases(letters);
        return std::vector<std::uint64_t>{c.a, c.c, c.g, c.t, letters.size() - c.Known()};
    };
    if (entry.Type == Kind::Embl) {
        std::size_t from = 0, to = 0;
        if (idLength(entry.Name, from, to) && numberAt(entry.Name.substr(from, to - from)) != letters.size())
            findings.push_back("ID length " + std::string(entry.Name.substr(from, to - from))
                               + " BP disagrees with the " + n + " letters");
        for (std::string_view line : entry.Info) {
            std::vector<std::uint64_t> numbers;
            if (!BeginsWith(line, "SQ   Sequence "))
                continue;
            numbers = numbersIn(line);
            if (numbers.size() != 6)
                continue;
            const std::vector<std::uint64_t> c = counts();
            const std::vector<std::uint64_t> want{letters.size(), c[0], c[1], c[2], c[3], c[4]};
            if (numbers != want)
                findings.push_back("SQ counts disagree with the letters (" + sqLine(want[0], want[1], want[2], want[3], want[4], want[5]).substr(14) + ")");
        }
    } else if (entry.Type == Kind::GenBank) {
        const LocusFields locus = ParseLocus(entry.Name);
        if (locus.valid && numberAt(locus.length) != letters.size() && !letters.empty())
            findings.push_back("LOCUS length " + std::string(locus.length) + " bp disagrees with the " + n + " letters");
        for (std::string_view line : entry.Info) {
            if (!BeginsWith(line, "BASE COUNT"))
                continue;
            std::vector<std::uint64_t> numbers = numbersIn(line);
            if (numbers.size() != 4 && numbers.size() != 5)
                continue;
            std::vector<std::uint64_t> want = counts();
            if (numbers.size() == 4 && want[4] == 0)
                want.pop_back();
            if (numbers != want)
                findings.push_back("BASE COUNT disagrees with the letters (" + std::string(TrimBlanks(baseCountLine(want).substr(12))) + ")");
        }
    }
    return findings;
}

}  // namespace seq::features
