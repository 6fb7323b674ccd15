// How long work tells how far it has come, and how it is stopped.
#pragma once

#include <cstdint>
#include <functional>

namespace seq {

// Called at the start of long work and after each block of it, with the bytes
// done and the bytes in all (0 when that is not known). Returning false stops
// the work: it then ends as if it had never started (a read appends nothing,
// a save leaves the old file).
using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

}  // namespace seq
