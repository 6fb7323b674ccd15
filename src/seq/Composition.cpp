#include "seq/Composition.h"

#include <array>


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

namespace {
// The places in the code's order (T 0, C 1, A 2, G 3) of the bases an IUPAC
// letter stands for, as bits; 0 for a byte that is no nucleotide letter.
struct CodonPlaces {
    std::array<unsigned char, 256> places{};
    CodonPlaces()
    {
        constexpr unsigned char T = 1, C = 2, A = 4, G = 8;
        const struct {
            char letter;
            unsigned char bases;
        } codes[] = {{'T', T},     {'U', T},         {'C', C},         {'A', A},         {'G', G},
                     {'R', A | G}, {'Y', C | T},     {'K', G | T},     {'M', A | C},     {'S', C | G},
                     {'W', A | T}, {'B', C | G | T}, {'D', A | G | T}, {'H', A | C | T}, {'V', A | C | G},
                     {'N', A | C | G | T}};
        for (const auto& k : codes) {
            places[static_cast<unsigned char>(k.letter)] = k.bases;
            places[static_cast<unsigned char>(k.letter - 'A' + 'a')] = k.bases;
        }
    }
};
}  // namespace

char TranslateCodon(std::string_view codon, std::string_view aminoAcids)
{
    static const CodonPlaces kPlaces;
    if (codon.size() < 3)
        return 'X';
    const unsigned char first = kPlaces.places[static_cast<unsigned char>(codon[0])];
    const unsigned char second = kPlaces.places[static_cast<unsigned char>(codon[1])];
    const unsigned char third = kPlaces.places[static_cast<unsigned char>(codon[2])];
    char found = 0;
    for (unsigned x = 0; x < 4; ++x) {
        if (!(first & (1u << x)))
            continue;
        for (unsigned y = 0; y < 4; ++y) {
            if (!(second & (1u << y)))
                continue;
            for (unsigned z = 0; z < 4; ++z) {
                if (!(third & (1u << z)))
                    continue;
                const std::size_t index = x * 16 + y * 4 + z;
                const char amino = index < aminoAcids.size() ? aminoAcids[index] : 'X';
                if (found != 0 && amino != found)
                    return 'X';
                found = amino;
            }
        }
    }
    return found != 0 ? found : 'X';
}

std::string Translate(std::string_view letters, std::string_view aminoAcids)
{
    std::string protein;
    protein.reserve(letters.size() / 3 + 1);
    std::size_t i = 0;
    for (; i + 3 <= letters.size(); i += 3) {
        const std::string_view codon = letters.substr(i, 3);
        const int index = CodonIndex(codon);
        if (index >= 0)
            protein.push_back(static_cast<std::size_t>(index) < aminoAcids.size() ? aminoAcids[index] : 'X');
        else
            protein.push_back(TranslateCodon(codon, aminoAcids));
    }
    if (i < letters.size())
        protein.push_back('X');
    return protein;
}

}  // namespace seq
