#include "seq/Convert.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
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

    // The reason follows the path when the reader gave one (a file that ends
    // inside an entry has none).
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

// Batches of entries on their way from the reading thread to the writing one.
// The queue holds a few at most, so memory stays near what one block of
// input holds, however large the input.
class BatchQueue {
public:
    void Push(EntryList&& batch)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return queue_.size() < kMaxBatches || stopped_; });
        if (stopped_)
            return;  // the writer has given up: the entries are let go here
        queue_.push_back(std::move(batch));
        changed_.notify_all();
    }
    bool Pop(EntryList& batch)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return !queue_.empty() || done_; });
        if (queue_.empty())
            return false;
        batch = std::move(queue_.front());
        queue_.pop_front();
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
        queue_.clear();
        changed_.notify_all();
    }

private:
    static constexpr std::size_t kMaxBatches = 16;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<EntryList> queue_;
    bool done_ = false;
    bool stopped_ = false;
};

// A file target is written to a temporary file beside it, which replaces it
// only at the end: so the entries can go out as they are read, one thread
// reading and the other rendering and writing, and are let go at once; a bad
// input still leaves the output as it was.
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

bool convertStreaming(SaveChoice choice, const std::vector<std::string>& inputs, io::OutputFile& file,
                      io::Compression compression, const Messages& messages, const ConvertProgress& progress)
{
    BatchQueue queue;
    std::string unreadable;
    std::string unreadableWhy;
    bool readerFailed = false;
    std::thread reader([&] {
        try {
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                const std::string& path = inputs[i];
                LeftOut leftOut;
                const ReadStatus status = ReadFileStreaming(
                    path, formatOf(path), [&](EntryList& batch) { queue.Push(std::move(batch)); }, {},
                    &unreadableWhy, &leftOut, readingProgress(inputs, i, progress));
                messages.Tell(leftOut, path);
                if (status != ReadStatus::Complete) {
                    unreadable = path;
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
            for (auto& entry : batch) {
                if (writer.Ok())
                    writer.Add(*entry, choice);
                entry.reset();
            }
            batch.clear();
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
             const ConvertReport& report, const ConvertProgress& progress)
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
            return convertStreaming(choice, inputs, file, compressionFor(output), messages, progress);

        // Standard output, a device or a pipe takes what is written at once:
        // every input is read before anything goes out. A target that cannot
        // be opened is reported after the inputs, as when it is reached.
        EntryList entries;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            std::string why;
            LeftOut leftOut;
            const ReadStatus status =
                ReadFile(inputs[i], formatOf(inputs[i]), entries, {}, &why, &leftOut, readingProgress(inputs, i, progress));
            messages.Tell(leftOut, inputs[i]);
            if (status != ReadStatus::Complete)
                return messages.CannotRead(inputs[i], why);
        }
        if (!opened)
            return messages.CannotSave(file.Reason());
        EntryFileWriter writer(file, compressionFor(output));
        // Each entry is released once written, so memory only shrinks from here.
        for (auto& entry : entries) {
            writer.Add(*entry, choice);
            entry.reset();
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
