// What the two shapes of the map share before they place anything: the
// features to draw with their parts in letters, their lanes, and the labels
// in the order of their importance.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Lanes.h"
#include "MapLayout.h"

namespace seqmap {

// A part as boundaries between letters: from s to e (s < e). On a circle an
// extent's parts follow each other from its start, so s and e may pass the
// length.
struct PartSpan {
    double s = 0, e = 0;
    bool reverse = false;
    std::size_t part = 0;  // in the input's parts
};

struct DrawnFeature {
    std::size_t feature = 0;
    std::vector<PartSpan> parts;  // along the extent
    Extent extent;                // start in [0, length)
    std::size_t lane = 0;
};

struct Features {
    std::vector<DrawnFeature> drawn;
    std::size_t lanes = 0;
};

// The features with letters in the entry, `source` left out, on their lanes.
Features PlaceFeatures(const MapInput& input);

// The ORFs' spans as parts, on lanes of their own.
Features PlaceOrfs(const MapInput& input);

struct LabelWish {
    LabelOf of = LabelOf::Feature;
    std::size_t index = 0;   // feature or site in the input
    std::size_t drawn = 0;   // the DrawnFeature (features only)
    std::string text;
    double width = 0;
    int rank = 0;            // lower first
    double letters = 0;      // the feature's length, or 0
    double order = 0;        // ties: input order
};

// The rank of a site's label: after every feature's, so that a crowd of
// sites never costs a feature its name.
inline constexpr int kSiteRank = 100;

// Whether label a goes before label b when not all have room.
bool MoreImportant(const LabelWish& a, const LabelWish& b);

// The rank of a key among labels: coding and regulatory keys first.
int KeyRank(const std::string& key);

// The text of a site's label: "EcoRI (396)".
std::string SiteText(const MapSite& site);

// The width of a text in the labels' font (without metrics: an estimate).
double TextWidthOf(const MapOptions& options, const std::string& text);

// The labels the named features of `features` wish for, those for which
// `shown` holds, each with its width, rank and length; counts them in
// `named`.
template <typename Shown>
std::vector<LabelWish> FeatureWishes(const MapInput& input, const Features& features, const MapOptions& options,
                                     Shown shown, std::size_t& named)
{
    std::vector<LabelWish> wishes;
    wishes.reserve(features.drawn.size() + input.sites.size());
    for (std::size_t d = 0; d < features.drawn.size(); ++d) {
        const MapFeature& f = input.features[features.drawn[d].feature];
        if (f.name.empty() || !shown(d))
            continue;
        ++named;
        const Extent& e = features.drawn[d].extent;
        wishes.push_back({LabelOf::Feature, features.drawn[d].feature, d, f.name, TextWidthOf(options, f.name),
                          KeyRank(f.key), e.end - e.start, static_cast<double>(features.drawn[d].feature)});
    }
    return wishes;
}

// The label site `s` of `input` wishes for.
LabelWish SiteWish(const MapInput& input, std::size_t s, const MapOptions& options);

MapLayout LayOutCircular(const MapInput& input, const MapOptions& options);
MapLayout LayOutLinear(const MapInput& input, const MapOptions& options);

}  // namespace seqmap
