#include "seq/LetterSet.h"

namespace seq {

namespace {
bool allDigits(std::string_view word)
{
    if (word.empty())
        return false;
    for (char c : word)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
}  // namespace

bool GivesLengthInBases(Kind kind, std::string_view name)
{
    // "X1   24 bp    DNA  linear ..." or "X1; SV 1; linear; DNA; STD; SYN; 24 BP."
    // (the older "X1  standard; DNA; SYN; 24 BP."): the unit as a word of its
    // own after a word of digits.
    const std::string_view unit = kind == Kind::GenBank ? "bp" : kind == Kind::Embl ? "BP" : "";
    if (unit.empty())
        return false;
    std::string_view previous;
    std::size_t i = 0;
    while (i < name.size()) {
        while (i < name.size() && isBlank(name[i]))
            ++i;
        const std::size_t from = i;
        while (i < name.size() && !isBlank(name[i]))
            ++i;
        std::string_view word = name.substr(from, i - from);
        if (word.empty())
            break;
        std::string_view bare = word;
        while (!bare.empty() && (bare.back() == '.' || bare.back() == ';' || bare.back() == ','))
            bare.remove_suffix(1);
        if (bare == unit && allDigits(previous))
            return true;
        previous = word;
    }
    return false;
}

bool OpensFeatureTable(Kind kind, std::string_view line)
{
    if (kind == Kind::GenBank)
        return BeginsWith(line, "FEATURES");
    if (kind == Kind::Embl)
        return BeginsWith(line, "FT") && (line.size() == 2 || isBlank(line[2]));
    return false;
}

bool KeepsIupacLetters(const EntryView& entry)
{
    if (!GivesLengthInBases(entry.Type, entry.Name))
        return false;
    for (std::string_view line : entry.Info)
        if (OpensFeatureTable(entry.Type, line))
            return true;
    return false;
}

}  // namespace seq
