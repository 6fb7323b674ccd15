#include "seq/EntryFile.h"

namespace seq {

EntryFileWriter::EntryFileWriter(io::OutputFile& file, std::size_t flushAt)
    : file_(file), sink_([this](std::string_view bytes) { write(bytes); }, flushAt)
{
}

void EntryFileWriter::write(std::string_view bytes)
{
    if (ok_ && !file_.Write(bytes))
        ok_ = false;
}

bool EntryFileWriter::Add(const SeqUnit& entry, SaveChoice choice, const Tags& tags)
{
    return BuildFileText(entry, choice, sink_, tags);
}

bool EntryFileWriter::Finish()
{
    sink_.Flush();
    if (!ok_)
        return false;
    ok_ = file_.Commit();
    return ok_;
}

}  // namespace seq
