// What a caller of ReadBatches gives for each batch, and how many batches
// are on their way at most: said apart from ReadBatches, so that the
// pipeline that runs the batches need not know how the text is cut.
#pragma once

#include <cstddef>
#include <functional>

#include "seq/EntryList.h"

namespace seq {

// The two steps a batch goes through once read. Both see the batch's slot,
// a number below kBatchSlots, so a caller can keep what `work` makes for
// the batch beside it (its rendered bytes, its findings) until `deliver`.
struct BatchSteps {
    // On a worker thread, as soon as the batch is read; may be empty. Runs
    // for several batches at once.
    std::function<void(std::size_t slot, EntryList& batch)> work;
    // One batch at a time, in file order, on the thread that called
    // ReadBatches; returning false stops the read, which then ends as
    // Cancelled.
    std::function<bool(std::size_t slot, EntryList& batch)> deliver;
};

// Batches on their way at most (fewer with fewer spare cores): so memory
// stays near a few batches' worth.
inline constexpr std::size_t kBatchSlots = 8;

}  // namespace seq
