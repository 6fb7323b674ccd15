// The rules every map layout keeps, checked on the layout itself: what
// breaks a rule is described, one line each, so a failing test says where.
#pragma once

#include <string>
#include <vector>

#include "map/MapLayout.h"

namespace maprules {

std::vector<std::string> Broken(const seqmap::MapInput& input, const seqmap::MapLayout& layout);

// The width of a text in the tests' pretend font: 6.5 pixels a character.
inline double Width(const std::string& text) { return 6.5 * static_cast<double>(text.size()); }

}  // namespace maprules
