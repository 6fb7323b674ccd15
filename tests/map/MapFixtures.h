// Map inputs written for the layout's tests and benchmarks: a plasmid with
// many overlapping features, a crowded stretch, features across the origin
// and a bacterial-sized entry. Each is made by a fixed rule from a seed, so
// every run sees the same features.
#pragma once

#include <cstdint>
#include <string>

#include "map/MapInput.h"

namespace mapfixtures {

// A small linear congruential generator: the same numbers everywhere.
class Numbers {
public:
    explicit Numbers(std::uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
    std::size_t Below(std::size_t n)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((state_ >> 33) % n);
    }

private:
    std::uint64_t state_;
};

inline const char* const kKeys[] = {"CDS", "gene", "promoter", "terminator", "rep_origin",
                                    "primer_bind", "misc_feature", "RBS", "protein_bind", "mRNA"};

inline seqmap::MapFeature Feature(std::string key, std::string name, std::size_t first, std::size_t last, bool reverse)
{
    seqmap::MapFeature f;
    f.key = std::move(key);
    f.name = std::move(name);
    f.parts.push_back({first, last, reverse});
    f.location = std::to_string(first) + ".." + std::to_string(last);
    return f;
}

// `count` features over `length` letters, of lengths from `shortest` to
// `longest`, starting within [from, to) (to 0: the whole entry); every
// seventh of two parts, every eleventh without a name.
inline seqmap::MapInput Random(std::size_t length, std::size_t count, std::size_t shortest, std::size_t longest,
                               bool circular, std::uint64_t seed, std::size_t from = 0, std::size_t to = 0)
{
    seqmap::MapInput in;
    in.name = "test" + std::to_string(seed);
    in.length = length;
    in.circular = circular;
    Numbers n(seed);
    if (to == 0)
        to = length;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t len = shortest + n.Below(longest - shortest + 1);
        const std::size_t first = from + 1 + n.Below(to - from);
        std::size_t last = first + len - 1;
        if (last > length)
            last = circular ? last - length : length;
        const bool reverse = n.Below(3) == 0;
        std::string name = i % 11 == 10 ? std::string() : std::string(kKeys[i % 10]).substr(0, 3) + std::to_string(i);
        if (i % 4 == 1 && !name.empty())
            name += "-long-name";
        seqmap::MapFeature f = Feature(kKeys[n.Below(10)], name, first, last, reverse);
        if (i % 7 == 3 && (first <= last) && last - first > 40) {
            const std::size_t cut = first + (last - first) / 3;
            f.parts = {{first, cut, reverse}, {cut + (last - first) / 3, last, reverse}};
            if (reverse)
                std::swap(f.parts[0], f.parts[1]);
        }
        in.features.push_back(std::move(f));
    }
    in.features.insert(in.features.begin(), Feature("source", "whole", 1, length, false));
    return in;
}

// The 10 kb plasmid: 60 features, many overlapping, with six unique cutters.
inline seqmap::MapInput Plasmid60()
{
    seqmap::MapInput in = Random(10000, 60, 60, 1800, true, 60);
    const char* const enzymes[] = {"EcoRI", "BamHI", "HindIII", "NotI", "XhoI", "PstI"};
    for (std::size_t i = 0; i < 6; ++i)
        in.sites.push_back({enzymes[i], 700 + i * 1570});
    in.orfs = {{100, 1300, false}, {2400, 3100, true}, {9500, 800, false}};
    return in;
}

// A 120-feature plasmid: more labels than room.
inline seqmap::MapInput Plasmid120() { return Random(12000, 120, 40, 900, true, 120); }

// 2 kb crowded with 40 overlapping features within its middle 600 letters.
inline seqmap::MapInput Crowded2k(bool circular) { return Random(2000, 40, 15, 260, circular, 2000, 700, 1300); }

// Features across the origin of a 5 kb circle: one part, two parts, and
// some that end at the last letter or begin at the first.
inline seqmap::MapInput AcrossOrigin()
{
    seqmap::MapInput in = Random(5000, 12, 100, 700, true, 5);
    in.features.push_back(Feature("CDS", "oriSpan", 4601, 400, false));
    seqmap::MapFeature joined = Feature("gene", "joined", 4800, 5000, true);
    joined.parts = {{101, 300, true}, {4800, 5000, true}};
    in.features.push_back(joined);
    in.features.push_back(Feature("rep_origin", "ori", 4990, 10, false));
    in.features.push_back(Feature("promoter", "atEnd", 4900, 5000, false));
    in.features.push_back(Feature("terminator", "atStart", 1, 60, true));
    return in;
}

// A 5 Mb bacterial-sized entry with 5,000 features, each gene with its CDS.
inline seqmap::MapInput Genome5M()
{
    seqmap::MapInput in;
    in.name = "genome5M";
    in.length = 5000000;
    in.circular = true;
    Numbers n(5);
    std::size_t at = 1;
    for (std::size_t i = 0; i < 2500; ++i) {
        const std::size_t len = 300 + n.Below(1500);
        at += 100 + n.Below(500);
        if (at + len >= in.length)
            break;
        const bool reverse = n.Below(2) == 0;
        const std::string name = "gen" + std::to_string(i);
        in.features.push_back(Feature("gene", name, at, at + len - 1, reverse));
        in.features.push_back(Feature("CDS", name + "p", at, at + len - 1, reverse));
        at += len;
    }
    in.features.insert(in.features.begin(), Feature("source", "chromosome", 1, in.length, false));
    return in;
}

}  // namespace mapfixtures
