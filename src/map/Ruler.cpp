/*
 * Turns a scale into a round tick step and a count into comma-grouped digits; the two functions
 * share no state.
 */
#include "Ruler.h"

namespace seqmap {

std::size_t TickStep(double letters, double pixels, double minPixels)
{
    // Letters between ticks: 10000 letters in 500 pixels with minPixels 40 want 800, and the loop
    // below returns 1000.
    const double wanted = pixels > 0 ? letters * minPixels / pixels : letters;
    std::size_t power = 1;
    for (;;) {
        for (std::size_t m : {1u, 2u, 5u})
            if (static_cast<double>(m * power) >= wanted)
                return m * power;
        if (power > static_cast<std::size_t>(1) << 60)
            return power;
        power *= 10;
    }
}

std::string Grouped(std::size_t number)
{
    std::string digits = std::to_string(number);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace seqmap
