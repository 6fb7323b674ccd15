#include "seq/ReadBatches.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "io/InputFile.h"
#include "seq/BatchPipeline.h"

namespace seq {

namespace {
using batches::CutText;
using batches::kZeroByte;
using batches::Pipeline;
using batches::Slot;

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

// The reading thread: text into cuts, each into the next free slot.
void readAll(Pipeline& pipeline, io::InputFile& file, FileFormat format, const ReadOptions& options)
{
    Reader scan(format, options.tags, Reader::Holding::Scan);
    std::unique_ptr<Reader> alone;  // once an entry has grown past kAlone
    CutText aside;                  // where the blocks are read then
    std::size_t batch = 0;
    std::uint64_t cutAt = 0;  // where the text of the slot being filled begins
    Slot* filling = pipeline.Take(batch);
    ReadStatus status = ReadStatus::Complete;
    std::string reason;

    auto send = [&](Slot& s) {
        ++batch;
        pipeline.Send(s);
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
        filling = pipeline.Take(batch);
        if (!filling)
            return false;
        alone->Reuse(filling->entries);
        return true;
    };
    try {
        const io::InputFile::End end = file.Read(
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
                    Slot* next = pipeline.Take(batch + 1);
                    if (!next)
                        return false;
                    next->text.append(filling->text.data() + cut, filling->text.size() - cut);
                    filling->text.cut(cut);
                    send(*filling);
                    filling = next;
                    cutAt += cut;
                } else if (filling->text.size() > kAlone) {
                    // One entry fills the cut: read it (and the rest) here.
                    alone = std::make_unique<Reader>(format, options.tags, Reader::Holding::Batches);
                    alone->Reuse(filling->entries);
                    const bool fed = alone->Feed(filling->text.data(), filling->text.size());
                    filling->text.release();
                    return fed && sendAlone(false);
                }
                return true;
            },
            options.progress,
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
            reason = file.Reason();
            break;
        case io::InputFile::End::Stopped:
            if (pipeline.Stopped())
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
    pipeline.ReadEnded(status, reason, alone && status == ReadStatus::Complete ? alone->LeftOutSoFar() : LeftOut(),
                       batch);
}
}  // namespace

ReadResult ReadBatches(io::InputFile& file, FileFormat formatCode, const ReadOptions& options,
                       const BatchSteps& steps)
{
    Pipeline pipeline(formatCode, options.tags, steps);
    return pipeline.Run([&] { readAll(pipeline, file, formatCode, options); });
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
