#include "io/Gzip.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include <zlib.h>

namespace io {

const char* const kNotCompleteGzip = "not a complete gzip file";

namespace {
// zlib counts in unsigned int; larger blocks go in pieces.
constexpr std::size_t kMaxPiece = std::size_t(1) << 30;
// windowBits for zlib: the largest window, with a gzip header and trailer.
constexpr int kGzipWindow = 15 + 16;
}  // namespace

bool HasGzipSignature(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

struct InputDecoder::Zlib {
    z_stream stream{};
    bool open = false;
    std::vector<char> out;
    ~Zlib()
    {
        if (open)
            inflateEnd(&stream);
    }
};

InputDecoder::InputDecoder(Sink out, std::size_t outBlock)
    : sink_(std::move(out)), outBlock_(std::clamp<std::size_t>(outBlock, 1, kMaxPiece))
{
}

InputDecoder::~InputDecoder() = default;

bool InputDecoder::fail(const char* reason)
{
    reason_ = reason;
    stopped_ = true;
    return false;
}

bool InputDecoder::give(const char* data, std::size_t size)
{
    if (size == 0)
        return true;
    out_ += size;
    if (!sink_(data, size)) {
        stopped_ = true;
        return false;
    }
    return true;
}

bool InputDecoder::Feed(const char* data, std::size_t size)
{
    if (stopped_)
        return false;
    if (size == 0)
        return true;
    in_ += size;
    switch (mode_) {
    case Mode::Undecided:
        return start(data, size);
    case Mode::Plain:
        return give(data, size);
    case Mode::Gzip:
        return inflate(data, size);
    }
    return false;
}

// Decides from the first two bytes, which may come in two blocks.
bool InputDecoder::start(const char* data, std::size_t size)
{
    if (!haveFirst_ && size == 1) {
        first_ = *data;
        haveFirst_ = true;
        return true;
    }
    char head[2];
    if (haveFirst_) {
        head[0] = first_;
        head[1] = data[0];
    } else {
        head[0] = data[0];
        head[1] = data[1];
    }
    if (!HasGzipSignature(std::string_view(head, 2))) {
        mode_ = Mode::Plain;
        if (haveFirst_ && !give(&first_, 1))
            return false;
        return give(data, size);
    }
    mode_ = Mode::Gzip;
    try {
        z_ = std::make_unique<Zlib>();
        z_->out.resize(outBlock_);
    } catch (const std::bad_alloc&) {
        return fail(std::strerror(ENOMEM));
    }
    const int rc = inflateInit2(&z_->stream, kGzipWindow);
    if (rc != Z_OK)
        return fail(rc == Z_MEM_ERROR ? std::strerror(ENOMEM) : kNotCompleteGzip);
    z_->open = true;
    if (haveFirst_ && !inflate(&first_, 1))
        return false;
    return inflate(data, size);
}

bool InputDecoder::inflate(const char* data, std::size_t size)
{
    z_stream& z = z_->stream;
    while (size > 0) {
        const std::size_t piece = std::min(size, kMaxPiece);
        // zlib does not write through next_in; the cast only meets its type.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = static_cast<uInt>(piece);
        data += piece;
        size -= piece;
        for (;;) {
            if (memberEnded_) {
                if (z.avail_in == 0)
                    break;
                // Another member follows the one that ended.
                if (inflateReset(&z) != Z_OK)
                    return fail(kNotCompleteGzip);
                memberEnded_ = false;
            }
            z.next_out = reinterpret_cast<Bytef*>(z_->out.data());
            z.avail_out = static_cast<uInt>(z_->out.size());
            const int rc = ::inflate(&z, Z_NO_FLUSH);
            const std::size_t produced = z_->out.size() - z.avail_out;
            switch (rc) {
            case Z_OK:
            case Z_BUF_ERROR:  // no progress possible without more input
                break;
            case Z_STREAM_END:
                memberEnded_ = true;
                break;
            case Z_MEM_ERROR:
                return fail(std::strerror(ENOMEM));
            default:  // Z_DATA_ERROR (a bad header, block or check), Z_NEED_DICT
                return fail(kNotCompleteGzip);
            }
            if (!give(z_->out.data(), produced))
                return false;
            // A full output block may leave more text inside zlib: go on
            // until it has room to spare.
            if (!memberEnded_ && z.avail_out != 0) {
                if (z.avail_in == 0)
                    break;
                if (produced == 0 && rc == Z_BUF_ERROR)
                    return fail(kNotCompleteGzip);
            }
        }
    }
    return true;
}

bool InputDecoder::Finish()
{
    if (stopped_)
        return false;
    if (mode_ == Mode::Undecided) {
        mode_ = Mode::Plain;
        if (haveFirst_)
            return give(&first_, 1);
        return true;
    }
    if (mode_ == Mode::Gzip && !memberEnded_)
        return fail(kNotCompleteGzip);
    return true;
}

struct GzipWriter::Zlib {
    z_stream stream{};
    bool open = false;
    std::vector<char> out;
    ~Zlib()
    {
        if (open)
            deflateEnd(&stream);
    }
};

GzipWriter::GzipWriter(Sink out, int level) : sink_(std::move(out))
{
    try {
        z_ = std::make_unique<Zlib>();
        z_->out.resize(std::size_t(1) << 18);
    } catch (const std::bad_alloc&) {
        failed_ = true;
        reason_ = std::strerror(ENOMEM);
        return;
    }
    const int rc = deflateInit2(&z_->stream, level, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) {
        failed_ = true;
        reason_ = rc == Z_MEM_ERROR ? std::strerror(ENOMEM) : "the compressor cannot start";
        return;
    }
    z_->open = true;
}

GzipWriter::~GzipWriter() = default;

bool GzipWriter::deflate(std::string_view bytes, int flush)
{
    z_stream& z = z_->stream;
    do {
        const std::size_t piece = std::min(bytes.size(), kMaxPiece);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        z.avail_in = static_cast<uInt>(piece);
        bytes.remove_prefix(piece);
        const int pieceFlush = bytes.empty() ? flush : Z_NO_FLUSH;
        for (;;) {
            z.next_out = reinterpret_cast<Bytef*>(z_->out.data());
            z.avail_out = static_cast<uInt>(z_->out.size());
            const int rc = ::deflate(&z, pieceFlush);
            if (rc == Z_STREAM_ERROR) {
                failed_ = true;
                reason_ = "the compressor failed";
                return false;
            }
            const std::size_t produced = z_->out.size() - z.avail_out;
            if (rc == Z_BUF_ERROR && produced == 0) {
                // Nothing more to do for this piece; at the end that is a fault.
                if (pieceFlush != Z_FINISH)
                    break;
                failed_ = true;
                reason_ = "the compressor failed";
                return false;
            }
            if (produced > 0 && !sink_(std::string_view(z_->out.data(), produced))) {
                failed_ = true;
                return false;
            }
            if (rc == Z_STREAM_END)
                break;
            // Done with this piece once zlib has room left over and wants no more.
            if (z.avail_out > 0 && z.avail_in == 0 && pieceFlush != Z_FINISH)
                break;
        }
    } while (!bytes.empty());
    return true;
}

bool GzipWriter::Write(std::string_view bytes)
{
    if (failed_ || finished_)
        return false;
    if (bytes.empty())
        return true;
    return deflate(bytes, Z_NO_FLUSH);
}

bool GzipWriter::Finish()
{
    if (failed_ || finished_)
        return false;
    finished_ = true;
    return deflate({}, Z_FINISH);
}

}  // namespace io
