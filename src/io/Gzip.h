// Gzip streams in and out, a block at a time, over zlib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace io {

// How a file is written: as it is, or compressed with gzip.
enum class Compression { None, Gzip };

// The reason given for compressed input that is cut short or damaged.
extern const char* const kNotCompleteGzip;

// True when `bytes` begin with the gzip signature (1f 8b).
bool HasGzipSignature(std::string_view bytes);

// Turns the bytes of a file, as they are read, into its text. A file whose
// first two bytes are the gzip signature is inflated, whatever its name: any
// number of members one after the other (as `cat a.gz b.gz` and block-wise
// compressors write them), each with its check of length and CRC. Any other
// file passes through as it is. Blocks in, blocks out: nothing here holds
// more than one block of either.
class InputDecoder {
public:
    // Takes each block of text; returns false to stop the decoding.
    using Sink = std::function<bool(const char* data, std::size_t size)>;

    explicit InputDecoder(Sink out, std::size_t outBlock = std::size_t(1) << 20);
    ~InputDecoder();
    InputDecoder(const InputDecoder&) = delete;
    InputDecoder& operator=(const InputDecoder&) = delete;

    // False once the input is known to be damaged (Reason says why) or the
    // sink has stopped; later blocks are then ignored.
    bool Feed(const char* data, std::size_t size);
    // Ends the input: false when it is damaged or ends inside a member.
    bool Finish();

    bool Compressed() const { return mode_ == Mode::Gzip; }
    // True once the first bytes have shown plain text, handed on as it is.
    bool Plain() const { return mode_ == Mode::Plain; }
    // Compressed bytes taken and text bytes given so far.
    std::uint64_t BytesIn() const { return in_; }
    std::uint64_t BytesOut() const { return out_; }
    // Why the input is bad; empty when it is good or the sink stopped.
    const std::string& Reason() const { return reason_; }

private:
    enum class Mode { Undecided, Plain, Gzip };
    struct Zlib;

    bool start(const char* data, std::size_t size);
    bool inflate(const char* data, std::size_t size);
    bool give(const char* data, std::size_t size);
    bool fail(const char* reason);

    Sink sink_;
    std::size_t outBlock_;
    Mode mode_ = Mode::Undecided;
    char first_ = 0;        // a lone first byte, until the second shows
    bool haveFirst_ = false;
    bool memberEnded_ = false;  // the last member read is complete
    bool stopped_ = false;
    std::uint64_t in_ = 0;
    std::uint64_t out_ = 0;
    std::string reason_;
    std::unique_ptr<Zlib> z_;
};

// Compresses what is written into one gzip member and hands the compressed
// bytes on in blocks, for a file that should be readable by any gzip tool.
class GzipWriter {
public:
    // Takes each block of compressed bytes; returns false when it cannot.
    using Sink = std::function<bool(std::string_view bytes)>;

    explicit GzipWriter(Sink out, int level = -1);
    ~GzipWriter();
    GzipWriter(const GzipWriter&) = delete;
    GzipWriter& operator=(const GzipWriter&) = delete;

    bool Write(std::string_view bytes);
    // Writes the member's end (its CRC and length). Nothing may follow.
    bool Finish();
    // Why compressing failed, when zlib did (the sink reports its own).
    const std::string& Reason() const { return reason_; }

private:
    struct Zlib;
    bool deflate(std::string_view bytes, int flush);

    Sink sink_;
    bool failed_ = false;
    bool finished_ = false;
    std::string reason_;
    std::unique_ptr<Zlib> z_;
};

}  // namespace io
