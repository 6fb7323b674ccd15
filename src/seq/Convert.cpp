#include "seq/Convert.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <unistd.h>

#include "io/OutputFile.h"
#include "seq/EntryFile.h"
#include "seq/FileName.h"
#include "seq/Reader.h"

namespace seq {

namespace {

FileFormat formatOf(const std::string& path)
{
    return FormatCodeForPath(path);
}

// A name ending in ".gz" is written compressed; standard output never is.
io::Compression compressionFor(const std::string& output)
{
    return output != kStandardOutput && EndsWithGz(output) ? io::Compression::Gzip : io::Compression::None;
}

class Messages {
public:
    Messages(const std::string& output, const ConvertReport& report) : output_(output), report_(report) {}

    // The reason follows the path when the reader gave one (for a file that
    // ends inside an entry, which entry it cut short).
    bool CannotRead(const std::string& path, const std::string& reason) const
    {
        say("Cannot read file correctly: " + path + (reason.empty() ? "" : ": " + reason));
        return false;
    }
    bool CannotSave(const std::string& reason) const
    {
        say("Cannot save data to the file: " + output_ + ": " + reason);
        return false;
    }
    bool OutOfMemory() const { return CannotSave(std::strerror(ENOMEM)); }
    // What the letter rule left out of an input, named as it was given.
    void Tell(const LeftOut& leftOut, const std::string& path) const
    {
        if (leftOut.Any())
            say(LeftOutMessage(leftOut, path));
    }

private:
    void say(const std::string& message) const
    {
        if (report_)
            report_(message);
    }
    const std::string& output_;
    const ConvertReport& report_;
};

// Batches of entries on their way from the reading thread to the writing
// one, and back: a written batch returns with the stores its entries were
// laid out in, which the reader empties and fills again, so a long stream of
// entries allocates and frees nothing once the first batches have gone
// round. The queue holds a few batches at most,
// so memory stays near what a few blocks of input hold, however large the
// input; the slots and the returned list keep their room.
class BatchQueue {
public:
    BatchQueue() : slots_(kMaxBatches) { returned_.reserve(kMaxReturned); }

    // Queues the entries of `batch` and leaves in it a written batch handed
    // back (or nothing), for the reader to fill again.
    void Push(EntryList& batch)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return count_ < kMaxBatches || stopped_; });
        if (stopped_) {
            lock.unlock();
            batch.Clear();  // the writer has given up: the entries are let go here
            return;
        }
        // The slot was emptied by Pop, so `batch` gets no entries from it.
        std::swap(slots_[(head_ + count_) % kMaxBatches], batch);
        ++count_;
        if (!returned_.empty()) {
            batch = std::move(returned_.back());
            returned_.pop_back();
        }
        changed_.notify_all();
    }
    // Hands `batch` (written, or empty) back to the reader and moves the
    // oldest queued batch into it; false once the reader is done and every
    // batch taken. The written batch is back before a slot frees, so a
    // reader waiting for room finds records to fill.
    bool Pop(EntryList& batch)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        giveBack(batch);
        changed_.wait(lock, [&] { return count_ > 0 || done_; });
        if (count_ == 0)
            return false;
        batch = std::move(slots_[head_]);
        slots_[head_] = EntryList();
        head_ = (head_ + 1) % kMaxBatches;
        --count_;
        changed_.notify_all();
        return true;
    }
    void Done()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }
    void Stop()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        for (EntryList& slot : slots_)
            slot = EntryList();
        count_ = 0;
        returned_.clear();
        changed_.notify_all();
    }

private:
    // With the lock held; leaves `batch` empty.
    void giveBack(EntryList& batch)
    {
        if (!stopped_ && batch.Capacity() > 0 && returned_.size() < kMaxReturned)
            returned_.push_back(std::move(batch));
        batch = EntryList();
    }

    static constexpr std::size_t kMaxBatches = 16;
    static constexpr std::size_t kMaxReturned = kMaxBatches + 4;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<EntryList> slots_;  // a ring of kMaxBatches from head_
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::vector<EntryList> returned_;
    bool done_ = false;
    bool stopped_ = false;
};

// Writes one entry, as `transform` makes it when there is one.
bool addEntry(EntryFileWriter& writer, const EntryView& entry, SaveChoice choice, const ConvertTransform& transform)
{
    if (!transform)
        return writer.Add(entry, choice);
    const SeqUnit made = transform(entry);
    return writer.Add(made, choice);
}

// The reader's progress hook for input `i`.
Progress readingProgress(const std::vector<std::string>& inputs, std::size_t i, const ConvertProgress& progress)
{
    if (!progress)
        return {};
    const std::string& path = inputs[i];
    const std::size_t slash = path.rfind('/');
    std::string what = "Reading " + (slash == std::string::npos ? path : path.substr(slash + 1));
    if (inputs.size() > 1)
        what += " (" + std::to_string(i + 1) + " of " + std::to_string(inputs.size()) + ")";
    return [what, &progress](std::uint64_t done, std::uint64_t total) {
        progress(what, done, total);
        return true;
    };
}

// A file target is written to a temporary file beside it, which replaces it
// only at the end: so the entries can go out as they are read, one thread
// reading and the other rendering and writing, and are let go at once; a bad
// input still leaves the output as it was.
bool convertStreaming(SaveChoice choice, const std::vector<std::string>& inputs, io::OutputFile& file,
                      io::Compression compression, const Messages& messages, const ConvertProgress& progress,
                      const ConvertTransform& transform)
{
    BatchQueue queue;
    std::string unreadable;
    std::string unreadableWhy;
    bool readerFailed = false;
    std::thread reader([&] {
        try {
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                const std::string& path = inputs[i];
                ReadOptions options;
                options.progress = readingProgress(inputs, i, progress);
                options.take = [&](EntryList& batch) { queue.Push(batch); };
                EntryList batch;
                const ReadResult read = ReadFile(path, formatOf(path), batch, options);
                messages.Tell(read.leftOut, path);
                if (!read.Complete()) {
                    unreadable = path;
                    unreadableWhy = read.reason;
                    readerFailed = true;
                    break;
                }
            }
        } catch (const std::exception&) {
            readerFailed = true;  // out of memory while queueing
        }
        queue.Done();
    });

    bool outOfMemory = false;
    EntryFileWriter writer(file, compression);
    try {
        EntryList batch;
        while (queue.Pop(batch)) {
            for (std::size_t i = 0; i < batch.size() && writer.Ok(); ++i)
                addEntry(writer, batch.View(i), choice, transform);
            if (!writer.Ok())
                queue.Stop();
        }
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
        queue.Stop();
    }
    reader.join();

    if (readerFailed) {
        file.Abandon();
        if (unreadable.empty())
            return messages.OutOfMemory();
        return messages.CannotRead(unreadable, unreadableWhy);
    }
    if (outOfMemory) {
        file.Abandon();
        return messages.OutOfMemory();
    }
    if (!writer.Finish())
        return messages.CannotSave(writer.Reason());
    return true;
}

}  // namespace

bool Convert(SaveChoice choice, const std::string& output, const std::vector<std::string>& inputs,
             const ConvertReport& report, const ConvertProgress& progress, const ConvertTransform& transform)
{
    const Messages messages(output, report);
    // A reader that has gone away is a failed write, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    io::OutputFile file;
    bool opened = true;
    if (output == kStandardOutput)
        file.OpenDescriptor(STDOUT_FILENO);
    else
        opened = file.Open(output);

    try {
        if (opened && !file.WritesInPlace())
            return convertStreaming(choice, inputs, file, compressionFor(output), messages, progress, transform);

        // Standard output, a device or a pipe takes what is written at once:
        // every input is read before anything goes out. A target that cannot
        // be opened is reported after the inputs, as when it is reached.
        // One list per input, let go once written, so memory only shrinks
        // from there.
        std::vector<EntryList> read(inputs.size());
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            ReadOptions options;
            options.progress = readingProgress(inputs, i, progress);
            const ReadResult result = ReadFile(inputs[i], formatOf(inputs[i]), read[i], options);
            messages.Tell(result.leftOut, inputs[i]);
            if (!result.Complete())
                return messages.CannotRead(inputs[i], result.reason);
        }
        if (!opened)
            return messages.CannotSave(file.Reason());
        EntryFileWriter writer(file, compressionFor(output));
        for (EntryList& entries : read) {
            for (std::size_t i = 0; i < entries.size() && writer.Ok(); ++i)
                addEntry(writer, entries.View(i), choice, transform);
            entries.Clear();
            if (!writer.Ok())
                break;
        }
        if (!writer.Finish())
            return messages.CannotSave(writer.Reason());
        return true;
    } catch (const std::bad_alloc&) {
        file.Abandon();
        return messages.OutOfMemory();
    }
}

}  // namespace seq
