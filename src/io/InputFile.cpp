#include "io/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

namespace {
constexpr std::size_t kBlock = std::size_t(1) << 20;
}  // namespace

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

InputFile::End InputFile::fail(int err)
{
    reason_ = std::strerror(err);
    return End::Failed;
}

bool InputFile::Open(const std::string& path)
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    reason_.clear();
    // Opening a named pipe waits for a writer; without O_NONBLOCK a pipe that
    // nobody writes to would hang the window. Reads block again once open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    auto refuse = [&](int err) {
        fail(err);
        ::close(fd);
        return false;
    };
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return refuse(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return refuse(errno);
    if (S_ISDIR(st.st_mode))
        return refuse(EISDIR);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    fd_ = fd;
    regular_ = S_ISREG(st.st_mode);
    size_ = regular_ ? static_cast<std::uint64_t>(st.st_size) : 0;
    return true;
}

std::uint64_t InputFile::TextStillToCome() const
{
    if (!regular_ || !decoder_)
        return 0;
    if (!decoder_->Compressed())
        return size_ > decoder_->BytesOut() ? size_ - decoder_->BytesOut() : 0;
    const std::uint64_t in = decoder_->BytesIn();
    const std::uint64_t text = decoder_->BytesOut();
    std::uint64_t guess = text / 8;
    if (in > 0 && in < size_)
        guess += static_cast<std::uint64_t>(static_cast<double>(size_ - in) * static_cast<double>(text) /
                                            static_cast<double>(in));
    return guess;
}

InputFile::End InputFile::Read(const Text& text, const Progress& progress, const Room& room)
{
    if (fd_ < 0)
        return fail(EBADF);
    bool stopped = false;
    InputDecoder decoder([&](const char* data, std::size_t size) {
        if (!text(data, size)) {
            stopped = true;
            return false;
        }
        return true;
    });
    struct Watch {
        const InputDecoder*& decoder;
        bool& compressed;
        ~Watch()
        {
            compressed = decoder->Compressed();
            decoder = nullptr;
        }
    } watch{decoder_, compressed_};
    decoder_ = &decoder;

    auto badText = [&]() {
        if (stopped)
            return End::Stopped;
        reason_ = decoder.Reason();
        return End::Failed;
    };
    // The caller's room takes the file's bytes only once they have shown
    // plain text: compressed bytes read there would be overwritten by the
    // text inflated from them.
    std::vector<char> block;
    std::uint64_t done = 0;
    if (progress && !progress(0, size_))
        return End::Cancelled;
    for (;;) {
        std::size_t size = kBlock;
        char* into = nullptr;
        if (room && decoder.Plain()) {
            into = room(size);
        } else {
            if (block.empty())
                block.resize(kBlock);
            into = block.data();
        }
        const ssize_t n = ::read(fd_, into, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (n == 0)
            break;
        if (!decoder.Feed(into, static_cast<std::size_t>(n)))
            return badText();
        // Progress counts the file's own bytes, compressed or not.
        done += static_cast<std::uint64_t>(n);
        if (progress && !progress(done, std::max(size_, done)))
            return End::Cancelled;
    }
    if (!decoder.Finish())
        return badText();
    return End::Done;
}

}  // namespace io
