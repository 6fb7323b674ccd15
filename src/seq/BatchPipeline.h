// The slots and threads of ReadBatches: a reading thread that fills slots
// with the text of cuts between entries, workers that build each cut's
// entries and work on them, and the calling thread that takes the batches
// in file order. How the text is cut is ReadBatches' own (ReadBatches.cpp).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "io/Region.h"
#include "seq/BatchSteps.h"
#include "seq/Reader.h"

namespace seq::batches {

extern const char* const kZeroByte;

void AddLeftOut(LeftOut& into, const LeftOut& more);

// The text of a cut, read into place: room that is never cleared before it
// is written (advised for huge pages when large), kept from cut to cut.
class CutText {
public:
    const char* data() const { return region_.Data(); }
    std::size_t size() const { return region_.Size(); }
    bool empty() const { return size() == 0; }
    void clear() { region_.Clear(); }
    // Room for at least `n` more bytes.
    char* room(std::size_t n) { return region_.Room(n); }
    std::size_t spare() const { return region_.Capacity() - region_.Size(); }
    void grew(std::size_t n) { region_.Grow(n); }
    void append(const char* data, std::size_t n)
    {
        std::memcpy(room(n), data, n);
        region_.Grow(n);
    }
    void cut(std::size_t n) { region_.Shrink(size() - n); }
    void release() { region_ = io::Region(); }

private:
    io::Region region_;
};

// One batch on its way: the text of a cut (empty when the reading thread
// has read the entries itself), then its entries.
struct Slot {
    enum class State { Free, Read, Working, Done };
    State state = State::Free;
    CutText text;
    EntryList entries;
    LeftOut leftOut;
    ReadStatus status = ReadStatus::Complete;
    bool outOfMemory = false;  // a Failed status from want of memory, not from the text
    std::string reason;        // when Unfinished: which entry the text cuts short
    std::unique_ptr<Reader> reader;  // builds the cut's entries, kept with its room
};

class Pipeline {
public:
    Pipeline(FileFormat format, const Tags& tags, const BatchSteps& steps);

    // Runs `readAll` on a thread of its own and the workers on theirs, and
    // delivers the batches on the calling thread until the read has ended
    // (or a delivery stops it).
    ReadResult Run(const std::function<void()>& readAll);

    // For the reading thread: the slot for batch `n`, once the batch before
    // it there is delivered; none when the read is to stop.
    Slot* Take(std::size_t n);
    // The slot's cut (or entries) read: on to the workers.
    void Send(Slot& s);
    bool Stopped();
    // The read has ended after `batches` batches; `leftOut` is what the
    // reading thread's own reader left out.
    void ReadEnded(ReadStatus status, const std::string& reason, const LeftOut& leftOut, std::size_t batches);

private:
    Slot& slot(std::size_t batch) { return slots_[batch % slots_.size()]; }
    void stopAll();
    // A worker: builds the entries of each cut, in turn, and works on them.
    void workAll();
    // The calling thread: the batches in order.
    void deliverAll();

    FileFormat format_;
    Tags tags_;
    const BatchSteps& steps_;
    const unsigned workers_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    // Who waits for what: the reading thread for the slot of its next cut
    // to be free, the workers for a cut read, the caller for the next batch
    // in order to be done.
    std::condition_variable slotFree_;
    std::condition_variable slotRead_;
    std::condition_variable slotDone_;
    std::size_t nextWork_ = 0;
    std::size_t batches_ = 0;
    bool readDone_ = false;
    bool stop_ = false;
    ReadStatus readStatus_ = ReadStatus::Complete;
    std::string readReason_;
    LeftOut aloneLeftOut_;
    ReadResult result_;
};

}  // namespace seq::batches
