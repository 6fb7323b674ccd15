// Saving entries into one file as they are rendered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "io/Gzip.h"
#include "io/OutputFile.h"
#include "seq/Progress.h"
#include "seq/SeqUnit.h"
#include "seq/Writers.h"

namespace seq {

// Renders lines into a buffer that goes to an open io::OutputFile every few
// megabytes, so a large save holds no copy of the whole file in memory. Once a
// write has failed, later lines are dropped and Finish reports the failure;
// the old file stays as it was (see io::OutputFile). With Compression::Gzip
// the bytes are compressed on their way to the file.
class EntryFileWriter {
public:
    static constexpr std::size_t kFlushAt = std::size_t(4) << 20;

    explicit EntryFileWriter(io::OutputFile& file, std::size_t flushAt = kFlushAt);
    EntryFileWriter(io::OutputFile& file, io::Compression compression, std::size_t flushAt = kFlushAt);

    // Tells `progress` how far the save has come each time the buffer goes
    // to the file, counted from what is written: the Share of each entry
    // added, and of the entry being written its letters written so far, of
    // `total`, the sum of the Shares of the entries to be saved. When it
    // returns false the writer stops as after a failed write (even in the
    // middle of an entry) and Cancelled() is true.
    void SetProgress(Progress progress, std::uint64_t total);
    // An entry's part of a save's progress: its letters, and one for the
    // rest of it.
    static std::uint64_t Share(const EntryView& entry) { return entry.Sequence.size() + 1; }

    // Renders one entry for an output choice; false when no writer applies
    // or the writer has stopped.
    bool Add(const EntryView& entry, SaveChoice choice, const Tags& tags = {});
    // Writes bytes already rendered (a batch of entries, CR LF and all).
    bool WriteRendered(std::string_view bytes);
    // Where lines of a text already built go (CR LF is added to each).
    LineSink& Sink() { return sink_; }
    // False once a write has failed or the progress hook has stopped the writer.
    bool Ok() const { return ok_; }
    bool Cancelled() const { return cancelled_; }
    // Writes what is still buffered (and the end of the compressed stream)
    // and commits the file; on failure the file is abandoned.
    bool Finish();
    const std::string& Reason() const;

private:
    void write(std::string_view bytes);
    // How far the save has come, for the progress hook.
    std::uint64_t done() const;

    io::OutputFile& file_;
    bool ok_ = true;
    bool cancelled_ = false;
    bool adding_ = false;  // inside Add: a stop leaves the writers at once
    Progress progress_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;  // the Shares of the entries added
    FileTextSink sink_;
    std::unique_ptr<io::GzipWriter> gzip_;
};

}  // namespace seq
