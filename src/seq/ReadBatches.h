// Reading a file in batches of entries, each batch read and worked on by
// one of the spare cores, the results taken in file order.
#pragma once

#include <cstddef>
#include <functional>

#include "seq/Reader.h"

namespace io {
class InputFile;
}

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

// Reads the open `file` to its end as ReadFile does and hands its entries
// over batch by batch. One thread reads the text and cuts it between
// entries (the layouts' line rules tell where one begins), workers apply the
// letter rule and build the entries of each cut (and run `work` on them),
// and `deliver` takes the batches in order. An entry too large for a batch
// of its own is read on the reading thread from there on, as ReadFile reads.
// What the batches left out is summed in the result. A read that fails
// delivers the batches before the fault, not those after it.
ReadResult ReadBatches(io::InputFile& file, FileFormat formatCode, const ReadOptions& options,
                       const BatchSteps& steps);

// The same with one step, on the calling thread, in file order.
ReadResult ReadBatches(io::InputFile& file, FileFormat formatCode, const ReadOptions& options,
                       const std::function<void(EntryList& batch)>& onBatch);

}  // namespace seq
