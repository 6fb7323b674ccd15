// Small compressed fixtures, made by the tests themselves with zlib: whole
// gzip members, members in the block-wise layout (with the "BC" extra field
// that gives each member's size), and gunzip to check what was written.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <zlib.h>

namespace gzfix {

// One gzip member holding `text`.
inline std::string Member(std::string_view text, int level = Z_DEFAULT_COMPRESSION)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

inline void PutLe(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// One member as block-wise compressors write it: the header carries the
// extra field "BC" with the member's size less one.
inline std::string BlockMember(std::string_view text)
{
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string data(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(data.data());
    z.avail_out = static_cast<uInt>(data.size());
    deflate(&z, Z_FINISH);
    data.resize(z.total_out);
    deflateEnd(&z);

    std::string out("\x1f\x8b\x08\x04\0\0\0\0\0\xff", 10);
    PutLe(out, 6, 2);  // extra length
    out += "BC";
    PutLe(out, 2, 2);
    PutLe(out, static_cast<std::uint32_t>(18 + data.size() + 8 - 1), 2);
    out += data;
    PutLe(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()),
                                                static_cast<uInt>(text.size()))), 4);
    PutLe(out, static_cast<std::uint32_t>(text.size()), 4);
    return out;
}

// `text` in block-wise members of `block` bytes each, ended by the empty
// member such files end with.
inline std::string BlockFile(std::string_view text, std::size_t block)
{
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += block)
        out += BlockMember(text.substr(at, block));
    return out + BlockMember({});
}

// What a gzip file of any number of members holds; throws when it is no
// complete gzip file.
inline std::string Gunzip(std::string_view bytes)
{
    std::string text;
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        throw std::runtime_error("inflateInit2");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    char buf[65536];
    int rc = Z_OK;
    while (z.avail_in > 0 || rc != Z_STREAM_END) {
        if (rc == Z_STREAM_END)
            inflateReset(&z);
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        text.append(buf, sizeof buf - z.avail_out);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw std::runtime_error("not a complete gzip file");
        }
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            throw std::runtime_error("cut short");
        }
    }
    inflateEnd(&z);
    return text;
}

}  // namespace gzfix
