#include "seq/EntryFile.h"

namespace seq {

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

void EntryFileWriter::write(std::string_view bytes)
{
    if (ok_ && !(gzip_ ? gzip_->Write(bytes) : file_.Write(bytes)))
        ok_ = false;
}

bool EntryFileWriter::Add(const SeqUnit& entry, SaveChoice choice, const Tags& tags)
{
    return BuildFileText(entry, choice, sink_, tags);
}

bool EntryFileWriter::Finish()
{
    sink_.Flush();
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
    if (gzip_ && file_.Reason().empty() && !gzip_->Reason().empty())
        return gzip_->Reason();
    return file_.Reason();
}

}  // namespace seq
