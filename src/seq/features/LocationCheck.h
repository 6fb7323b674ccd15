// A location typed by hand, checked before it is written, and the entry's
// topology it is checked against.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "seq/SeqUnit.h"

namespace seq::features {

// A location as typed into a feature dialog, checked by the location grammar
// and against the entry's letters. `location` is what to write (blanks
// taken out; on a circular entry a range that runs across the origin,
// a..b with a > b, becomes join(a..N,1..b), within complement() on the
// reverse strand); `problem` says what is wrong, empty when nothing is. A
// location in an older form passes only as it was written (`asWritten`).
struct LocationCheck {
    std::string location;
    std::string problem;
    bool Ok() const { return problem.empty(); }
};
LocationCheck CheckLocation(std::string_view text, std::uint64_t letters, bool circular,
                            std::string_view asWritten = {});

// seq::IsCircular for an identifier line that is not yet an entry's: the
// text of the edit field, read as an entry of `kind`.
bool IsCircular(std::string_view name, Kind kind);

}  // namespace seq::features
