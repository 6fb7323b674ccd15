/*
 * Runs a three-stage pipeline over a ring of slots picked by batch number modulo the slot count.
 * The reading thread takes slots in order and sends them. Workers claim read slots in order
 * through nextWork_ and build entries outside the lock. The calling thread delivers done slots
 * strictly in batch order and frees them. One mutex guards every slot's state and the shared
 * flags, and three condition variables wake each stage.
 */
#include "seq/BatchPipeline.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <thread>

#include <sched.h>

namespace seq::batches {

namespace {
// Workers beside the reading and the calling thread, and two slots more
// than workers: one being filled, one being delivered.
constexpr unsigned kMostWorkers = 4;

// The cores this process may run on.
unsigned usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // Falls back to the hardware thread count when the affinity cannot be read.
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}
}  // namespace

const char* const kZeroByte = "holds a zero byte, so it is no text file";

void AddLeftOut(LeftOut& into, const LeftOut& more)
{
    if (!more.Any())
        return;
    for (std::size_t i = 0; i < into.counts.size(); ++i)
        into.counts[i] += more.counts[i];
    into.total += more.total;
    into.entries += more.entries;
}

// Usable cores less two, for the reading and calling threads, kept within 1 and kMostWorkers: 1
// core gives max(1, 2) - 2 = 0, raised to 1; 8 cores give 6, cut to 4. Slots are workers plus two,
// at most kBatchSlots.
Pipeline::Pipeline(FileFormat format, const Tags& tags, const BatchSteps& steps)
    : format_(format), tags_(tags), steps_(steps),
      workers_(std::clamp(std::max(usableCores(), 2u) - 2, 1u, kMostWorkers)),
      slots_(std::min<std::size_t>(workers_ + 2, kBatchSlots))
{
}

ReadResult Pipeline::Run(const std::function<void()>& readAll)
{
    std::vector<std::thread> threads;
    threads.emplace_back(readAll);
    for (unsigned i = 0; i < workers_; ++i)
        threads.emplace_back([this] { workAll(); });
    // deliverAll returns once the read has ended or a batch stopped it; stopAll then wakes every
    // waiter so each join can finish.
    deliverAll();
    stopAll();
    for (std::thread& t : threads)
        t.join();
    return result_;
}

void Pipeline::Send(Slot& s)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        s.state = Slot::State::Read;
    }
    slotRead_.notify_one();
}

void Pipeline::ReadEnded(ReadStatus status, const std::string& reason, const LeftOut& leftOut, std::size_t batches)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        readStatus_ = status;
        readReason_ = reason;
        AddLeftOut(aloneLeftOut_, leftOut);
        batches_ = batches;
        readDone_ = true;
    }
    slotDone_.notify_one();
}

Slot* Pipeline::Take(std::size_t n)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // A slot frees only when its earlier batch is delivered, so the reader runs at most
    // slots_.size() batches ahead of delivery.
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

bool Pipeline::Stopped()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return stop_;
}

void Pipeline::stopAll()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    slotFree_.notify_all();
    slotRead_.notify_all();
    slotDone_.notify_all();
}

void Pipeline::workAll()
{
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Workers claim batches strictly by number through nextWork_, so they wait for the next
        // batch even when a later one is read.
        slotRead_.wait(lock, [&] { return stop_ || slot(nextWork_).state == Slot::State::Read; });
        if (stop_)
            return;
        Slot& s = slot(nextWork_++);
        s.state = Slot::State::Working;
        lock.unlock();
        try {
            // Empty text means the reading thread built the entries itself, so only the work step
            // runs.
            if (!s.text.empty()) {
                if (s.reader)
                    s.reader->Restart();
                else
                    s.reader = std::make_unique<Reader>(format_, tags_, Reader::Holding::Batches);
                Reader& reader = *s.reader;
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

void Pipeline::deliverAll()
{
    ReadStatus last = ReadStatus::Complete;
    for (std::size_t n = 0;; ++n) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waits for batch n, or ends the loop once the read has ended and n has reached the batch
        // count.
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
            AddLeftOut(result_.leftOut, s.leftOut);
            if (steps_.deliver && !steps_.deliver(static_cast<std::size_t>(&s - slots_.data()), s.entries)) {
                go = false;
                last = ReadStatus::Cancelled;
            }
        }
        lock.lock();
        s.state = Slot::State::Free;
        lock.unlock();
        slotFree_.notify_one();
        // A failed batch or a refused delivery stops every thread, and its status becomes the
        // result.
        if (!go) {
            stopAll();
            result_.status = last;
            return;
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A read that ended other than Complete overrides the batches' status and reason; the reading
    // thread's own left-out counts are added only on a complete read.
    if (readStatus_ != ReadStatus::Complete) {
        result_.status = readStatus_;
        result_.reason = readReason_;
    } else {
        result_.status = last;
        AddLeftOut(result_.leftOut, aloneLeftOut_);
    }
    if (result_.status == ReadStatus::Failed)
        result_.leftOut = LeftOut();
}

}  // namespace seq::batches
