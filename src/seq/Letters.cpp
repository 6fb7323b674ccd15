#include "seq/Letters.h"

#include <algorithm>
#include <array>

namespace seq {
namespace {

// Per byte: whether it is kept, and what it becomes in each mode. Only the
// bytes a, c, g, t, n upper-case to a kept letter in any single-byte locale,
// so a fixed table gives the locale's result.
struct LetterTables {
    std::array<unsigned char, 256> keep{};
    std::array<char, 256> plain{};
    std::array<char, 256> complement{};

    LetterTables()
    {
        const char* bases = "ACGTN";
        const char* complements = "TGCAN";
        for (int i = 0; i < 5; ++i) {
            for (char c : {bases[i], static_cast<char>(bases[i] - 'A' + 'a')}) {
                auto u = static_cast<unsigned char>(c);
                keep[u] = 1;
                plain[u] = bases[i];
                complement[u] = complements[i];
            }
        }
    }
};

const LetterTables& tables()
{
    static const LetterTables t;
    return t;
}

}  // namespace

bool IsSequenceLetter(unsigned char c)
{
    return tables().keep[c] != 0;
}

void AppendClean(std::string& out, std::string_view text, std::int16_t mode)
{
    const LetterTables& t = tables();
    const auto& map = mode == 1 ? t.complement : t.plain;
    const std::size_t old = out.size();
    out.resize(old + text.size());
    char* d = out.data() + old;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        *d = map[c];
        d += t.keep[c];
    }
    out.resize(static_cast<std::size_t>(d - out.data()));
}

std::string CleanSequence(std::string_view text, std::int16_t mode)
{
    std::string out;
    AppendClean(out, text, mode);
    return out;
}

std::size_t CountLetters(std::string_view text)
{
    const auto& keep = tables().keep;
    std::size_t n = 0;
    for (char ch : text)
        n += keep[static_cast<unsigned char>(ch)];
    return n;
}

std::string ReverseComplement(std::string_view letters)
{
    std::string out = CleanSequence(letters, 1);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace seq
