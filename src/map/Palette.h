// The map's colours: one palette, one colour for each feature key.
#pragma once

#include <optional>
#include <string_view>

#include "MapInput.h"

namespace seqmap {

// The colour of a key (CDS, gene, promoter, ...); keys the palette does not
// name share one grey.
Rgb KeyColour(std::string_view key);

// The colour a feature is drawn in on its strand: its own colour when it
// gives one, else its key's.
Rgb FeatureColour(const MapFeature& feature, bool reverse);

// A colour as written in a qualifier: "#rgb", "#rrggbb" or a plain colour
// name (red, blue, ...); none for anything else.
std::optional<Rgb> ReadColour(std::string_view text);

}  // namespace seqmap
