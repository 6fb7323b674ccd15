// Writing a file so that a failed save never destroys the previous one.
#pragma once

#include <string>
#include <string_view>

namespace io {

// A regular file (or a name that does not exist yet) is written to a
// temporary file in the same folder, which replaces it only once every byte
// is written; an existing file keeps its permissions. A symbolic link stays a
// link: the file it points to is the one replaced. An existing target that is
// no regular file (a device such as /dev/null, a pipe) is written directly
// and never renamed over. On failure the old file stays as it was and no
// temporary file is left behind.
//
// The temporary file has no name while it is written (O_TMPFILE): it gets
// one only once complete, so a process killed in the middle leaves nothing
// behind. Where the file system has no unnamed files, a hidden named one
// (".vantrel-XXXXXX") serves instead, which a kill can leave.
class OutputFile {
public:
    // When the new bytes are forced onto the disk before the name moves:
    // Always (a save from the windows), or only when an existing file is
    // replaced (a conversion into a new file: its inputs still hold every
    // letter, so a crash loses nothing that cannot be made again).
    enum class Sync { Always, WhenReplacing };

    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // a file opened and not committed is abandoned

    bool Open(const std::string& path, Sync sync = Sync::Always);
    // Writes to an already open descriptor (standard output); never closes it.
    void OpenDescriptor(int fd);
    bool Write(std::string_view bytes);
    bool Commit();
    void Abandon();

    // True when the bytes go straight to the target (a device, a pipe,
    // standard output), so that nothing written can be taken back.
    bool WritesInPlace() const { return temp_.empty(); }

    // Why the last operation failed (the system's message).
    const std::string& Reason() const { return reason_; }

private:
    bool fail(int err);
    bool openUnnamedTemp(const std::string& folder);
    bool openNamedTemp(const std::string& folder);
    bool giveName();

    int fd_ = -1;
    bool ownsFd_ = false;
    bool failed_ = false;
    std::string target_;   // the file that gets the bytes (a link resolved)
    std::string temp_;     // empty when writing directly; the folder for an unnamed file
    bool unnamed_ = false; // temp_ is the folder of an O_TMPFILE file
    bool replacing_ = false;
    bool linkedTarget_ = false;  // a new file already has the target's name
    Sync sync_ = Sync::Always;
    std::string reason_;
};

// Writes `bytes` to `path` as above. Returns false with `reason` set on failure.
bool SaveBytes(const std::string& path, std::string_view bytes, std::string* reason = nullptr);

}  // namespace io
