// What a map is drawn from: plain values, gathered from an entry (see
// EntryMap.h) or written by hand in tests. Positions count letters from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace seqmap {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Letters first..last on one strand. On a circular entry first > last is a
// span across the origin: first..length, then 1..last.
struct MapSpan {
    std::size_t first = 0;
    std::size_t last = 0;
    bool reverse = false;
};

struct MapFeature {
    std::string key;
    std::string name;              // the label; empty: the feature has none
    std::string location;          // as the tooltip shows it
    std::vector<MapSpan> parts;    // in biological order
    std::optional<Rgb> forwardColour;  // the feature's own colours, if it gives them
    std::optional<Rgb> reverseColour;
    std::size_t row = 0;           // its place in the entry's feature table
};

// An enzyme that cuts once: `cut` letters stand before its cut.
struct MapSite {
    std::string enzyme;
    std::size_t cut = 0;
};

struct MapInput {
    std::string name;
    std::size_t length = 0;
    bool circular = false;
    std::vector<MapFeature> features;
    std::vector<MapSite> sites;
    std::vector<MapSpan> orfs;
};

}  // namespace seqmap
