#include "seq/formats/GenBankToEmbl.h"

#include <array>
#include <string>
#include <vector>

#include "seq/GenBankRecord.h"
#include "seq/HeaderLines.h"
#include "seq/formats/EmblLetters.h"

namespace seq {

namespace {
using Lines = std::vector<std::string>;

// EMBL puts a feature key in columns 6-20 and the location from column 22.
constexpr std::size_t kFeatureData = 21;
// GenBank indents a qualifier line by 21 blanks; a key line by 5.
constexpr std::size_t kQualifierIndent = 21;

struct Reference {
    std::string number;
    std::string positions;  // RP: "1-120, 200-300"
    Lines remark, pubmed, medline, consortium, authors, title, journal;
};

struct Header {
    std::string version;
    std::vector<std::string> accessions;
    Lines definition, keywords, source, lineage, comment, features, contig;
    std::vector<Reference> references;
    bool hasFeatures = false;
};

// The keywords whose lines, continuations included, are kept as they come.
template <class Owner>
struct KeywordLines {
    std::string_view keyword;
    Lines Owner::*lines;
};

const KeywordLines<Header> kKeywordLines[] = {
    {"DEFINITION", &Header::definition},
    {"KEYWORDS", &Header::keywords},
    {"SOURCE", &Header::source},
    {"COMMENT", &Header::comment},
    {"CONTIG", &Header::contig},
};

// The sub-keywords of a REFERENCE.
const KeywordLines<Reference> kReferenceLines[] = {
    {"AUTHORS", &Reference::authors},
    {"CONSRTM", &Reference::consortium},
    {"TITLE", &Reference::title},
    {"JOURNAL", &Reference::journal},
    {"PUBMED", &Reference::pubmed},
    {"MEDLINE", &Reference::medline},
    {"REMARK", &Reference::remark},
};

template <class Owner, std::size_t N>
Lines Owner::*linesOf(const KeywordLines<Owner> (&table)[N], std::string_view keyword)
{
    for (const KeywordLines<Owner>& row : table)
        if (row.keyword == keyword)
            return row.lines;
    return nullptr;
}

void addWords(std::vector<std::string>& out, std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ';' || text[i] == ','))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != ';' && text[i] != ',')
            ++i;
        if (i > start)
            out.emplace_back(text.substr(start, i - start));
    }
}

// "(bases 1 to 120; 200 to 300)" gives "1-120, 200-300"; "(sites)" nothing.
std::string referencePositions(std::string_view text)
{
    const std::size_t open = text.find("(bases");
    if (open == std::string_view::npos)
        return {};
    std::string out;
    std::string_view rest = text.substr(open + 6);
    const std::size_t close = rest.find(')');
    if (close != std::string_view::npos)
        rest = rest.substr(0, close);
    std::vector<std::string> numbers;
    addWords(numbers, rest);
    std::vector<std::string> bounds;
    for (const std::string& w : numbers)
        if (w != "to")
            bounds.push_back(w);
    for (std::size_t i = 0; i + 1 < bounds.size(); i += 2) {
        if (!out.empty())
            out += ", ";
        out += bounds[i] + "-" + bounds[i + 1];
    }
    return out;
}

// "Smith,J.A., Jones,B. and Lee,C." reads "Smith J.A., Jones B., Lee C." in EMBL.
std::string emblAuthors(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',' && i + 1 < text.size() && text[i + 1] != ' ') {
            out.push_back(' ');
        } else if (text.compare(i, 5, " and ") == 0) {
            out += ", ";
            i += 4;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

Header readHeader(const InfoLines& info, const Tags& tags)
{
    Header h;
    std::string_view key;     // the keyword the current line belongs to
    std::string_view subKey;  // and its sub-keyword, under SOURCE or REFERENCE
    Lines* target = nullptr;  // where continuation lines go
    for (std::string_view raw : info) {
        if (BeginsWith(raw, tags.Origin))
            break;
        if (key == "FEATURES" && !raw.empty() && raw[0] == ' ') {
            h.features.emplace_back(raw);
            continue;
        }
        const HeaderLine line = SplitHeaderLine(raw);
        if (line.kind == HeaderLine::Keyword) {
            key = line.key;
            subKey = {};
            target = nullptr;
            if (Lines Header::*lines = linesOf(kKeywordLines, key))
                target = &(h.*lines);
            else if (key == "FEATURES")
                h.hasFeatures = true;
            else if (key == "REFERENCE") {
                h.references.emplace_back();
                Reference& r = h.references.back();
                std::vector<std::string> w;
                addWords(w, line.text);
                r.number = w.empty() ? std::to_string(h.references.size()) : w.front();
                r.positions = referencePositions(line.text);
            } else if (key == "ACCESSION") {
                addWords(h.accessions, line.text);
                continue;
            } else if (key == "VERSION") {
                std::vector<std::string> w;
                addWords(w, line.text);
                if (!w.empty()) {
                    const std::size_t dot = w.front().rfind('.');
                    if (dot != std::string::npos && dot + 1 < w.front().size())
                        h.version = w.front().substr(dot + 1);
                }
            }
            if (target)
                target->emplace_back(line.text);
            continue;
        }
        if (line.kind == HeaderLine::SubKeyword) {
            subKey = line.key;
            target = nullptr;
            if (key == "SOURCE" && subKey == "ORGANISM") {
                // Its first line names the organism (OS comes from SOURCE);
                // the lines after it are the lineage.
                if (h.source.empty())
                    h.source.emplace_back(line.text);
                target = &h.lineage;
                continue;
            }
            if (key == "REFERENCE" && !h.references.empty()) {
                if (Lines Reference::*lines = linesOf(kReferenceLines, subKey))
                    target = &(h.references.back().*lines);
            }
            if (target)
                target->emplace_back(line.text);
            continue;
        }
        // A continuation line.
        if (key == "ACCESSION" && subKey.empty()) {
            addWords(h.accessions, line.text);
            continue;
        }
        if (target)
            target->emplace_back(line.text);
    }
    return h;
}

class EmblLines {
public:
    EmblLines(LineSink& out, const Tags& tags) : out_(out), tags_(tags) {}

    void Put(std::string_view type, std::string_view text)
    {
        line_.assign(type);
        if (!text.empty()) {
            line_.append(5 - type.size(), ' ');
            line_.append(text);
        }
        out_.Line(line_);
    }
    void Each(std::string_view type, const Lines& lines)
    {
        for (const std::string& l : lines)
            Put(type, l);
    }
    // The lines with `first` before the first and `last` after the last.
    void Wrapped(std::string_view type, const Lines& lines, std::string_view first, std::string_view last)
    {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string text = i == 0 ? std::string(first) : std::string();
            text += TrimBlanks(lines[i]);
            if (i + 1 == lines.size())
                text += last;
            Put(type, text);
        }
    }
    void Spacer() { out_.Line(tags_.Xx); }

private:
    LineSink& out_;
    const Tags& tags_;
    std::string line_;
};

std::string endingWith(std::string_view text, char c)
{
    std::string s(TrimBlanks(text));
    if (s.empty() || s.back() != c)
        s.push_back(c);
    return s;
}

void writeReference(EmblLines& embl, const Reference& r)
{
    embl.Put("RN", "[" + r.number + "]");
    embl.Each("RC", r.remark);
    if (!r.positions.empty())
        embl.Put("RP", r.positions);
    for (const std::string& id : r.pubmed)
        embl.Put("RX", "PUBMED; " + endingWith(id, '.'));
    for (const std::string& id : r.medline)
        embl.Put("RX", "MEDLINE; " + endingWith(id, '.'));
    embl.Each("RG", r.consortium);
    if (!r.authors.empty()) {
        Lines authors;
        for (const std::string& a : r.authors)
            authors.push_back(emblAuthors(a));
        embl.Wrapped("RA", authors, "", ";");
    }
    if (r.title.empty())
        embl.Put("RT", ";");
    else
        embl.Wrapped("RT", r.title, "\"", "\";");
    if (r.journal.empty()) {
        embl.Put("RL", ".");
    } else {
        Lines journal = r.journal;
        journal.back() = endingWith(journal.back(), '.');
        embl.Each("RL", journal);
    }
    embl.Spacer();
}

// True when a GenBank feature line already stands in the columns EMBL's FT
// lines use (a key from column 6 with its location from column 22, or a
// qualifier line from column 22), with no blank at its end: it is then
// written as it is, after the line type.
bool inEmblColumns(std::string_view raw)
{
    constexpr std::size_t kKey = 5;
    if (raw.size() <= kFeatureData || static_cast<unsigned char>(raw.back()) <= ' ' || raw[kFeatureData] == ' ')
        return false;
    if (raw.find_first_not_of(' ') == kFeatureData)
        return true;  // a qualifier or a continuation
    if (raw.substr(0, kKey).find_first_not_of(' ') != std::string_view::npos || raw[kKey] == ' ' || raw[kKey] == '/')
        return false;
    const std::size_t keyEnd = raw.find(' ', kKey);
    return keyEnd < kFeatureData && raw.substr(keyEnd, kFeatureData - keyEnd).find_first_not_of(' ') == std::string_view::npos;
}

void writeFeature(EmblLines& embl, std::string_view raw)
{
    if (inEmblColumns(raw)) {
        embl.Put("FT", raw.substr(5));
        return;
    }
    std::size_t b = 0;
    while (b < raw.size() && raw[b] == ' ')
        ++b;
    const std::string_view text = TrimBlanks(raw);
    std::string data;
    if (b < kQualifierIndent && !text.empty() && text[0] != '/') {
        // A key line: the key, then its location from column 22.
        std::size_t k = 0;
        while (k < text.size() && text[k] != ' ')
            ++k;
        data.assign(text.substr(0, k));
        const std::size_t pad = kFeatureData - 5;
        data.append(data.size() < pad ? pad - data.size() : 1, ' ');
        data.append(TrimBlanks(text.substr(k)));
    } else {
        data.assign(kFeatureData - 5, ' ');
        data.append(text);
    }
    embl.Put("FT", data);
}

}  // namespace

void WriteGenBankAsEmbl(const EntryView& entry, LineSink& out, const Tags& tags)
{
    const LocusFields locus = ParseLocus(entry.Name);
    const Header h = readHeader(entry.Info, tags);
    std::string line(tags.Id);
    if (locus.valid) {
        std::string_view molecule = locus.molecule;
        if (molecule.size() > 3 && molecule[2] == '-')
            molecule.remove_prefix(3);  // ss-, ds-, ms-
        line += "   ";
        line.append(locus.name);
        line += "; SV " + (h.version.empty() ? std::string("1") : h.version) + "; ";
        line.append(locus.topology.empty() ? std::string_view("linear") : locus.topology);
        line += "; ";
        line.append(molecule.empty() ? std::string_view("unassigned DNA") : molecule);
        line += "; STD; ";
        line.append(locus.division.empty() ? std::string_view("UNC") : locus.division);
        line += "; ";
        // A CONTIG record without letters keeps the length of what it joins.
        if (entry.Sequence.empty() && !h.contig.empty())
            line.append(locus.length);
        else
            line += std::to_string(entry.Sequence.size());
        line += " BP.";
    } else {
        line += "  ";
        line += entry.Name;
    }
    out.Line(line);

    EmblLines embl(out, tags);
    embl.Spacer();
    if (!h.accessions.empty()) {
        std::string ac;
        for (const std::string& a : h.accessions)
            ac += (ac.empty() ? "" : " ") + a + ";";
        embl.Put("AC", ac);
        embl.Spacer();
    }
    if (!h.definition.empty()) {
        embl.Each("DE", h.definition);
        embl.Spacer();
    }
    if (!h.keywords.empty()) {
        embl.Each("KW", h.keywords);
        embl.Spacer();
    }
    if (!h.source.empty()) {
        embl.Each("OS", h.source);
        embl.Each("OC", h.lineage);
        embl.Spacer();
    }
    for (const Reference& r : h.references)
        writeReference(embl, r);
    if (!h.comment.empty()) {
        embl.Each("CC", h.comment);
        embl.Spacer();
    }
    if (h.hasFeatures) {
        embl.Put("FH", "Key             Location/Qualifiers");
        embl.Put("FH", "");
        for (const std::string& f : h.features)
            writeFeature(embl, f);
        embl.Spacer();
    }
    if (!h.contig.empty()) {
        embl.Each("CO", h.contig);
        embl.Spacer();
    }

    std::array<std::size_t, 256> counts{};
    for (char c : entry.Sequence)
        ++counts[static_cast<unsigned char>(c)];
    const std::size_t acgt = counts['A'] + counts['C'] + counts['G'] + counts['T'];
    out.Line(SqLine(SqFigures{entry.Sequence.size(), counts['A'], counts['C'], counts['G'], counts['T'],
                              entry.Sequence.size() - acgt},
                    tags.Sq));
    WriteEmblLetters(entry.Sequence, out);
    out.Line(tags.End);
}

}  // namespace seq
