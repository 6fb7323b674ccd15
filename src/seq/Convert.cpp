#include "seq/Convert.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <new>
#include <utility>
#include <unistd.h>

#include "io/OutputFile.h"
#include "seq/EntryFile.h"
#include "io/InputFile.h"
#include "seq/FileName.h"
#include "seq/ReadBatches.h"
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

// Renders a batch on a worker, unless its letters are many: those are
// rendered as they go out, so a long entry is never held twice.
constexpr std::size_t kRenderAside = std::size_t(8) << 20;

// A file target is written to an unnamed file beside it, which replaces it
// only at the end: so the entries go out as they are read, each batch read
// and rendered on a spare core and written in file order, and are let go at
// once; a bad input still leaves the output as it was.
bool convertStreaming(SaveChoice choice, const std::vector<std::string>& inputs, io::OutputFile& file,
                      io::Compression compression, const Messages& messages, const ConvertProgress& progress,
                      const ConvertTransform& transform)
{
    EntryFileWriter writer(file, compression);
    // One sink per slot, kept from batch to batch with its room.
    std::vector<FileTextSink> rendered(kBatchSlots);
    std::vector<char> aside(kBatchSlots, 0);
    BatchSteps steps;
    steps.work = [&](std::size_t slot, EntryList& batch) {
        std::size_t letters = 0;
        for (std::size_t i = 0; i < batch.size(); ++i)
            letters += batch.View(i).Sequence.size();
        aside[slot] = letters <= kRenderAside;
        if (!aside[slot])
            return;
        FileTextSink& sink = rendered[slot];
        sink.Buffer().clear();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (transform)
                BuildFileText(transform(batch.View(i)), choice, sink);
            else
                BuildFileText(batch.View(i), choice, sink);
        }
    };
    steps.deliver = [&](std::size_t slot, EntryList& batch) {
        if (aside[slot])
            writer.WriteRendered(rendered[slot].Buffer());
        else
            for (std::size_t i = 0; i < batch.size() && writer.Ok(); ++i)
                addEntry(writer, batch.View(i), choice, transform);
        return writer.Ok();
    };
    for (std::size_t i = 0; i < inputs.size() && writer.Ok(); ++i) {
        const std::string& path = inputs[i];
        io::InputFile input;
        if (!input.Open(path)) {
            file.Abandon();
            return messages.CannotRead(path, input.Reason());
        }
        ReadOptions options;
        options.progress = readingProgress(inputs, i, progress);
        const ReadResult read = ReadBatches(input, formatOf(path), options, steps);
        if (!writer.Ok())
            break;  // the write failed: said below
        messages.Tell(read.leftOut, path);
        if (!read.Complete()) {
            file.Abandon();
            return messages.CannotRead(path, read.reason);
        }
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
        opened = file.Open(output, io::OutputFile::Sync::WhenReplacing);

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
