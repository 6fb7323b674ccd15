#include "seq/Composition.h"

#include <array>

#include "seq/features/GeneticCode.h"

namespace seq {
namespace {

// Per byte: which base it is (0 A, 1 C, 2 G, 3 T, 4 N), or 5 for none.
struct BaseTable {
    std::array<unsigned char, 256> base{};
    BaseTable()
    {
        base.fill(5);
        const char* bases = "ACGTN";
        for (unsigned char i = 0; i < 5; ++i) {
            base[static_cast<unsigned char>(bases[i])] = i;
            base[static_cast<unsigned char>(bases[i] - 'A' + 'a')] = i;
        }
    }
};

const BaseTable& baseTable()
{
    static const BaseTable t;
    return t;
}

template <typename Char>
BaseCounts countBases(std::basic_string_view<Char> text)
{
    std::array<std::size_t, 6> counts{};
    const auto& base = baseTable().base;
    for (Char ch : text) {
        const auto u = static_cast<std::make_unsigned_t<Char>>(ch);
        ++counts[u < 0x80 ? base[u] : 5];
    }
    BaseCounts result;
    result.a = counts[0];
    result.c = counts[1];
    result.g = counts[2];
    result.t = counts[3];
    result.n = counts[4];
    return result;
}

// Bytes: five compares a byte, which the compiler makes vector compares,
// summed in byte-wide counters over blocks short enough not to wrap. About
// seven times the speed of the table above on long letters, which --check
// counts for every entry.
BaseCounts countBytes(std::string_view text)
{
    BaseCounts result;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t left = text.size();
    while (left > 0) {
        const std::size_t block = left < 255 ? left : 255;
        unsigned char a = 0, c = 0, g = 0, t = 0, n = 0;
        for (std::size_t i = 0; i < block; ++i) {
            // Only 'A' and 'a' fold to 'a', and so on: no other byte does.
            const unsigned char lower = p[i] | 0x20;
            a += lower == 'a';
            c += lower == 'c';
            g += lower == 'g';
            t += lower == 't';
            n += lower == 'n';
        }
        result.a += a;
        result.c += c;
        result.g += g;
        result.t += t;
        result.n += n;
        p += block;
        left -= block;
    }
    return result;
}

}  // namespace

BaseCounts& BaseCounts::operator+=(const BaseCounts& o)
{
    a += o.a;
    c += o.c;
    g += o.g;
    t += o.t;
    n += o.n;
    return *this;
}

BaseCounts& BaseCounts::operator-=(const BaseCounts& o)
{
    a -= o.a;
    c -= o.c;
    g -= o.g;
    t -= o.t;
    n -= o.n;
    return *this;
}

BaseCounts CountBases(std::string_view text)
{
    return countBytes(text);
}

BaseCounts CountBases(std::u16string_view text)
{
    return countBases(text);
}

double GcPercent(const BaseCounts& counts)
{
    return GcPercent(counts.Gc(), counts.Known());
}

double GcPercent(std::uint64_t gc, std::uint64_t known)
{
    if (known == 0)
        return -1;
    return 100.0 * static_cast<double>(gc) / static_cast<double>(known);
}

std::string Translate(std::string_view letters)
{
    return Translate(letters, features::FindGeneticCode(1)->aminoAcids);
}

int CodonIndex(std::string_view codon)
{
    // A, C, G, T as their place in the code's order (T 0, C 1, A 2, G 3).
    static constexpr unsigned char kPlace[4] = {2, 1, 3, 0};
    const auto& base = baseTable().base;
    if (codon.size() < 3)
        return -1;
    int index = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const unsigned char b = base[static_cast<unsigned char>(codon[k])];
        if (b >= 4)
            return -1;
        index = index * 4 + kPlace[b];
    }
    return index;
}

std::string Translate(std::string_view letters, std::string_view aminoAcids)
{
    std::string protein;
    protein.reserve(letters.size() / 3 + 1);
    std::size_t i = 0;
    for (; i + 3 <= letters.size(); i += 3) {
        const int index = CodonIndex(letters.substr(i, 3));
        protein.push_back(index >= 0 && static_cast<std::size_t>(index) < aminoAcids.size() ? aminoAcids[index] : 'X');
    }
    if (i < letters.size())
        protein.push_back('X');
    return protein;
}

}  // namespace seq
