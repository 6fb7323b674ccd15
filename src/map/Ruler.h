// The ruler's round steps and numbers.
#pragma once

#include <cstddef>
#include <string>

namespace seqmap {

// The smallest step of 1, 2 or 5 x 10^k letters that puts ticks at least
// `minPixels` apart when `letters` take `pixels`.
std::size_t TickStep(double letters, double pixels, double minPixels);

// 1234567 as "1,234,567".
std::string Grouped(std::size_t number);

}  // namespace seqmap
