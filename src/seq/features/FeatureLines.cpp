#include "seq/features/FeatureLines.h"

#include <algorithm>

#include "seq/features/Location.h"

namespace seq::features {

namespace {

constexpr std::string_view kEmblMargin = "FT                   ";
constexpr std::string_view kGenBankMargin = "                     ";
constexpr std::string_view kKeyColumn[] = {"FT   ", "     "};

std::string_view marginOf(TableLayout layout)
{
    return layout == TableLayout::Embl ? kEmblMargin : kGenBankMargin;
}

// The key line up to the location: the key from column 6, blanks to column
// 22 (one blank after a key too long for its columns).
std::string keyPrefix(std::string_view key, TableLayout layout)
{
    std::string line(kKeyColumn[layout == TableLayout::Embl ? 0 : 1]);
    line.append(key);
    line.append(line.size() < kValueColumn ? kValueColumn - line.size() : 1, ' ');
    return line;
}

// Breaks `text` into pieces of at most `width` bytes: after the last comma
// within reach for a location, at the last blank within reach for a value
// (the blank itself dropped), else at `width`.
std::vector<std::string_view> pieces(std::string_view text, std::size_t width, bool location)
{
    std::vector<std::string_view> out;
    while (text.size() > width) {
        std::size_t cut = width;
        std::size_t skip = 0;
        if (location) {
            const std::size_t comma = text.rfind(',', width - 1);
            if (comma != std::string_view::npos)
                cut = comma + 1;
        } else {
            const std::size_t blank = text.rfind(' ', width);
            if (blank != std::string_view::npos && blank > 0) {
                cut = blank;
                skip = 1;
            }
        }
        out.push_back(text.substr(0, cut));
        text.remove_prefix(cut + skip);
    }
    out.push_back(text);
    return out;
}

void appendWrapped(std::vector<std::string>& lines, std::string_view first, std::string_view text, TableLayout layout,
                   bool location)
{
    const std::size_t width = kLineWidth - kValueColumn;
    bool isFirst = true;
    for (std::string_view piece : pieces(text, width, location)) {
        std::string line(isFirst ? first : marginOf(layout));
        isFirst = false;
        line.append(piece);
        lines.push_back(std::move(line));
    }
}

std::vector<std::string> qualifierLines(const QualifierText& q, TableLayout layout)
{
    std::string text = "/" + q.name;
    if (q.value)
        text += "=" + *q.value;
    std::vector<std::string> lines;
    appendWrapped(lines, marginOf(layout), text, layout, false);
    return lines;
}

std::vector<std::string> toVector(const std::vector<std::string>& lines, std::size_t from, std::size_t count)
{
    return {lines.begin() + static_cast<std::ptrdiff_t>(from),
            lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), from + count))};
}

bool isSource(const Feature& f)
{
    return f.key == "source";
}

// Where a feature beginning at `lowest` goes: before the first feature after
// the sources that begins after it, else after the last feature; `skip`
// (a feature being moved) is left out of the comparison.
std::size_t placeFor(const FeatureTable& table, Position lowest, std::size_t skip = static_cast<std::size_t>(-1))
{
    std::size_t after = 0;
    bool any = false;
    for (std::size_t i = 0; i < table.features.size(); ++i) {
        const Feature& f = table.features[i];
        if (i == skip)
            continue;
        if (!isSource(f) && f.location.Ok() && f.location.location.Lowest() > lowest)
            return f.line;
        after = f.line + f.lines;
        any = true;
    }
    return any ? after : static_cast<std::size_t>(-1);
}

Position lowestOf(const FeatureText& feature)
{
    const LocationRead read = ReadLocation(feature.location);
    return read.Ok() ? read.location.Lowest() : 0;
}

// A new feature table around `featureLines`, and where it goes.
LineChange newTable(const std::vector<std::string>& lines, Kind kind, std::vector<std::string> featureLines)
{
    LineChange change;
    if (kind == Kind::GenBank) {
        // After a FEATURES line that heads no features, else before the
        // base counts or the letters.
        std::size_t at = lines.size();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (BeginsWith(lines[i], "FEATURES")) {
                at = i + 1;
                while (at < lines.size() && BeginsWith(lines[at], " "))
                    ++at;
                change.at = at;
                change.inserted = std::move(featureLines);
                return change;
            }
            if (BeginsWith(lines[i], "BASE COUNT") || BeginsWith(lines[i], "ORIGIN") || BeginsWith(lines[i], "CONTIG")) {
                at = i;
                break;
            }
        }
        change.at = at;
        change.inserted.push_back("FEATURES             Location/Qualifiers");
        change.inserted.insert(change.inserted.end(), featureLines.begin(), featureLines.end());
        return change;
    }
    // EMBL-style: after FH lines that head no features, else before SQ,
    // between XX lines.
    std::size_t lastFh = lines.size();
    std::size_t sq = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (BeginsWith(lines[i], "FH"))
            lastFh = i;
        else if (BeginsWith(lines[i], "SQ")) {
            sq = i;
            break;
        }
    }
    if (lastFh < sq) {
        change.at = lastFh + 1;
        change.inserted = std::move(featureLines);
        return change;
    }
    change.at = sq;
    if (sq > 0 && lines[sq - 1] != "XX")
        change.inserted.push_back("XX");
    change.inserted.push_back("FH   Key             Location/Qualifiers");
    change.inserted.push_back("FH");
    change.inserted.insert(change.inserted.end(), featureLines.begin(), featureLines.end());
    if (sq < lines.size())
        change.inserted.push_back("XX");
    return change;
}

}  // namespace

std::vector<std::string> FeatureLines(const FeatureText& feature, TableLayout layout)
{
    std::vector<std::string> lines;
    appendWrapped(lines, keyPrefix(feature.key, layout), feature.location, layout, true);
    for (const QualifierText& q : feature.qualifiers) {
        std::vector<std::string> more = qualifierLines(q, layout);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

std::string QuotedValue(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

std::string ValueText(std::string_view value)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::string(value);
    value = value.substr(1, value.size() - 2);
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        out += value[i];
        if (value[i] == '"' && i + 1 < value.size() && value[i + 1] == '"')
            ++i;
    }
    return out;
}

bool IsBareQualifier(std::string_view name)
{
    static constexpr std::string_view bare[] = {
        "anticodon", "citation",  "codon_start",    "compare",      "direction",     "estimated_length",
        "mod_base",  "number",    "rpt_type",       "rpt_unit_range", "tag_peptide", "transl_except",
        "transl_table"};
    return std::find(std::begin(bare), std::end(bare), name) != std::end(bare);
}

bool IsValuelessQualifier(std::string_view name)
{
    static constexpr std::string_view none[] = {"environmental_sample", "focus",      "germline",
                                                "macronuclear",         "proviral",   "pseudo",
                                                "rearranged",           "ribosomal_slippage", "transgenic",
                                                "trans_splicing"};
    return std::find(std::begin(none), std::end(none), name) != std::end(none);
}

const std::vector<std::string>& FeatureKeys()
{
    static const std::vector<std::string> keys{
        "assembly_gap", "C_region",      "CDS",           "centromere",     "D-loop",          "D_segment",
        "exon",         "gap",           "gene",          "iDNA",           "intron",          "J_segment",
        "mat_peptide",  "misc_binding",  "misc_difference", "misc_feature", "misc_recomb",     "misc_RNA",
        "misc_structure", "mobile_element", "modified_base", "mRNA",        "ncRNA",           "N_region",
        "old_sequence", "operon",        "oriT",          "polyA_site",     "precursor_RNA",   "prim_transcript",
        "primer_bind",  "propeptide",    "protein_bind",  "regulatory",     "repeat_region",   "rep_origin",
        "rRNA",         "S_region",      "sig_peptide",   "source",         "stem_loop",       "STS",
        "telomere",     "tmRNA",         "transit_peptide", "tRNA",         "unsure",          "V_region",
        "V_segment",    "variation",     "3'UTR",         "5'UTR"};
    return keys;
}

FeatureText TextOf(const Feature& feature)
{
    FeatureText text{feature.key, feature.locationText, {}};
    for (const Qualifier& q : feature.qualifiers)
        text.qualifiers.push_back({q.name, q.hasValue ? std::optional<std::string>(q.value) : std::nullopt});
    return text;
}

std::vector<std::string> Applied(std::vector<std::string> lines, const std::vector<LineChange>& changes)
{
    for (const LineChange& c : changes) {
        const auto at = lines.begin() + static_cast<std::ptrdiff_t>(std::min(c.at, lines.size()));
        const auto end = at + static_cast<std::ptrdiff_t>(std::min(c.removed.size(), static_cast<std::size_t>(lines.end() - at)));
        const auto from = lines.erase(at, end);
        lines.insert(from, c.inserted.begin(), c.inserted.end());
    }
    return lines;
}

std::vector<LineChange> Undone(const std::vector<LineChange>& changes)
{
    std::vector<LineChange> back;
    for (auto c = changes.rbegin(); c != changes.rend(); ++c)
        back.push_back(LineChange{c->at, c->inserted, c->removed});
    return back;
}

std::size_t FeatureAtLine(const std::vector<std::string>& lines, Kind kind, std::size_t at)
{
    // Key lines as the table reads them: "FT   key" (GenBank: five blanks
    // and a key, from the FEATURES line on), counted up to `at`.
    const bool genbank = kind == Kind::GenBank;
    bool inTable = !genbank;
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::min(at, lines.size()); ++i) {
        const std::string& l = lines[i];
        if (genbank && !l.empty() && l[0] != ' ') {
            inTable = BeginsWith(l, "FEATURES");
            continue;
        }
        const bool margin = genbank ? l.compare(0, 5, "     ") == 0 : l.compare(0, 5, "FT   ") == 0;
        if (inTable && margin && l.size() > 5 && l[5] != ' ')
            ++n;
    }
    return n;
}

std::vector<LineChange> AddFeature(const std::vector<std::string>& lines, Kind kind, const FeatureText& feature)
{
    const FeatureTable table = ReadFeatureTable(lines, kind);
    std::vector<std::string> featureLines = FeatureLines(feature, table.layout);
    const std::size_t at = placeFor(table, lowestOf(feature));
    if (at == static_cast<std::size_t>(-1))
        return {newTable(lines, kind, std::move(featureLines))};
    return {LineChange{at, {}, std::move(featureLines)}};
}

std::vector<LineChange> ChangeFeature(const std::vector<std::string>& lines, Kind kind, std::size_t index,
                                      const FeatureText& feature)
{
    const FeatureTable table = ReadFeatureTable(lines, kind);
    if (index >= table.features.size())
        return {};
    const Feature& was = table.features[index];
    std::vector<std::string> out;
    // The key line and the location's lines stay when neither changed.
    if (feature.key == was.key && feature.location == was.locationText && was.locationLines > 0
        && (was.qualifiers.empty() || was.qualifiers.front().line != was.line)) {
        const std::vector<std::string> kept = toVector(lines, was.line, was.locationLines);
        out.insert(out.end(), kept.begin(), kept.end());
    } else {
        FeatureText head{feature.key, feature.location, {}};
        const std::vector<std::string> written = FeatureLines(head, table.layout);
        out.insert(out.end(), written.begin(), written.end());
    }
    // A qualifier as it was keeps its lines, each of the old ones once.
    std::vector<bool> used(was.qualifiers.size(), false);
    for (const QualifierText& q : feature.qualifiers) {
        bool kept = false;
        for (std::size_t k = 0; k < was.qualifiers.size() && !kept; ++k) {
            const Qualifier& old = was.qualifiers[k];
            if (used[k] || old.line == was.line || old.name != q.name || old.hasValue != q.value.has_value()
                || (q.value && old.value != *q.value))
                continue;
            used[k] = true;
            kept = true;
            const std::vector<std::string> lines2 = toVector(lines, old.line, old.lines);
            out.insert(out.end(), lines2.begin(), lines2.end());
        }
        if (!kept) {
            const std::vector<std::string> written = qualifierLines(q, table.layout);
            out.insert(out.end(), written.begin(), written.end());
        }
    }
    const std::vector<std::string> removed = toVector(lines, was.line, was.lines);
    const Position lowest = lowestOf(feature);
    const bool moves = was.location.Ok() ? was.location.location.Lowest() != lowest : false;
    if (!moves || isSource(was))
        return {LineChange{was.line, removed, std::move(out)}};
    // Out of its old place, into its place in position order among the rest.
    LineChange take{was.line, removed, {}};
    const std::vector<std::string> rest = Applied(lines, {take});
    const FeatureTable others = ReadFeatureTable(rest, kind);
    std::size_t at = placeFor(others, lowest);
    if (at == static_cast<std::size_t>(-1))
        at = was.line;
    return {std::move(take), LineChange{at, {}, std::move(out)}};
}

std::vector<LineChange> RemoveFeature(const std::vector<std::string>& lines, Kind kind, std::size_t index)
{
    const FeatureTable table = ReadFeatureTable(lines, kind);
    if (index >= table.features.size())
        return {};
    const Feature& f = table.features[index];
    return {LineChange{f.line, toVector(lines, f.line, f.lines), {}}};
}

}  // namespace seq::features
