/*
 * Splits a path into its file name and extension and maps extensions to format codes. A final
 * ".gz" is set aside first, so a compressed file is read by the layout it holds.
 */
#include "seq/FileName.h"

namespace seq {

namespace {
std::string_view fileNamePart(std::string_view path)
{
    // Both separators count, so in "a.b\c" the file name is "c" and the folder's dot is never
    // seen.
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}
}  // namespace

std::string ExtensionOf(std::string_view path)
{
    const std::string_view name = fileNamePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    return std::string(name.substr(dot + 1));
}

std::string DefaultExtension(std::string_view path, SaveChoice choice)
{
    // Any dot in the file name, not only a last one, means the name already has an extension, so
    // nothing is added.
    if (fileNamePart(path).find('.') != std::string_view::npos)
        return {};
    switch (choice) {
    case SaveChoice::Embl:
        return ".embl";
    case SaveChoice::Seq:
        return ".seq";
    case SaveChoice::Fasta:
        return ".fasta";
    case SaveChoice::Source:
        return ".txt";
    case SaveChoice::GenBank:
        return ".gb";
    }
    return {};
}

FileFormat FormatCodeForExtension(std::string_view extension)
{
    // Comparisons are case-sensitive, so "FASTA" or "GB" gives Text.
    if (extension == "embl")
        return FileFormat::Embl;
    if (extension == "fasta")
        return FileFormat::Fasta;
    if (extension == "seq")
        return FileFormat::Seq;
    if (extension == "gb" || extension == "gbk" || extension == "genbank" || extension == "gbff")
        return FileFormat::GenBank;
    return FileFormat::Text;
}

bool EndsWithGz(std::string_view path)
{
    constexpr std::string_view gz = ".gz";
    return path.size() >= gz.size() && path.substr(path.size() - gz.size()) == gz;
}

std::string_view WithoutGz(std::string_view path)
{
    // Drops exactly the three characters of ".gz"; "x.gz" becomes "x", whose missing extension
    // then gives Text.
    return EndsWithGz(path) ? path.substr(0, path.size() - 3) : path;
}

FileFormat FormatCodeForPath(std::string_view path)
{
    return FormatCodeForExtension(ExtensionOf(WithoutGz(path)));
}

}  // namespace seq
