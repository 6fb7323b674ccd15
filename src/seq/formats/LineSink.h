// Where the layouts' writers put their lines, and the grouping by ten that
// the EMBL-style letters share with the edit window.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace seq {

// Where the writers put their lines: one call per line, without a line end.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void Line(std::string_view text) = 0;
    // The lines of `letters`, `width` to a line (the last may be shorter),
    // as that many Line calls would hand them over, each telling
    // LettersDone.
    virtual void LetterLines(std::string_view letters, std::size_t width);
    // Where the writers build a line before handing it over; it keeps its
    // room from entry to entry.
    std::string& Scratch() { return scratch_; }

    // How many of the entry's letters the lines so far have carried: each
    // layout's letter lines tell it as they go, so that a save can say how
    // far it has come in a long entry.
    void LettersDone(std::size_t letters) { lettersDone_ = letters; }
    std::size_t LettersDone() const { return lettersDone_; }

private:
    std::string scratch_;
    std::size_t lettersDone_ = 0;
};

// Collects the lines as strings.
class LineListSink : public LineSink {
public:
    void Line(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// Renders the lines straight into bytes, `lineEnd` after each line (CR LF,
// as files are saved, unless told otherwise). With a flush function, the
// buffer is handed over whenever it passes `flushAt` bytes, so a large save
// needs no copy of the whole file in memory.
class FileTextSink : public LineSink {
public:
    static constexpr std::string_view kCrLf = "\r\n";

    explicit FileTextSink(std::string_view lineEnd = kCrLf) : lineEnd_(lineEnd) {}
    FileTextSink(std::function<void(std::string_view)> flush, std::size_t flushAt, std::string_view lineEnd = kCrLf)
        : flush_(std::move(flush)), flushAt_(flushAt), lineEnd_(lineEnd)
    {
    }
    void Line(std::string_view text) override;
    // Without a flush function, the lines go into the buffer in one piece.
    void LetterLines(std::string_view letters, std::size_t width) override;
    // Hands over what is still buffered (with a flush function).
    void Flush();
    std::string& Buffer() { return buffer_; }

private:
    std::string buffer_;
    std::function<void(std::string_view)> flush_;
    std::size_t flushAt_ = 0;
    std::string_view lineEnd_;
};

// Inserts blanks after each group of ten letters: a text of n letters
// (n >= 1) gets floor((n - 1) / 9) blanks, one after each complete group and
// the rest at the end. Fewer than ten letters come back unchanged.
std::string GroupByTen(std::string_view text);
void AppendGroupByTen(std::string& out, std::string_view text);

}  // namespace seq
