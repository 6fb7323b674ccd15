/*
 * Reads an entry's feature table out of its annotation lines into Feature records, and writes
 * locations and qualifiers back as wrapped table lines. ReadFeatureTable hands each line and its
 * index to TableReader, which classifies it as key line, continuation or end of table, starts a
 * feature on each key line, gathers location text up to the first qualifier and appends later
 * lines to the last qualifier's value. Finish then compacts and parses each location and finds the
 * locations held inside /transl_except, /anticodon, /rpt_unit_range and /tag_peptide values.
 */
#include "seq/features/FeatureTable.h"

#include <algorithm>

namespace seq::features {

namespace {

// Both margins are 21 characters wide, so text after them starts at column 22.
constexpr std::string_view kEmblMargin = "FT                   ";
constexpr std::string_view kGenBankMargin = "                     ";

std::string_view margin(TableLayout layout)
{
    return layout == TableLayout::Embl ? kEmblMargin : kGenBankMargin;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A trailing carriage return is dropped too, so CRLF lines read like LF lines.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool blankUpTo(std::string_view line, std::size_t from, std::size_t to)
{
    // Columns past the end of a short line count as blank.
    for (std::size_t i = from; i < to && i < line.size(); ++i)
        if (line[i] != ' ')
            return false;
    return true;
}

// A line of the table: a key line (a key in column 6), a continuation, or
// none (the table has ended).
enum class Row { None, Key, Continuation };

// A line whose sixth column is not blank is a key line, as "FT   CDS"; an EMBL line "FT" alone,
// with nothing after, is a continuation.
Row rowOf(std::string_view line, TableLayout layout)
{
    if (layout == TableLayout::Embl) {
        if (line.size() < 2 || line[0] != 'F' || line[1] != 'T')
            return Row::None;
        if (!blankUpTo(line, 2, 5))
            return Row::None;
    } else if (line.empty() || line[0] != ' ' || !blankUpTo(line, 0, 5)) {
        return Row::None;
    }
    if (line.size() > 5 && line[5] != ' ')
        return Row::Key;
    return Row::Continuation;
}

std::size_t quotes(std::string_view s)
{
    // An odd count means the line opens or closes a quoted value, since a doubled quote inside a
    // value adds two.
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '"'));
}

void startQualifier(Feature& f, std::string_view text, std::size_t line)
{
    Qualifier q;
    // The name runs to the first "=": "/note=a=b" gives name "note" and value "a=b"; without "="
    // there is no value.
    text.remove_prefix(1);  // "/"
    const std::size_t eq = text.find('=');
    q.name.assign(text.substr(0, eq));
    if (eq != std::string_view::npos) {
        q.hasValue = true;
        q.value.assign(text.substr(eq + 1));
    }
    q.line = line;
    f.qualifiers.push_back(std::move(q));
}

// Breaks `text` into pieces of at most `width` bytes, after commas where it
// can, anywhere where a run without commas is too long.
std::vector<std::string_view> pieces(std::string_view text, std::size_t width)
{
    std::vector<std::string_view> out;
    while (text.size() > width) {
        // The last comma within the first `width` bytes wins, and the cut goes after it: with
        // width 10, "join(1..5,7..20)" gives "join(1..5," and "7..20)".
        std::size_t cut = text.rfind(',', width - 1);
        if (cut == std::string_view::npos)
            cut = text.rfind(' ', width - 1);
        // A comma or blank at position 0 would give an empty piece and loop forever, so that case
        // cuts at `width` too.
        cut = cut == std::string_view::npos || cut == 0 ? width : cut + 1;
        out.push_back(text.substr(0, cut));
        text.remove_prefix(cut);
        // The remainder's leading blanks are dropped so each following line starts with text.
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    }
    // Empty text still yields one empty piece, so a key line is written even without a location.
    if (!text.empty() || out.empty())
        out.push_back(text);
    return out;
}

std::vector<std::string> wrapped(std::string_view first, std::string_view text, TableLayout layout)
{
    std::vector<std::string> lines;
    const std::size_t width = kLineWidth - kValueColumn;
    for (std::string_view piece : pieces(text, width)) {
        std::string line(lines.empty() ? first : margin(layout));
        line.append(piece);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

std::string Qualifier::Text() const
{
    std::string_view v = value;
    // Outer quotes come off only when both ends have one; `"a""b"` reads as a"b.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        out += v[i];
        if (v[i] == '"' && i + 1 < v.size() && v[i + 1] == '"')
            ++i;
    }
    return out;
}

std::string Qualifier::Compact() const
{
    std::string out = Text();
    // Removing every blank also removes the ones the reader put between joined lines.
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

const Qualifier* Feature::Find(std::string_view name) const
{
    for (const Qualifier& q : qualifiers)
        if (q.name == name)
            return &q;
    return nullptr;
}

std::string Feature::Name() const
{
    // The first of these present, in this order, names the feature; none gives "".
    for (std::string_view name : {"gene", "locus_tag", "label", "product", "note"})
        if (const Qualifier* q = Find(name))
            return q->Text();
    return {};
}

std::string PlacedQualifier::TextWith(std::string_view name, const Location& moved) const
{
    std::string text = "/";
    text.append(name);
    text += '=';
    // The compact value up to `from` is kept, the moved location written in place of the old one,
    // and the rest appended after it.
    text.append(value, 0, from);
    text += WriteLocation(moved);
    text.append(After());
    return text;
}

namespace {

// The bytes of a key line before its location: the key and the blanks up
// to column 22 at least.
std::string_view keyPrefixOf(std::string_view line)
{
    // The key starts in column 6; the prefix takes the key and the blanks after it, reaching
    // kValueColumn only as far as the line itself does.
    std::size_t i = 5;
    while (i < line.size() && line[i] != ' ')
        ++i;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i < kValueColumn)
        i = std::min(line.size(), kValueColumn);
    return line.substr(0, i);
}

// Where the location of a qualifier that holds one stands in its compact
// value: after "pos:" up to the comma or parenthesis that closes it, or the
// whole value for /rpt_unit_range and /tag_peptide.
bool placeOf(std::string_view name, std::string_view value, std::size_t& from, std::size_t& to)
{
    if (name == "rpt_unit_range" || name == "tag_peptide") {
        from = 0;
        to = value.size();
        return !value.empty();
    }
    if (name != "transl_except" && name != "anticodon")
        return false;
    const std::size_t pos = value.find("pos:");
    if (pos == std::string_view::npos)
        return false;
    from = pos + 4;
    // Parentheses nest: in "(pos:join(1..2,5),aa:Trp)" the comma inside join is passed over and
    // the location ends at the comma before "aa:".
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
    // An empty location after "pos:" is not placed.
    return to > from;
}

void placeQualifiers(Feature& f)
{
    for (std::size_t i = 0; i < f.qualifiers.size(); ++i) {
        const Qualifier& q = f.qualifiers[i];
        if (!q.hasValue)
            continue;
        PlacedQualifier p;
        p.qualifier = i;
        p.value = q.value;
        // The value is compacted because the reader joins its lines with blanks; `from` and `to`
        // index into this compact text.
        p.value.erase(std::remove(p.value.begin(), p.value.end(), ' '), p.value.end());
        if (!placeOf(q.name, p.value, p.from, p.to))
            continue;
        LocationRead read = ReadLocation(std::string_view(p.value).substr(p.from, p.to - p.from));
        // A qualifier whose location does not read is left out, so `placed` holds only those that
        // can be moved.
        if (!read.Ok())
            continue;
        p.location = std::move(read.location);
        f.placed.push_back(std::move(p));
    }
}

// Reads the table line by line.
class TableReader {
public:
    TableReader(FeatureTable& table) : table_(table) {}

    void Line(std::string_view line, std::size_t index)
    {
        // In a GenBank entry nothing before the FEATURES line belongs to the table, and that line
        // itself holds no feature.
        if (table_.layout == TableLayout::GenBank && !inTable_) {
            inTable_ = BeginsWith(line, "FEATURES");
            return;
        }
        const Row row = rowOf(line, table_.layout);
        if (row == Row::None) {
            current_ = nullptr;
            // In a GenBank entry a line starting in column 1, such as ORIGIN, ends the table
            // unless it is another FEATURES line.
            if (table_.layout == TableLayout::GenBank && !line.empty() && line[0] != ' ')
                inTable_ = BeginsWith(line, "FEATURES");
            return;
        }
        const std::string_view text = trimmed(line.size() > 5 ? line.substr(5) : std::string_view());
        if (row == Row::Key)
            keyLine(line, text, index);
        else if (current_)  // not a continuation before any key (or under FH)
            continuation(text, index);
    }

    void Finish()
    {
        for (Feature& f : table_.features) {
            f.locationText.erase(std::remove(f.locationText.begin(), f.locationText.end(), ' '), f.locationText.end());
            f.location = ReadLocation(f.locationText);
            placeQualifiers(f);
        }
    }

private:
    void keyLine(std::string_view line, std::string_view text, std::size_t index)
    {
        // current_ points into the vector; emplace_back may move its elements, so it is always
        // re-pointed right after, and only the last feature is ever reached through it.
        table_.features.emplace_back();
        current_ = &table_.features.back();
        const std::size_t blank = text.find(' ');
        current_->key.assign(text.substr(0, blank));
        current_->keyPrefix.assign(keyPrefixOf(line));
        current_->line = index;
        const std::string_view rest = blank == std::string_view::npos ? std::string_view() : trimmed(text.substr(blank));
        inLocation_ = true;
        openQuote_ = false;
        if (!rest.empty() && rest.front() == '/') {
            // No location before the qualifiers: a broken line.
            inLocation_ = false;
            startQualifier(*current_, rest, index);
            // An odd count leaves the value open, so a following line starting with "/" is read as
            // value text, not a new qualifier.
            openQuote_ = quotes(rest) % 2 == 1;
        } else {
            current_->locationText.assign(rest);
        }
    }

    void continuation(std::string_view text, std::size_t index)
    {
        // Every continuation counts toward the feature's lines, whatever it holds.
        ++current_->lines;
        if (!openQuote_ && !text.empty() && text.front() == '/') {
            inLocation_ = false;
            startQualifier(*current_, text, index);
            openQuote_ = quotes(text) % 2 == 1;
            return;
        }
        if (inLocation_) {
            ++current_->locationLines;
            // Location lines are appended without a blank; Finish removes any blanks left inside.
            current_->locationText.append(text);
            return;
        }
        if (current_->qualifiers.empty())
            return;
        Qualifier& q = current_->qualifiers.back();
        ++q.lines;
        // Lines are joined by one blank, so a value broken at a blank reads back as it was
        // written.
        q.value += ' ';
        q.value.append(text);
        if (quotes(text) % 2 == 1)
            openQuote_ = !openQuote_;
    }

    FeatureTable& table_;
    // Initialized from table_, which is declared before it and so set first.
    bool inTable_ = table_.layout == TableLayout::Embl;  // GenBank: from the FEATURES line on
    bool inLocation_ = false;
    bool openQuote_ = false;  // the last qualifier's value is inside quotes
    Feature* current_ = nullptr;
};

}  // namespace

FeatureTable ReadFeatureTable(const InfoLines& info, Kind kind)
{
    FeatureTable table;
    table.layout = kind == Kind::GenBank ? TableLayout::GenBank : TableLayout::Embl;
    TableReader reader(table);
    std::size_t index = 0;
    // Indexes count from 0 and are what Feature::line and Qualifier::line store.
    for (auto it = info.begin(); it != info.end(); ++it, ++index)
        reader.Line(*it, index);
    // Locations are parsed only here, once all their lines are in, so Finish must follow the last
    // Line.
    reader.Finish();
    return table;
}

std::vector<std::string> LocationLines(std::string_view keyPrefix, std::string_view location, TableLayout layout)
{
    // The first piece follows the key prefix, later ones the margin.
    return wrapped(keyPrefix, location, layout);
}

std::vector<std::string> QualifierLines(std::string_view text, TableLayout layout)
{
    return wrapped(margin(layout), text, layout);
}

}  // namespace seq::features
