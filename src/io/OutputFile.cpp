#include "io/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

namespace {
std::string folderOf(const std::string& path)
{
    const std::size_t cut = path.rfind('/');
    if (cut == std::string::npos)
        return ".";
    if (cut == 0)
        return "/";
    return path.substr(0, cut);
}

// Follows symbolic links from `path` to the name that is not a link (which may
// not exist yet). Returns false when the chain is too long or unreadable.
bool resolveLinks(std::string path, std::string& out, int& err)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            out = path;
            return true;
        }
        std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
        if (n < 0) {
            err = errno;
            return false;
        }
        std::string target(buf.data(), static_cast<std::size_t>(n));
        if (target.empty() || target[0] != '/')
            target = folderOf(path) + "/" + target;
        path = target;
    }
    err = ELOOP;
    return false;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
}  // namespace

OutputFile::~OutputFile()
{
    Abandon();
}

bool OutputFile::fail(int err)
{
    reason_ = std::strerror(err);
    failed_ = true;
    Abandon();
    return false;
}

bool OutputFile::Open(const std::string& path)
{
    Abandon();
    failed_ = false;
    reason_.clear();
    if (path.empty())
        return fail(ENOENT);
    int err = 0;
    if (!resolveLinks(path, target_, err))
        return fail(err);

    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device, a pipe or a folder: write in place (a folder fails here).
        fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0)
            return fail(errno);
        ownsFd_ = true;
        return true;
    }
    if (exists && ::access(target_.c_str(), W_OK) != 0)
        return fail(errno);

    std::string pattern = folderOf(target_) + "/.vantrel-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        return fail(errno);
    ownsFd_ = true;
    temp_.assign(name.data());
    replacing_ = exists;
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd_, mode) != 0)
        return fail(errno);
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        // Keep the owner where we may; a file we cannot give back is still saved.
        [[maybe_unused]] int ignored = ::fchown(fd_, st.st_uid, st.st_gid);
    }
    return true;
}

void OutputFile::OpenDescriptor(int fd)
{
    Abandon();
    failed_ = false;
    reason_.clear();
    fd_ = fd;
    ownsFd_ = false;
}

bool OutputFile::Write(std::string_view bytes)
{
    if (fd_ < 0)
        return failed_ ? false : fail(EBADF);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool OutputFile::Commit()
{
    if (fd_ < 0)
        return failed_ ? false : fail(EBADF);
    if (!temp_.empty()) {
        // Replacing a file: its new bytes must be on the disk before its name
        // moves over, or a crash could leave neither version.
        if (replacing_ && ::fdatasync(fd_) != 0)
            return fail(errno);
    }
    if (ownsFd_) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            const int err = errno;
            if (!temp_.empty()) {
                ::unlink(temp_.c_str());
                temp_.clear();
            }
            reason_ = std::strerror(err);
            failed_ = true;
            return false;
        }
    }
    fd_ = -1;
    if (!temp_.empty()) {
        if (::rename(temp_.c_str(), target_.c_str()) != 0) {
            const int err = errno;
            ::unlink(temp_.c_str());
            temp_.clear();
            reason_ = std::strerror(err);
            failed_ = true;
            return false;
        }
        temp_.clear();
    }
    return true;
}

void OutputFile::Abandon()
{
    if (fd_ >= 0 && ownsFd_)
        ::close(fd_);
    fd_ = -1;
    ownsFd_ = false;
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool SaveBytes(const std::string& path, std::string_view bytes, std::string* reason)
{
    OutputFile file;
    const bool ok = file.Open(path) && file.Write(bytes) && file.Commit();
    if (!ok && reason)
        *reason = file.Reason();
    return ok;
}

}  // namespace io
