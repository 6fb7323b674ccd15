#include "forms/TStringList.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "io/OutputFile.h"

namespace forms {

int TStringList::Add(std::string_view line)
{
    lines_.emplace_back(line);
    return static_cast<int>(lines_.size() - 1);
}

void TStringList::AddStrings(const TStringList& other)
{
    lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
}

const std::string& TStringList::operator[](long long index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= lines_.size())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    return lines_[static_cast<std::size_t>(index)];
}

std::string& TStringList::operator[](long long index)
{
    return const_cast<std::string&>(static_cast<const TStringList&>(*this)[index]);
}

void TStringList::SetText(std::string_view bytes)
{
    lines_.clear();
    const std::size_t zero = bytes.find('\0');
    if (zero != std::string_view::npos)
        bytes = bytes.substr(0, zero);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t eol = bytes.find_first_of("\r\n", start);
        if (eol == std::string_view::npos) {
            lines_.emplace_back(bytes.substr(start));
            break;
        }
        lines_.emplace_back(bytes.substr(start, eol - start));
        start = eol + 1;
        if (bytes[eol] == '\r' && start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
}

void TStringList::LoadFromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot open file \"" + path + "\". " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("Cannot read file \"" + path + "\"");
    SetText(bytes);
}

std::string TStringList::Text() const
{
    std::size_t size = 0;
    for (const auto& l : lines_)
        size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& l : lines_) {
        out.append(l);
        out.append("\r\n");
    }
    return out;
}

void TStringList::SaveToFile(const std::string& path) const
{
    std::string reason;
    if (!io::SaveBytes(path, Text(), &reason))
        throw std::runtime_error("Cannot create file \"" + path + "\". " + reason);
}

}  // namespace forms
