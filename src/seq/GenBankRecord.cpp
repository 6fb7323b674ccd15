/*
 * Reads and rewrites the fixed-column length of a GenBank LOCUS line and splits header lines into
 * keyword and text. The name string begins at column 13, so column c is index c - 13, and the
 * layout checks use that mapping. ParseLocus instead reads word by word and ignores columns.
 * Results are views into the input, except LocusWithLength, which builds a new string.
 */
#include "seq/GenBankRecord.h"

#include <charconv>
#include <vector>

namespace seq {

namespace {
// Column 30 is index 17 and column 40 is index 27 of the name, which makes an 11-wide field.
constexpr std::size_t kLengthFrom = 30 - kLocusNameColumn;  // column 30
constexpr std::size_t kLengthTo = 40 - kLocusNameColumn;    // column 40
constexpr std::size_t kLengthWidth = kLengthTo - kLengthFrom + 1;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool allDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::vector<std::string_view> words(std::string_view s)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i]))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && !isBlank(s[i]))
            ++i;
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}
}  // namespace

std::string_view TrimBlanks(std::string_view s)
{
    // Every byte up to 32, control bytes included, counts as blank here, while words() splits only
    // on space and tab.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}

bool HasStandardLocusLayout(std::string_view name)
{
    // Column 29 blank, columns 30-40 blanks then digits, columns 41-43 " bp",
    // then the end or a blank.
    if (name.size() < kLengthTo + 4 || name[kLengthFrom - 1] != ' ')
        return false;
    // Index 16 is column 29; indexes 28-30 must hold " bp", and index 31, when present, must be
    // blank.
    if (name.compare(kLengthTo + 1, 3, " bp") != 0)
        return false;
    if (name.size() > kLengthTo + 4 && name[kLengthTo + 4] != ' ')
        return false;
    std::size_t i = kLengthFrom;
    while (i <= kLengthTo && name[i] == ' ')
        ++i;
    // At least one digit must remain after the leading blanks, and every character from there
    // through column 40 must be a digit.
    return i <= kLengthTo && allDigits(name.substr(i, kLengthTo + 1 - i));
}

std::string LocusWithLength(std::string_view name, std::size_t letters)
{
    std::string out(name);
    if (!HasStandardLocusLayout(name))
        return out;
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, letters);
    const auto n = static_cast<std::size_t>(res.ptr - digits);
    // A number wider than 11 digits cannot fit, so the name is kept as it was.
    if (n > kLengthWidth)
        return out;
    std::string field(kLengthWidth - n, ' ');
    field.append(digits, n);
    out.replace(kLengthFrom, kLengthWidth, field);
    return out;
}

LocusFields ParseLocus(std::string_view name)
{
    LocusFields f;
    const std::vector<std::string_view> w = words(name);
    std::size_t bp = 0;
    // Stops at the first "bp" that follows a number, which must be the third word; "AB000263 368
    // bp mRNA linear PRI" gives name AB000263, length 368, molecule mRNA, topology linear and
    // division PRI.
    for (std::size_t i = 2; i < w.size() && bp == 0; ++i)
        if (w[i] == "bp" && allDigits(w[i - 1]))
            bp = i;
    if (bp != 2)  // the name is one word, the length the next
        return f;
    f.valid = true;
    f.name = w[0];
    f.length = w[1];
    for (std::size_t i = bp + 1; i < w.size(); ++i) {
        const std::string_view t = w[i];
        // A later "linear" or "circular" replaces an earlier topology. A molecule is taken only
        // from a word ending in "NA", and only before any topology or division has been seen.
        if (t == "linear" || t == "circular") {
            f.topology = t;
        } else if (f.molecule.empty() && f.topology.empty() && f.division.empty()
                   && t.size() >= 2 && t.compare(t.size() - 2, 2, "NA") == 0) {
            f.molecule = t;
        } else if (f.division.empty() && t.size() == 3 && t[0] >= 'A' && t[0] <= 'Z' && t[1] >= 'A'
                   && t[1] <= 'Z' && t[2] >= 'A' && t[2] <= 'Z') {
            f.division = t;
        }
    }
    return f;
}

HeaderLine SplitHeaderLine(std::string_view line)
{
    HeaderLine h;
    std::size_t b = 0;
    while (b < line.size() && line[b] == ' ')
        ++b;
    h.indent = b;
    const std::string_view rest = line.substr(b);
    // Only spaces count toward the indent; twelve or more, or nothing after them, make a
    // continuation.
    if (rest.empty() || b >= 12) {
        h.kind = HeaderLine::Continuation;
        h.text = TrimBlanks(rest);
        return h;
    }
    // "  ORGANISM  Homo sapiens" gives indent 2, a SubKeyword, key ORGANISM and text "Homo
    // sapiens".
    h.kind = b == 0 ? HeaderLine::Keyword : HeaderLine::SubKeyword;
    std::size_t k = 0;
    while (k < rest.size() && static_cast<unsigned char>(rest[k]) > 32)
        ++k;
    h.key = rest.substr(0, k);
    // "BASE COUNT" is the one keyword of two words.
    if (h.key == "BASE" && rest.compare(k, 6, " COUNT") == 0) {
        k += 6;
        h.key = rest.substr(0, k);
    }
    h.text = TrimBlanks(rest.substr(k));
    return h;
}

}  // namespace seq
