#include "seq/ReadBatches.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>

#include "io/InputFile.h"
#include "io/Region.h"

namespace seq {

namespace {
// A cut is made at the first entry that begins after this much text; an
// entry that grows past kAlone without an end is read on the reading thread
// (with the rest of the file), so its text is never held twice.
//
// Cuts, blocks and slots are kept small: every byte of a slot's room is
// touched once more for each batch, and what a worker touches for one batch
// (its cut, its store, what it renders) then stays near its core's cache.
constexpr std::size_t kCutAfter = std::size_t(512) << 10;
constexpr std::size_t kAlone = std::size_t(8) << 20;
constexpr std::size_t kBlockRead = std::size_t(256) << 10;
// Workers beside the reading and the calling thread, and two slots more
// than workers: one being filled, one being delivered.
constexpr unsigned kMostWorkers = 4;

// The cores this process may run on.
unsigned usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}
const char* const kZeroByte = "holds a zero byte, so it is no text file";

void addLeftOut(LeftOut& into, const LeftOut& more)
{
    if (!more.Any())
        return;
    for (std::size_t i = 0; i < into.counts.size(); ++i)
        into.counts[i] += more.counts[i];
    into.total += more.total;
    into.entries += more.entries;
}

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
};

class Pipeline {
public:
    Pipeline(io::InputFile& file, FileFormat format, const ReadOptions& options, const BatchSteps& steps)
        : file_(file), format_(format), options_(options), steps_(steps),
          workers_(std::clamp(std::max(usableCores(), 2u) - 2, 1u, kMostWorkers)),
          slots_(std::min<std::size_t>(workers_ + 2, kBatchSlots))
    {
    }

    ReadResult Run()
    {
        std::vector<std::thread> threads;
        threads.emplace_back([this] { readAll(); });
        for (unsigned i = 0; i < workers_; ++i)
            threads.emplace_back([this] { workAll(); });
        deliverAll();
        stopAll();
        for (std::thread& t : threads)
            t.join();
        return result_;
    }

private:
    Slot& slot(std::size_t batch) { return slots_[batch % slots_.size()]; }

    // The reading thread: text into cuts, each into the next free slot.
    void readAll()
    {
        Reader scan(format_, options_.tags, Reader::Holding::Scan);
        std::unique_ptr<Reader> alone;  // once an entry has grown past kAlone
        CutText aside;                  // where the blocks are read then
        std::size_t batch = 0;
        std::uint64_t cutAt = 0;  // where the text of the slot being filled begins
        Slot* filling = take(batch);
        ReadStatus status = ReadStatus::Complete;
        std::string reason;

        auto send = [&](Slot& s) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                s.state = Slot::State::Read;
                ++batch;
            }
            slotRead_.notify_one();
        };
        auto sendAlone = [&](bool last) {
            // The entries the reading thread has read itself.
            if (last) {
                filling->status = alone->Finish(filling->entries);
                if (filling->status == ReadStatus::Unfinished)
                    filling->reason = CutShortReason(alone->CutShortName());
            } else
                alone->TakeFinished(filling->entries);
            if (filling->entries.empty() && !last)
                return true;
            send(*filling);
            if (last)
                return true;
            filling = take(batch);
            if (!filling)
                return false;
            alone->Reuse(filling->entries);
            return true;
        };
        try {
            const io::InputFile::End end = file_.Read(
                [&](const char* data, std::size_t size) {
                    if (alone) {
                        if (!alone->Feed(data, size))
                            return false;
                        return sendAlone(false);
                    }
                    if (!scan.Feed(data, size))
                        return false;
                    // A plain file's text is already where it was read.
                    if (data == filling->text.data() + filling->text.size())
                        filling->text.grew(size);
                    else
                        filling->text.append(data, size);
                    if (filling->text.size() < kCutAfter)
                        return true;
                    const auto cut = static_cast<std::size_t>(scan.LastStart() - cutAt);
                    if (cut > 0) {
                        Slot* next = take(batch + 1);
                        if (!next)
                            return false;
                        next->text.append(filling->text.data() + cut, filling->text.size() - cut);
                        filling->text.cut(cut);
                        send(*filling);
                        filling = next;
                        cutAt += cut;
                    } else if (filling->text.size() > kAlone) {
                        // One entry fills the cut: read it (and the rest) here.
                        alone = std::make_unique<Reader>(format_, options_.tags, Reader::Holding::Batches);
                        alone->Reuse(filling->entries);
                        const bool fed = alone->Feed(filling->text.data(), filling->text.size());
                        filling->text.release();
                        return fed && sendAlone(false);
                    }
                    return true;
                },
                options_.progress,
                [&](std::size_t& size) {
                    if (alone) {
                        size = kBlockRead;
                        return aside.room(kBlockRead);
                    }
                    // Room for a whole cut and a block at once, so it grows once.
                    const std::size_t held = filling->text.size();
                    if (filling->text.spare() < kBlockRead)
                        filling->text.room(held < kCutAfter ? kCutAfter + kBlockRead - held : kBlockRead);
                    size = std::min(filling->text.spare(), kBlockRead);
                    return filling->text.room(size);
                });
            switch (end) {
            case io::InputFile::End::Done:
                break;
            case io::InputFile::End::Failed:
                status = ReadStatus::Failed;
                reason = file_.Reason();
                break;
            case io::InputFile::End::Stopped:
                if (stopped())
                    status = ReadStatus::Cancelled;
                else {
                    status = ReadStatus::Failed;
                    reason = kZeroByte;
                }
                break;
            case io::InputFile::End::Cancelled:
                status = ReadStatus::Cancelled;
                break;
            }
            if (status == ReadStatus::Complete && filling) {
                if (alone)
                    sendAlone(true);
                else
                    send(*filling);  // the last cut: its entries may be unfinished
            }
        } catch (const std::bad_alloc&) {
            status = ReadStatus::Failed;
            reason = std::strerror(ENOMEM);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            readStatus_ = status;
            readReason_ = reason;
            if (alone && status == ReadStatus::Complete)
                addLeftOut(aloneLeftOut_, alone->LeftOutSoFar());
            batches_ = batch;
            readDone_ = true;
        }
        slotDone_.notify_one();
    }

    // The slot for batch `n`, once the batch before it there is delivered;
    // none when the read is to stop.
    Slot* take(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        slotFree_.wait(lock, [&] { return stop_ || slot(n).state == Slot::State::Free; });
        if (stop_)
            return nullptr;
        Slot& s = slot(n);
        s.text.clear();
        s.status = ReadStatus::Complete;
        s.outOfMemory = false;
        s.reason.clear();
        s.leftOut = LeftOut();
        return &s;
    }

    bool stopped()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return stop_;
    }

    void stopAll()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        slotFree_.notify_all();
        slotRead_.notify_all();
        slotDone_.notify_all();
    }

    // A worker: builds the entries of each cut, in turn, and works on them.
    void workAll()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex_);
            slotRead_.wait(lock, [&] { return stop_ || slot(nextWork_).state == Slot::State::Read; });
            if (stop_)
                return;
            Slot& s = slot(nextWork_++);
            s.state = Slot::State::Working;
            lock.unlock();
            try {
                if (!s.text.empty()) {
                    Reader reader(format_, options_.tags, Reader::Holding::Batches);
                    reader.Reuse(s.entries);
                    reader.Feed(s.text.data(), s.text.size());
                    s.status = reader.Finish(s.entries);
                    s.leftOut = reader.LeftOutSoFar();
                    if (s.status == ReadStatus::Unfinished)
                        s.reason = CutShortReason(reader.CutShortName());
                }
                if (s.status != ReadStatus::Failed && steps_.work)
                    steps_.work(static_cast<std::size_t>(&s - slots_.data()), s.entries);
            } catch (const std::bad_alloc&) {
                s.status = ReadStatus::Failed;
                s.outOfMemory = true;
            }
            lock.lock();
            s.state = Slot::State::Done;
            lock.unlock();
            slotDone_.notify_one();
        }
    }

    // The calling thread: the batches in order.
    void deliverAll()
    {
        ReadStatus last = ReadStatus::Complete;
        for (std::size_t n = 0;; ++n) {
            std::unique_lock<std::mutex> lock(mutex_);
            slotDone_.wait(lock, [&] { return slot(n).state == Slot::State::Done || (readDone_ && n >= batches_); });
            if (slot(n).state != Slot::State::Done)
                break;
            Slot& s = slot(n);
            lock.unlock();
            bool go = true;
            if (s.status == ReadStatus::Failed) {
                last = s.status;
                result_.reason = s.outOfMemory ? std::strerror(ENOMEM) : kZeroByte;
                go = false;
            } else {
                last = s.status;
                if (s.status == ReadStatus::Unfinished)
                    result_.reason = s.reason;
                addLeftOut(result_.leftOut, s.leftOut);
                if (steps_.deliver && !steps_.deliver(static_cast<std::size_t>(&s - slots_.data()), s.entries)) {
                    go = false;
                    last = ReadStatus::Cancelled;
                }
            }
            lock.lock();
            s.state = Slot::State::Free;
            lock.unlock();
            slotFree_.notify_one();
            if (!go) {
                stopAll();
                result_.status = last;
                return;
            }
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (readStatus_ != ReadStatus::Complete) {
            result_.status = readStatus_;
            result_.reason = readReason_;
        } else {
            result_.status = last;
            addLeftOut(result_.leftOut, aloneLeftOut_);
        }
        if (result_.status == ReadStatus::Failed)
            result_.leftOut = LeftOut();
    }

    io::InputFile& file_;
    FileFormat format_;
    const ReadOptions& options_;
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
}  // namespace

ReadResult ReadBatches(io::InputFile& file, FileFormat formatCode, const ReadOptions& options,
                       const BatchSteps& steps)
{
    Pipeline pipeline(file, formatCode, options, steps);
    return pipeline.Run();
}

ReadResult ReadBatches(io::InputFile& file, FileFormat formatCode, const ReadOptions& options,
                       const std::function<void(EntryList& batch)>& onBatch)
{
    BatchSteps steps;
    steps.deliver = [&](std::size_t, EntryList& batch) {
        onBatch(batch);
        return true;
    };
    return ReadBatches(file, formatCode, options, steps);
}

}  // namespace seq
