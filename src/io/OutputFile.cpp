#include "io/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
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

constexpr const char* kTempPrefix = ".vantrel-";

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

bool OutputFile::Open(const std::string& path, Sync sync)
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

    replacing_ = exists;
    sync_ = sync;
    const std::string folder = folderOf(target_);
    if (!openUnnamedTemp(folder) && !failed_ && !openNamedTemp(folder))
        return false;
    if (failed_)
        return false;
    ownsFd_ = true;
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd_, mode) != 0)
        return fail(errno);
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        // Keep the owner where we may; a file we cannot give back is still saved.
        [[maybe_unused]] int ignored = ::fchown(fd_, st.st_uid, st.st_gid);
    }
    return true;
}

bool OutputFile::openUnnamedTemp(const std::string& folder)
{
#ifdef O_TMPFILE
    // The file is named later through /proc/self/fd; without /proc it could
    // not be, so a named file serves from the start.
    if (::access("/proc/self/fd", X_OK) != 0)
        return false;
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
        temp_ = folder;
        unnamed_ = true;
        return true;
    }
    // A file system without unnamed files (or an older kernel) says so in
    // one of these; anything else is a real failure of the folder.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        fail(errno);
#else
    (void)folder;
#endif
    return false;
}

bool OutputFile::openNamedTemp(const std::string& folder)
{
    std::string pattern = folder + "/" + kTempPrefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        return fail(errno);
    temp_.assign(name.data());
    unnamed_ = false;
    return true;
}

bool OutputFile::giveName()
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    auto link = [&](const std::string& name) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    };
    const std::string folder = temp_;
    unnamed_ = false;
    temp_.clear();
    // A new file gets its name at once: linkat never replaces, so a file
    // made meanwhile under that name is not lost but replaced as any other.
    if (!replacing_) {
        if (link(target_)) {
            linkedTarget_ = true;
            return true;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    // An existing file is replaced by a rename, which needs a name to move.
    static thread_local std::uint64_t salt = static_cast<std::uint64_t>(::getpid()) << 20;
    for (int tries = 0; tries < 100; ++tries) {
        std::uint64_t n = (++salt) * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<std::uintptr_t>(&self);
        std::string name = folder + "/" + kTempPrefix;
        for (int i = 0; i < 6; ++i, n /= 36)
            name.push_back("abcdefghijklmnopqrstuvwxyz0123456789"[n % 36]);
        if (link(name)) {
            temp_ = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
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
        // moves over, or a crash could leave neither version. A save from
        // the windows syncs a new file too.
        if ((replacing_ || sync_ == Sync::Always) && ::fdatasync(fd_) != 0)
            return fail(errno);
        if (unnamed_ && !giveName())
            return false;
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
            if (linkedTarget_) {
                ::unlink(target_.c_str());  // it was new: nothing older is lost
                linkedTarget_ = false;
            }
            reason_ = std::strerror(err);
            failed_ = true;
            return false;
        }
    }
    fd_ = -1;
    linkedTarget_ = false;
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
    linkedTarget_ = false;
    // An unnamed file goes with its descriptor.
    if (!temp_.empty() && !unnamed_)
        ::unlink(temp_.c_str());
    temp_.clear();
    unnamed_ = false;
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
