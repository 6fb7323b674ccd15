// Reading a file in batches of entries, each batch read and worked on by
// one of the spare cores, the results taken in file order.
#pragma once

#include <cstddef>
#include <functional>

#include "seq/BatchSteps.h"
#include "seq/Reader.h"

namespace io {
class InputFile;
}

namespace seq {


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
