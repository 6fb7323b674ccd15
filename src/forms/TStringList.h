// An ordered list of byte strings with the form library's index and file rules.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// The error an out-of-range index raises; its text is what the standard
// exception display shows.
class EStringListError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class TStringList {
public:
    TStringList() = default;
    explicit TStringList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    int Add(std::string_view line);
    void AddStrings(const TStringList& other);
    void Clear() { lines_.clear(); }
    std::size_t Count() const { return lines_.size(); }

    // 0-based; an index out of range raises EStringListError.
    const std::string& operator[](long long index) const;
    std::string& operator[](long long index);

    // Lines of a text: CR, LF and CR LF end a line, a final line break adds
    // no empty line, a zero byte ends the text.
    void SetText(std::string_view bytes);
    // Raises std::runtime_error (with the system's reason) when the file
    // cannot be opened or read.
    void LoadFromFile(const std::string& path);
    // Every line followed by CR LF.
    std::string Text() const;
    // Raises std::runtime_error when the file cannot be written.
    void SaveToFile(const std::string& path) const;

    std::vector<std::string>& Lines() { return lines_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

}  // namespace forms
