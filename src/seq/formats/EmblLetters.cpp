#include "seq/formats/EmblLetters.h"

#include <charconv>

namespace seq {

namespace {
constexpr std::size_t kEmblLetters = 60;
constexpr std::string_view kMargin = "      ";

void appendNumber(std::string& out, std::size_t n)
{
    char digits[24];
    auto res = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, static_cast<std::size_t>(res.ptr - digits));
}
}  // namespace

void WriteEmblLetters(std::string_view letters, LineSink& out)
{
    std::string& line = out.Scratch();
    for (std::size_t pos = 0; pos < letters.size(); pos += kEmblLetters) {
        const std::string_view part = letters.substr(pos, kEmblLetters);
        line.assign(kMargin);
        AppendGroupByTen(line, part);
        line.append(kMargin);
        appendNumber(line, pos + part.size());
        out.LettersDone(pos + part.size());
        out.Line(line);
    }
}

}  // namespace seq
