#include "seq/FileName.h"

#include "seq/SeqUnit.h"

namespace seq {

namespace {
std::string_view fileNamePart(std::string_view path)
{
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}
}  // namespace

std::string FileExtension(std::string_view path, std::int16_t mode)
{
    const std::string_view name = fileNamePart(path);
    const std::size_t dot = name.rfind('.');
    if (mode == -1) {
        if (dot == std::string_view::npos)
            return {};
        return std::string(name.substr(dot + 1));
    }
    if (mode < 1 || mode > 4 || dot != std::string_view::npos)
        return {};
    static const char* const defaults[] = {".embl", ".seq", ".fasta", ".txt"};
    return defaults[mode - 1];
}

std::uint8_t FormatCodeForExtension(std::string_view extension)
{
    if (extension == "embl")
        return FormatEmbl;
    if (extension == "fasta")
        return FormatFasta;
    if (extension == "seq")
        return FormatSeq;
    return FormatText;
}

}  // namespace seq
