#include "seq/Letters.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace seq {
namespace {

// Per byte: whether it is kept, and what it becomes in each mode. Only the
// bytes a, c, g, t, n upper-case to a kept letter in any single-byte locale,
// so a fixed table gives the locale's result.
struct LetterTables {
    std::array<unsigned char, 256> keep{};
    std::array<char, 256> plain{};
    std::array<char, 256> complement{};
    // For counting what is left out: 1 for a dropped byte that is neither a
    // digit nor a blank, and the byte it counts under.
    std::array<unsigned char, 256> other{};
    std::array<unsigned char, 256> key{};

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
        for (unsigned c = 0; c < 256; ++c) {
            const auto u = static_cast<unsigned char>(c);
            other[c] = c > 32 && !(c >= '0' && c <= '9') && keep[c] == 0 ? 1 : 0;
            key[c] = u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
        }
    }
};

// Counts the dropped bytes of `text` that are neither digits nor blanks.
void countLeftOut(const LetterTables& t, std::string_view text, LeftOut& leftOut)
{
    std::uint64_t n = 0;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const unsigned char o = t.other[c];
        leftOut.counts[t.key[c]] += o;
        n += o;
    }
    leftOut.total += n;
}

const LetterTables& tables()
{
    static const LetterTables t;
    return t;
}

// The IUPAC set: every nucleotide letter kept, upper-cased as the letter
// rule keeps its five, or complemented. U complements as T does.
struct IupacTables {
    std::array<unsigned char, 256> keep{};
    std::array<char, 256> plain{};
    std::array<char, 256> complement{};
    std::array<unsigned char, 256> other{};

    IupacTables()
    {
        const char* letters = "ACGTURYKMSWBDHVN";
        const char* complements = "TGCAAYRMKSWVHDBN";
        for (int i = 0; letters[i] != 0; ++i) {
            for (int lower = 0; lower < 2; ++lower) {
                const int shift = lower ? 'a' - 'A' : 0;
                const auto u = static_cast<unsigned char>(letters[i] + shift);
                keep[u] = 1;
                plain[u] = letters[i];
                complement[u] = complements[i];
            }
        }
        for (unsigned c = 0; c < 256; ++c)
            other[c] = c > 32 && !(c >= '0' && c <= '9') && keep[c] == 0 ? 1 : 0;
    }
};

const IupacTables& iupacTables()
{
    static const IupacTables t;
    return t;
}

// The letter rule of the IUPAC set, in either mode: one table walk.
char* cleanIupac(char* d, std::string_view text, std::int16_t mode, LeftOut* leftOut)
{
    const IupacTables& t = iupacTables();
    if (leftOut) {
        const LetterTables& plain = tables();
        std::uint64_t n = 0;
        for (char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            leftOut->counts[plain.key[c]] += t.other[c];
            n += t.other[c];
        }
        leftOut->total += n;
    }
    if (mode == 1) {
        for (char ch : text) {
            const auto u = static_cast<unsigned char>(ch);
            *d = t.complement[u];
            d += t.keep[u];
        }
        return d;
    }
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        *d = t.plain[u];
        d += t.keep[u];
    }
    return d;
}

}  // namespace

bool IsSequenceLetter(unsigned char c, LetterSet set)
{
    return (set == LetterSet::Iupac ? iupacTables().keep[c] : tables().keep[c]) != 0;
}

namespace {
// The length of the longest start of `text` made only of A, C, G, T and N:
// such letters are kept as they are in mode 0.
std::size_t plainPrefix(std::string_view text)
{
    const char* p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi8('A'), c = _mm_set1_epi8('C'), g = _mm_set1_epi8('G'),
                  t = _mm_set1_epi8('T'), nn = _mm_set1_epi8('N');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i ok = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, c)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, g), _mm_cmpeq_epi8(v, t))),
            _mm_cmpeq_epi8(v, nn));
        if (_mm_movemask_epi8(ok) != 0xffff)
            break;
    }
#endif
    for (; i < n; ++i) {
        const char ch = p[i];
        if (ch != 'A' && ch != 'C' && ch != 'G' && ch != 'T' && ch != 'N')
            break;
    }
    return i;
}
}  // namespace

namespace {
// The letter rule in mode 0, writing the kept letters to `d` (room for
// text.size() bytes) and returning where they end. Each byte is read once.
// With `iupac`, the IUPAC set's rule: the same runs of bases, and the bytes
// between them through its table (the letters beyond A, C, G, T and N are
// rare).
template <bool iupac>
char* cleanDirect(char* d, std::string_view text, LeftOut* leftOut)
{
    const LetterTables& t = tables();
#if defined(__SSE2__)
    // Runs of bases in either case (a FASTA line, the groups of an
    // EMBL-style line) are upper-cased and stored 16 bytes at a time; the
    // bytes between them are dropped. Only 'A' and 'a' give 'a' when bit 5
    // is set, and so on for the other bases. A store writes 16 bytes at d,
    // never past the room: d runs no further ahead than the bytes read.
    const __m128i a = _mm_set1_epi8('a'), c = _mm_set1_epi8('c'), g = _mm_set1_epi8('g'),
                  tt = _mm_set1_epi8('t'), nn = _mm_set1_epi8('n'), bit5 = _mm_set1_epi8(0x20),
                  upper = _mm_set1_epi8(static_cast<char>(0xdf));
    const char* p = text.data();
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i low = _mm_or_si128(v, bit5);
        const __m128i base = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(low, a), _mm_cmpeq_epi8(low, c)),
                         _mm_or_si128(_mm_cmpeq_epi8(low, g), _mm_cmpeq_epi8(low, tt))),
            _mm_cmpeq_epi8(low, nn));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(base));
        // The run of bases at the start, stored whole and kept in part.
        const unsigned lead = mask == 0xffff ? 16u : static_cast<unsigned>(__builtin_ctz(~mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_and_si128(v, upper));
        d += lead;
        i += lead;
        if (lead == 16)
            continue;
        // Then the bytes that are dropped, up to the next base.
        const unsigned rest = mask >> lead;
        const std::size_t dropped = rest == 0 ? 16u - lead : static_cast<unsigned>(__builtin_ctz(rest));
        if constexpr (iupac)
            d = cleanIupac(d, text.substr(i, dropped), 0, leftOut);
        else if (leftOut)
            countLeftOut(t, text.substr(i, dropped), *leftOut);
        i += dropped;
    }
    text.remove_prefix(i);
#endif
    if constexpr (iupac)
        return cleanIupac(d, text, 0, leftOut);
    if (leftOut)
        countLeftOut(t, text, *leftOut);
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        *d = t.plain[u];
        d += t.keep[u];
    }
    return d;
}
}  // namespace

void AppendClean(std::string& out, std::string_view text, std::int16_t mode, LeftOut* leftOut, LetterSet set)
{
    char buffer[1024];
    if (set == LetterSet::Iupac) {
        while (!text.empty()) {
            const std::size_t take = std::min(text.size(), sizeof buffer);
            const char* end = mode == 1 ? cleanIupac(buffer, text.substr(0, take), mode, leftOut)
                                        : cleanDirect<true>(buffer, text.substr(0, take), leftOut);
            out.append(buffer, static_cast<std::size_t>(end - buffer));
            text.remove_prefix(take);
        }
        return;
    }
    if (mode != 1) {
        // Lines of upper-case letters only (the usual FASTA line) go in whole;
        // the rest through a small buffer, so that the letters are written
        // once (growing `out` by resize would first fill it with zeros).
        const std::size_t plain = plainPrefix(text);
        out.append(text.data(), plain);
        text.remove_prefix(plain);
        while (!text.empty()) {
            const std::size_t take = std::min(text.size(), sizeof buffer);
            out.append(buffer, static_cast<std::size_t>(cleanDirect<false>(buffer, text.substr(0, take), leftOut) - buffer));
            text.remove_prefix(take);
        }
        return;
    }
    const LetterTables& t = tables();
    while (!text.empty()) {
        const std::size_t take = std::min(text.size(), sizeof buffer);
        if (leftOut)
            countLeftOut(t, text.substr(0, take), *leftOut);
        char* d = buffer;
        for (std::size_t i = 0; i < take; ++i) {
            const auto u = static_cast<unsigned char>(text[i]);
            *d = t.complement[u];
            d += t.keep[u];
        }
        out.append(buffer, static_cast<std::size_t>(d - buffer));
        text.remove_prefix(take);
    }
}

std::size_t CleanInto(char* out, std::string_view text, LeftOut* leftOut, LetterSet set)
{
    if (set == LetterSet::Iupac)
        return static_cast<std::size_t>(cleanDirect<true>(out, text, leftOut) - out);
    return static_cast<std::size_t>(cleanDirect<false>(out, text, leftOut) - out);
}

std::string CleanSequence(std::string_view text, std::int16_t mode)
{
    std::string out;
    AppendClean(out, text, mode);
    return out;
}

std::string CleanSequence(std::string_view text, std::int16_t mode, LetterSet set)
{
    std::string out;
    AppendClean(out, text, mode, nullptr, set);
    return out;
}

std::size_t CountLetters(std::string_view text, LetterSet set)
{
    const auto& keep = set == LetterSet::Iupac ? iupacTables().keep : tables().keep;
    std::size_t n = 0;
    for (char ch : text)
        n += keep[static_cast<unsigned char>(ch)];
    return n;
}

std::string ReverseComplement(std::string_view letters)
{
    // On the letter rule's letters the IUPAC complement is the rule's own.
    std::string out = CleanSequence(letters, 1, LetterSet::Iupac);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace seq
