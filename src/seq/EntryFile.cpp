/*
 * Writes rendered entries to an io::OutputFile, passing them through a GzipWriter when gzip is
 * chosen. Add renders an entry into the sink, and each flush of the sink comes back through write,
 * which also calls the progress hook. A failed write or a hook returning false clears ok_; inside
 * Add it also throws Stopped, so the rest of the entry is not rendered. Finish flushes, ends the
 * compressed stream, then commits the file or abandons it.
 */
#include "seq/EntryFile.h"

#include <algorithm>

namespace seq {

namespace {
// Thrown through the writers when the writer stops in the middle of an entry,
// so that the rest of a long entry is not rendered for nothing.
struct Stopped {};
}  // namespace

EntryFileWriter::EntryFileWriter(io::OutputFile& file, std::size_t flushAt)
    : EntryFileWriter(file, io::Compression::None, flushAt)
{
}

EntryFileWriter::EntryFileWriter(io::OutputFile& file, io::Compression compression, std::size_t flushAt)
    : file_(file), sink_([this](std::string_view bytes) { write(bytes); }, flushAt)
{
    if (compression == io::Compression::Gzip)
        gzip_ = std::make_unique<io::GzipWriter>([this](std::string_view bytes) { return file_.Write(bytes); });
}

void EntryFileWriter::SetProgress(Progress progress, std::uint64_t total)
{
    progress_ = std::move(progress);
    total_ = total;
    if (progress_ && ok_ && !progress_(done(), total_)) {
        ok_ = false;
        cancelled_ = true;
    }
}

void EntryFileWriter::write(std::string_view bytes)
{
    if (!ok_)
        return;
    if (!(gzip_ ? gzip_->Write(bytes) : file_.Write(bytes))) {
        ok_ = false;
    } else if (progress_) {
        const std::uint64_t done = this->done();
        // The max keeps the total from falling below what is written: with total 100 and done 120,
        // the hook hears 120 of 120.
        if (!progress_(done, std::max(total_, done))) {
            ok_ = false;
            cancelled_ = true;
        }
    }
    // Outside Add (WriteRendered, or the flush in Finish), the failure is only recorded in ok_.
    if (!ok_ && adding_)
        throw Stopped{};
}

std::uint64_t EntryFileWriter::done() const
{
    // Inside Add, the letters of the entry being written count as they go.
    return done_ + (adding_ ? sink_.LettersDone() : 0);
}

bool EntryFileWriter::Add(const EntryView& entry, SaveChoice choice, const Tags& tags)
{
    if (!ok_)
        return false;
    adding_ = true;
    // Starts the letter count at zero so that done() counts only this entry's letters.
    sink_.LettersDone(0);
    try {
        const bool rendered = BuildFileText(entry, choice, sink_, tags);
        adding_ = false;
        done_ += Share(entry);
        return rendered;
    } catch (const Stopped&) {
        adding_ = false;
        // The partly rendered rest of the entry is discarded, and done_ does not gain its Share.
        sink_.Buffer().clear();
        return false;
    } catch (...) {
        adding_ = false;
        throw;
    }
}

bool EntryFileWriter::WriteRendered(std::string_view bytes)
{
    // Flushing first keeps the bytes already in the sink ahead of this batch in the file.
    sink_.Flush();
    write(bytes);
    return ok_;
}

bool EntryFileWriter::Finish()
{
    sink_.Flush();
    // The compressed stream is ended only after every write has succeeded; if ending it fails, the
    // file is abandoned.
    if (ok_ && gzip_)
        ok_ = gzip_->Finish();
    if (!ok_) {
        file_.Abandon();
        return false;
    }
    ok_ = file_.Commit();
    return ok_;
}

const std::string& EntryFileWriter::Reason() const
{
    // The file's reason comes first; the gzip writer's reason is used only when the file gave
    // none.
    if (gzip_ && file_.Reason().empty() && !gzip_->Reason().empty())
        return gzip_->Reason();
    return file_.Reason();
}

}  // namespace seq
