#include "seq/features/Cds.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "seq/Composition.h"
#include "seq/Letters.h"
#include "seq/features/GeneticCode.h"

namespace seq::features {

namespace {

int numberOf(const Feature& feature, std::string_view name, int otherwise)
{
    const Qualifier* q = feature.Find(name);
    if (!q)
        return otherwise;
    const std::string text = q->Compact();
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc() && end == text.data() + text.size() ? n : -1;
}

// The one-letter code of an amino acid named in /transl_except.
char aminoAcidLetter(std::string_view name)
{
    static const struct {
        const char* name;
        char letter;
    } kNames[] = {
        {"Ala", 'A'}, {"Arg", 'R'}, {"Asn", 'N'}, {"Asp", 'D'}, {"Cys", 'C'}, {"Gln", 'Q'}, {"Glu", 'E'},
        {"Gly", 'G'}, {"His", 'H'}, {"Ile", 'I'}, {"Leu", 'L'}, {"Lys", 'K'}, {"Met", 'M'}, {"Phe", 'F'},
        {"Pro", 'P'}, {"Ser", 'S'}, {"Thr", 'T'}, {"Trp", 'W'}, {"Tyr", 'Y'}, {"Val", 'V'}, {"Sec", 'U'},
        {"Pyl", 'O'}, {"Asx", 'B'}, {"Glx", 'Z'}, {"Xle", 'J'}, {"TERM", '*'}, {"OTHER", 'X'},
    };
    for (const auto& n : kNames)
        if (name == n.name)
            return n.letter;
    return name.size() == 1 ? name[0] : 'X';
}

// The letter positions of the location in biological order, in an entry of
// `letters` letters.
std::vector<Position> positionsOf(const Location& location, Position letters)
{
    std::vector<Position> out;
    auto run = [&](Position from, Position to, bool reverse) {
        if (reverse)
            for (Position x = to; x >= from && x > 0; --x)
                out.push_back(x);
        else
            for (Position x = from; x <= to; ++x)
                out.push_back(x);
    };
    for (const Part& p : location.parts) {
        if (!p.IsLocal() || p.kind == Part::Kind::Between)
            continue;
        if (p.kind == Part::Kind::Base)
            out.push_back(p.first);
        else if (!p.Wraps())
            run(p.first, p.last, p.reverse);
        else if (p.reverse) {
            run(1, p.last, true);  // over the origin: last down to 1, then n down to first
            run(p.first, letters, true);
        } else {
            run(p.first, letters, false);
            run(1, p.last, false);
        }
    }
    return out;
}

// The 5' end: the start of the first part, its last position when on the
// reverse strand.
bool fivePrimeComplete(const Location& location)
{
    if (location.parts.empty())
        return false;
    const Part& p = location.parts.front();
    return p.reverse ? (p.kind == Part::Kind::Base ? p.firstMark == 0 : p.lastMark == 0) : p.firstMark == 0;
}

// The 3' end: the end of the last part, its first position when on the
// reverse strand.
bool threePrimePartial(const Location& location)
{
    if (location.parts.empty())
        return false;
    const Part& p = location.parts.back();
    return p.reverse ? p.firstMark == '<' : (p.kind == Part::Kind::Base ? p.firstMark : p.lastMark) == '>';
}

void applyExceptions(const Feature& feature, const Location& location, Position letters, std::size_t offset,
                     std::string& protein)
{
    std::vector<Position> positions;
    for (const PlacedQualifier& placed : feature.placed) {
        // (pos:213..215,aa:Trp): the location read with the table, moved as the feature's is.
        if (feature.qualifiers[placed.qualifier].name != "transl_except" || placed.location.parts.empty())
            continue;
        std::string_view name = placed.After();
        const std::size_t aa = name.find("aa:");
        if (aa == std::string_view::npos)
            continue;
        name = name.substr(aa + 3);
        name = name.substr(0, name.find_first_of(",)"));
        const Part& part = placed.location.parts.front();
        const Position first = part.reverse ? part.last : part.first;
        if (positions.empty())
            positions = positionsOf(location, letters);
        const auto it = std::find(positions.begin(), positions.end(), first);
        if (it == positions.end())
            continue;
        const auto index = static_cast<std::size_t>(it - positions.begin());
        if (index < offset)
            continue;
        const std::size_t codon = (index - offset) / 3;
        const char letter = aminoAcidLetter(name);
        if (codon < protein.size())
            protein[codon] = letter;
        else if (codon == protein.size() && letter != '*')
            protein.push_back(letter);  // completed by the exception
    }
}

std::string differs(std::size_t at, char here, char there)
{
    auto shown = [](char c) { return c == 0 ? std::string("nothing") : std::string(1, c); };
    return "differs from /translation at amino acid " + std::to_string(at + 1) + " (" + shown(here) + " here, "
           + shown(there) + " there)";
}

}  // namespace

std::string LocationLetters(const Location& location, std::string_view letters)
{
    std::string out;
    for (const Part& p : location.parts) {
        if (p.kind == Part::Kind::Gap)
            continue;
        if (p.IsRemote() || p.first == 0 || p.last == 0 || p.last > letters.size() || p.first > letters.size())
            return {};
        if (p.kind == Part::Kind::Between)
            continue;
        std::string piece;
        if (p.kind == Part::Kind::Base)
            piece = letters.substr(p.first - 1, 1);
        else if (p.Wraps())  // over the origin
            piece = std::string(letters.substr(p.first - 1)).append(letters.substr(0, p.last));
        else
            piece = letters.substr(p.first - 1, p.last - p.first + 1);
        if (p.reverse)
            out += ReverseComplement(piece);
        else
            out += piece;
    }
    return out;
}

CdsTranslation TranslateCds(const Feature& feature, const Location& location, std::string_view letters)
{
    CdsTranslation result;
    const Qualifier* given = feature.Find("translation");
    result.hasTranslation = given != nullptr;
    auto stop = [&](CdsTranslation::Status status, std::string verdict) {
        result.status = status;
        result.verdict = std::move(verdict);
        return result;
    };
    if (location.parts.empty())
        return stop(CdsTranslation::Status::NoLocation, "location does not parse");
    for (const Part& p : location.parts) {
        if (p.IsRemote())
            return stop(CdsTranslation::Status::OtherEntries, "has parts in other entries, not translated");
        if (p.last > letters.size() || p.first > letters.size())
            return stop(CdsTranslation::Status::PastLetters, "reaches past the letters, not translated");
    }
    const int table = numberOf(feature, "transl_table", 1);
    const GeneticCode* code = FindGeneticCode(table);
    if (!code)
        return stop(CdsTranslation::Status::NoSuchCode, "/transl_table names no genetic code");
    int codonStart = numberOf(feature, "codon_start", 1);
    if (codonStart < 1 || codonStart > 3)
        codonStart = 1;
    const auto offset = static_cast<std::size_t>(codonStart - 1);

    const std::string cds = LocationLetters(location, letters);
    std::string_view frame = std::string_view(cds).substr(std::min(offset, cds.size()));
    frame = frame.substr(0, frame.size() - frame.size() % 3);  // an incomplete last codon is not shown
    result.protein = Translate(frame, code->aminoAcids);
    if (!frame.empty() && fivePrimeComplete(location) && code->IsStart(CodonIndex(frame.substr(0, 3))))
        result.protein[0] = 'M';
    const std::size_t codons = result.protein.size();
    const bool endsWithStop = codons > 0 && code->IsStop(CodonIndex(frame.substr(frame.size() - 3)));
    const char lastCodon = codons > 0 ? result.protein.back() : 0;
    applyExceptions(feature, location, letters.size(), offset, result.protein);
    // A final stop is not shown, whether the code or a /transl_except makes it.
    if (result.protein.size() == codons && codons > 0
        && ((endsWithStop && result.protein.back() == lastCodon) || result.protein.back() == '*'))
        result.protein.pop_back();
    // The incomplete last codon of a CDS partial at its 3' end counts when
    // its letters give one amino acid whatever follows (CGN is R).
    const std::string_view rest = std::string_view(cds).substr(std::min(cds.size(), offset + frame.size()));
    if (!rest.empty() && result.protein.size() == codons && threePrimePartial(location))
        if (const char amino = code->AminoAcidOf(rest); amino != 'X' && amino != '*')
            result.protein.push_back(amino);

    if (!given)
        return result;
    const std::string expected = given->Compact();
    const std::string& got = result.protein;
    if (got == expected) {
        result.matches = true;
        result.verdict = "matches /translation";
        return result;
    }
    const auto mismatch = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(mismatch.first - got.begin());
    result.verdict = differs(at, at < got.size() ? got[at] : 0, at < expected.size() ? expected[at] : 0);
    return result;
}

}  // namespace seq::features
