#include "seq/Motif.h"

#include <algorithm>
#include <array>
#include <bitset>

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
        letter.fill(kNoLetter);
        const struct {
            char c;
            BaseSet set;
        } letters[] = {{'A', A}, {'C', C}, {'G', G}, {'T', T}, {'N', A | C | G | T}};
        for (const auto& k : letters) {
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

    if (direction == Direction::Next) {
        for (std::size_t i = split; i < starts; ++i)
            if (auto found = test(i, false))
                return found;
        for (std::size_t i = 0; i < split; ++i)
            if (auto found = test(i, true))
                return found;
    } else {
        for (std::size_t i = split; i-- > 0;)
            if (auto found = test(i, false))
                return found;
        for (std::size_t i = starts; i-- > split;)
            if (auto found = test(i, true))
                return found;
    }
    return std::nullopt;
}

}  // namespace seq
