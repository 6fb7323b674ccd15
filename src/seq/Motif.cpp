#include "seq/Motif.h"

#include <algorithm>
#include <array>
#include <bitset>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace seq {
namespace {

constexpr BaseSet A = 1, C = 2, G = 4, T = 8;
// A character that is no sequence letter stands for a "base" no code holds,
// so it never matches.
constexpr std::uint8_t kNoLetter = 16;

struct Tables {
    std::array<BaseSet, 256> code{};
    std::array<std::uint8_t, 256> letter{};
    std::array<BaseSet, 16> complement{};

    Tables()
    {
        const struct {
            char c;
            BaseSet set;
        } codes[] = {{'A', A},         {'C', C},         {'G', G},         {'T', T},         {'U', T},
                     {'R', A | G},     {'Y', C | T},     {'K', G | T},     {'M', A | C},     {'S', C | G},
                     {'W', A | T},     {'B', C | G | T}, {'D', A | G | T}, {'H', A | C | T}, {'V', A | C | G},
                     {'N', A | C | G | T}};
        for (const auto& k : codes) {
            code[static_cast<unsigned char>(k.c)] = k.set;
            code[static_cast<unsigned char>(k.c - 'A' + 'a')] = k.set;
        }
        // A sequence letter stands for the bases its code names: the letter
        // rule keeps A, C, G, T and N, a record kept in the IUPAC set every
        // code, so its R matches motif R, D, V or N, never A.
        letter.fill(kNoLetter);
        for (const auto& k : codes) {
            letter[static_cast<unsigned char>(k.c)] = k.set;
            letter[static_cast<unsigned char>(k.c - 'A' + 'a')] = k.set;
        }
        for (unsigned s = 0; s < 16; ++s)
            complement[s] = static_cast<BaseSet>(((s & A) ? T : 0) | ((s & T) ? A : 0) | ((s & C) ? G : 0)
                                                 | ((s & G) ? C : 0));
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

// One strand's motif, ready to test: per position the bits a letter must not
// have, and the positions in the order to test them, the narrowest code
// first, so that most places fail at the first test.
class Pattern {
public:
    explicit Pattern(const std::vector<BaseSet>& sets)
    {
        forbid_.reserve(sets.size());
        for (BaseSet s : sets)
            forbid_.push_back(static_cast<std::uint8_t>(~s & 0x1F));
        order_.resize(sets.size());
        for (std::size_t i = 0; i < order_.size(); ++i)
            order_[i] = i;
        std::stable_sort(order_.begin(), order_.end(), [&sets](std::size_t x, std::size_t y) {
            return std::bitset<4>(sets[x]).count() < std::bitset<4>(sets[y]).count();
        });
    }

    bool At(const unsigned char* p) const
    {
        const auto& letter = tables().letter;
        for (std::size_t i : order_)
            if (letter[p[i]] & forbid_[i])
                return false;
        return true;
    }

private:
    std::vector<std::uint8_t> forbid_;
    std::vector<std::size_t> order_;
};

// Places where a match may begin, sixteen at a time: the letters at a few
// of the motif's narrowest codes (one or two bases) compared with SSE2. The
// places it lets through are tested in full; it only spares the rest.
class Prefilter {
public:
    Prefilter(const std::vector<BaseSet>& shown, const std::vector<BaseSet>& reverse, bool selfReverse)
    {
        add(shown);
        if (!selfReverse)
            add(reverse);
    }

    // Bit k set: place `at + k` may match. Needs 16 places that can begin a
    // match from `at` on.
    std::uint32_t Places(const unsigned char* at) const
    {
#if defined(__SSE2__)
        if (all_ || strands_.empty())
            return 0xFFFF;
        std::uint32_t any = 0;
        for (const Strand& strand : strands_) {
            std::uint32_t mask = 0xFFFF;
            for (const Probe& probe : strand.probes) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + probe.offset));
                __m128i hit = _mm_setzero_si128();
                for (int k = 0; k < probe.count; ++k)
                    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, probe.bytes[k]));
                mask &= static_cast<std::uint32_t>(_mm_movemask_epi8(hit));
                if (mask == 0)
                    break;
            }
            any |= mask;
        }
        return any;
#else
        (void)at;
        return 0xFFFF;
#endif
    }

private:
#if defined(__SSE2__)
    struct Probe {
        std::size_t offset = 0;
        int count = 0;
        __m128i bytes[8];
    };
    struct Strand {
        std::vector<Probe> probes;
    };
    std::vector<Strand> strands_;
#endif

    void add(const std::vector<BaseSet>& sets)
    {
#if defined(__SSE2__)
        Strand strand;
        for (std::size_t bases = 1; bases <= 2 && strand.probes.size() < 3; ++bases) {
            for (std::size_t i = 0; i < sets.size() && strand.probes.size() < 3; ++i) {
                if (std::bitset<4>(sets[i]).count() != bases)
                    continue;
                // Every letter that can match here: those whose bases lie
                // within the code's (for T also U; for two bases also the
                // letter of the pair), in either case.
                Probe probe;
                probe.offset = i;
                const auto& letter = tables().letter;
                for (unsigned c = 'A'; c <= 'Z'; ++c) {
                    const BaseSet of = letter[c];
                    if (of == kNoLetter || (of & ~sets[i]) != 0)
                        continue;
                    probe.bytes[probe.count++] = _mm_set1_epi8(static_cast<char>(c));
                    probe.bytes[probe.count++] = _mm_set1_epi8(static_cast<char>(c - 'A' + 'a'));
                }
                strand.probes.push_back(probe);
            }
        }
        // A strand without a narrow code lets every place through, and so
        // the filter as a whole.
        if (strand.probes.empty())
            all_ = true;
        else
            strands_.push_back(std::move(strand));
#else
        (void)sets;
#endif
    }
    bool all_ = false;
};

}  // namespace

BaseSet MotifCodeSet(unsigned char code)
{
    return tables().code[code];
}

MotifParse ParseMotif(std::string_view text)
{
    MotifParse result;
    Motif motif;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\t')
            continue;
        const BaseSet set = MotifCodeSet(c);
        if (set == 0) {
            result.badAt = i;
            return result;
        }
        motif.shown.push_back(set);
    }
    if (motif.shown.empty())
        return result;
    motif.reverse.reserve(motif.shown.size());
    for (auto it = motif.shown.rbegin(); it != motif.shown.rend(); ++it)
        motif.reverse.push_back(tables().complement[*it]);
    result.motif = std::move(motif);
    return result;
}

bool MatchesAt(std::string_view letters, std::size_t at, const std::vector<BaseSet>& sets)
{
    if (at > letters.size() || sets.size() > letters.size() - at)
        return false;
    for (std::size_t i = 0; i < sets.size(); ++i)
        if (tables().letter[static_cast<unsigned char>(letters[at + i])] & ~sets[i] & 0x1F)
            return false;
    return true;
}

std::optional<MotifMatch> FindMotif(std::string_view letters, const Motif& motif, std::size_t from,
                                    Direction direction)
{
    const std::size_t n = letters.size(), m = motif.size();
    if (m == 0 || m > n)
        return std::nullopt;
    const std::size_t starts = n - m + 1;  // places where a match can begin
    const std::size_t split = std::min(from, starts);
    const Pattern shown(motif.shown), reverse(motif.reverse);
    // A motif that is its own reverse complement matches both strands at once.
    const bool selfReverse = motif.shown == motif.reverse;
    const auto* p = reinterpret_cast<const unsigned char*>(letters.data());

    auto test = [&](std::size_t i, bool wrapped) -> std::optional<MotifMatch> {
        const bool onShown = shown.At(p + i);
        const bool onReverse = selfReverse ? onShown : reverse.At(p + i);
        if (!onShown && !onReverse)
            return std::nullopt;
        const Strand strand = onShown && onReverse ? Strand::Both : onShown ? Strand::Shown : Strand::Reverse;
        return MotifMatch{i, m, strand, wrapped};
    };

    const Prefilter filter(motif.shown, motif.reverse, selfReverse);

    // The first match beginning in [begin, end), or the last one.
    auto forward = [&](std::size_t begin, std::size_t end, bool wrapped) -> std::optional<MotifMatch> {
        std::size_t i = begin;
        for (; i + 16 <= end; i += 16) {
            for (std::uint32_t places = filter.Places(p + i); places != 0; places &= places - 1)
                if (auto found = test(i + static_cast<std::size_t>(__builtin_ctz(places)), wrapped))
                    return found;
        }
        for (; i < end; ++i)
            if (auto found = test(i, wrapped))
                return found;
        return std::nullopt;
    };
    auto backward = [&](std::size_t begin, std::size_t end, bool wrapped) -> std::optional<MotifMatch> {
        std::size_t i = end;
        for (; i >= begin + 16; i -= 16) {
            for (std::uint32_t places = filter.Places(p + i - 16); places != 0;) {
                const int k = 31 - __builtin_clz(places);
                if (auto found = test(i - 16 + static_cast<std::size_t>(k), wrapped))
                    return found;
                places &= ~(std::uint32_t{1} << k);
            }
        }
        for (; i-- > begin;)
            if (auto found = test(i, wrapped))
                return found;
        return std::nullopt;
    };

    if (direction == Direction::Next) {
        if (auto found = forward(split, starts, false))
            return found;
        return forward(0, split, true);
    }
    if (auto found = backward(0, split, false))
        return found;
    return backward(split, starts, true);
}

}  // namespace seq
