// A file read for its text: opened, read in large blocks and, when it is
// gzip, inflated on the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "io/Gzip.h"

namespace io {

// Opens a file (a named pipe without waiting for a writer; a folder is
// refused), reads it block by block and hands on its text: the bytes as they
// are, or inflated when the file begins with the gzip signature. It knows the
// file's size and how far the reading has come, and gives an estimate of the
// text still to come, so a reader can make its room once.
class InputFile {
public:
    // Takes each block of text; returns false to stop the reading.
    using Text = InputDecoder::Sink;
    // Hears of the file's own bytes read and its size (0 when not known):
    // once before the first block and after each; returns false to stop.
    using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

    enum class End {
        Done,       // the whole text was handed on
        Failed,     // the file could not be read or its compressed data is bad (Reason says why)
        Stopped,    // `text` returned false
        Cancelled,  // the progress hook returned false
    };

    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False (Reason says why) when the file cannot be opened for reading.
    bool Open(const std::string& path);

    // Where the next block of the file is read, and how large it may be
    // (given the size wanted, returns the room; the size may be cut).
    using Room = std::function<char*(std::size_t& size)>;

    // Reads the open file to its end, handing its text to `text`. With
    // `room`, a plain file is read into the caller's memory once its first
    // block has shown it plain: its text is then handed on where it was
    // read, so a caller that keeps it needs no copy. (The first block, and
    // every block of a compressed file, is read aside.)
    End Read(const Text& text, const Progress& progress = {}, const Room& room = {});

    // The file's size in bytes; 0 for a pipe, a device or anything else
    // whose size is not known beforehand.
    std::uint64_t Size() const { return size_; }
    // True for a regular file, whose size is known before it is read.
    bool SizeKnown() const { return regular_; }
    // True once the file has shown the gzip signature.
    bool Compressed() const { return decoder_ ? decoder_->Compressed() : compressed_; }
    // The text still to come after the blocks handed on so far: for a plain
    // file the rest of it; for a compressed one a guess from how well it has
    // compressed so far, with an eighth of the text given on top, so that a
    // guess too small still lets a big entry grow in large steps. 0 when the
    // size is not known.
    std::uint64_t TextStillToCome() const;
    // Why opening or reading failed.
    const std::string& Reason() const { return reason_; }

private:
    End fail(int err);

    int fd_ = -1;
    bool regular_ = false;
    std::uint64_t size_ = 0;
    std::string reason_;
    bool compressed_ = false;                // what the last Read found
    const InputDecoder* decoder_ = nullptr;  // while Read runs
};

}  // namespace io
