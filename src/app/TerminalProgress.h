// A progress line on a terminal for --convert.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace cli {

// Draws "Reading NAME: 12.3 MB of 40.0 MB" on one line of the terminal at
// `fd`, rewritten in place: only once the work has lasted a second, then at
// most four times a second, and erased by End (before any message is
// printed). Used from one thread at a time.
class TerminalProgress {
public:
    // Milliseconds since some fixed moment.
    using Clock = std::function<std::uint64_t()>;

    // Draws nothing unless `fd` is a terminal (or `always` is set).
    explicit TerminalProgress(int fd, Clock clock = {}, bool always = false);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Always returns true: the command line has no cancel but Ctrl+C.
    bool Step(const std::string& what, std::uint64_t done, std::uint64_t total);
    // Erases the line, if one was drawn.
    void End();

    static std::string BytesText(std::uint64_t bytes);

private:
    void write(const std::string& text);

    int fd_;
    bool active_;
    Clock clock_;
    std::uint64_t start_;
    std::uint64_t lastDrawn_ = 0;
    bool drawn_ = false;
    std::size_t width_ = 0;     // of the line on the terminal
    std::size_t columns_ = 80;  // of the terminal
};

}  // namespace cli
