/*
 * Draws a progress line on a terminal descriptor and rewrites it in place with a carriage return.
 * The constructor decides once whether to draw and reads the terminal width. Step throttles by the
 * injected clock, trims the label so the line never wraps, and pads over any longer earlier line.
 * End blanks the widest line drawn and returns the cursor to the line's start, and the destructor
 * calls End, so a drawn line is erased when the object goes away.
 */
#include "TerminalProgress.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cli {

namespace {
constexpr std::uint64_t kFirstAfterMs = 1000;
constexpr std::uint64_t kEveryMs = 250;

std::uint64_t steadyMs()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

TerminalProgress::TerminalProgress(int fd, Clock clock, bool always)
    : fd_(fd), active_(always || ::isatty(fd) == 1), clock_(clock ? std::move(clock) : Clock(steadyMs)), start_(clock_())
{
    struct winsize size {};
    // A failed query or a width under 40 columns keeps the default of 80.
    if (active_ && ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col >= 40)
        columns_ = size.ws_col;
}

TerminalProgress::~TerminalProgress()
{
    End();
}

std::string TerminalProgress::BytesText(std::uint64_t bytes)
{
    static const char* const kUnits[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < 1000)
        return std::to_string(bytes) + " bytes";
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // Divides by 1000 until the value drops below 1000 or the last unit is reached. For example,
    // 12,345,678 bytes gives "12.3 MB".
    while (value >= 1000 && unit + 1 < sizeof kUnits / sizeof kUnits[0]) {
        value /= 1000;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    return text;
}

void TerminalProgress::write(const std::string& text)
{
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        // An interrupted write is retried, and a partial write continues from where it stopped.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // a terminal that has gone away gets no more lines
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

bool TerminalProgress::Step(const std::string& what, std::uint64_t done, std::uint64_t total)
{
    if (!active_)
        return true;
    const std::uint64_t now = clock_();
    // Nothing is drawn in the first second of work, and after that at most once every 250 ms.
    if (now - start_ < kFirstAfterMs || (drawn_ && now - lastDrawn_ < kEveryMs))
        return true;
    std::string count = ": " + BytesText(done);
    if (total > 0)
        count += " of " + BytesText(total);
    // The line must not wrap, or the next one could not be drawn over it.
    std::string line = what;
    // Keeps the tail of the label behind "..." and leaves one column spare. With 80 columns and a
    // 20-character count, 56 label characters remain, for 79 in all.
    if (line.size() + count.size() >= columns_)
        line = "..." + line.substr(line.size() - std::min(line.size(), columns_ - 1 - count.size() - 3));
    line += count;
    const std::size_t width = line.size();
    if (width < width_)
        line.append(width_ - width, ' ');  // covers what a longer line left
    write("\r" + line);
    width_ = width > width_ ? width : width_;
    drawn_ = true;
    lastDrawn_ = now;
    return true;
}

void TerminalProgress::End()
{
    if (!drawn_)
        return;
    // Spaces as wide as the widest line cover everything drawn before the cursor returns to the
    // line's start.
    write("\r" + std::string(width_, ' ') + "\r");
    drawn_ = false;
    width_ = 0;
}

}  // namespace cli
