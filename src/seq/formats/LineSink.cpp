#include "seq/formats/LineSink.h"

#include <algorithm>
#include <cstring>

namespace seq {

namespace {
constexpr std::size_t kFlushSlack = 64 * 1024;
constexpr std::size_t kFlushReserveAtMost = std::size_t(64) << 20;
}  // namespace

void FileTextSink::Line(std::string_view text)
{
    // A flushed buffer gets its room once: growing it by doubling past the
    // flush size would hold the old and the new copy at the same moment.
    if (flush_ && flushAt_ <= kFlushReserveAtMost && buffer_.capacity() < flushAt_ + kFlushSlack)
        buffer_.reserve(flushAt_ + kFlushSlack);
    buffer_.append(text);
    buffer_.append(lineEnd_);
    if (flush_ && buffer_.size() >= flushAt_)
        Flush();
}

void LineSink::LetterLines(std::string_view letters, std::size_t width)
{
    for (std::size_t pos = 0; pos < letters.size(); pos += width) {
        const std::string_view part = letters.substr(pos, width);
        LettersDone(pos + part.size());
        Line(part);
    }
}

void FileTextSink::LetterLines(std::string_view letters, std::size_t width)
{
    if (flush_ || width == 0 || letters.empty()) {
        LineSink::LetterLines(letters, width);
        return;
    }
    const std::size_t lines = (letters.size() + width - 1) / width;
    const std::size_t at = buffer_.size();
    buffer_.resize(at + letters.size() + lines * lineEnd_.size());
    char* d = &buffer_[at];
    const char* s = letters.data();
    for (std::size_t left = letters.size(); left > 0;) {
        const std::size_t n = std::min(left, width);
        std::memcpy(d, s, n);
        d += n;
        s += n;
        left -= n;
        std::memcpy(d, lineEnd_.data(), lineEnd_.size());
        d += lineEnd_.size();
    }
    LettersDone(letters.size());
}

void FileTextSink::Flush()
{
    if (flush_ && !buffer_.empty()) {
        flush_(buffer_);
        buffer_.clear();
    }
}

void AppendGroupByTen(std::string& out, std::string_view text)
{
    // The blanks go in one at a time while the text grows: blank i stands
    // before the character at position 11 * i when there is one, else at the
    // end, for as long as length / 10 >= i.
    std::size_t length = text.size();
    std::size_t inner = 0;
    std::size_t trailing = 0;
    for (std::size_t i = 1; length / 10 >= i; ++i, ++length) {
        if (length >= 11 * i)
            ++inner;
        else
            ++trailing;
    }
    out.reserve(out.size() + text.size() + inner + trailing);
    for (std::size_t g = 0; g < inner; ++g) {
        out.append(text.substr(g * 10, 10));
        out.push_back(' ');
    }
    out.append(text.substr(inner * 10));
    out.append(trailing, ' ');
}

std::string GroupByTen(std::string_view text)
{
    std::string out;
    AppendGroupByTen(out, text);
    return out;
}

}  // namespace seq
