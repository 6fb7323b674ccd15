// The gzip streams: what the input decoder makes of compressed and plain
// bytes fed in blocks of any size, and what the gzip writer writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GzipFixtures.h"
#include "io/Gzip.h"

namespace {

struct Decoded {
    bool ok = false;
    bool compressed = false;
    std::string text;
    std::string reason;
};

// Feeds `bytes` in blocks of `block` bytes to a decoder whose output blocks
// hold `outBlock` bytes.
Decoded Decode(const std::string& bytes, std::size_t block, std::size_t outBlock = 1 << 16)
{
    Decoded d;
    io::InputDecoder decoder(
        [&](const char* data, std::size_t size) {
            d.text.append(data, size);
            return true;
        },
        outBlock);
    bool ok = true;
    for (std::size_t at = 0; at < bytes.size() && ok; at += block)
        ok = decoder.Feed(bytes.data() + at, std::min(block, bytes.size() - at));
    d.ok = ok && decoder.Finish();
    d.compressed = decoder.Compressed();
    d.reason = decoder.Reason();
    return d;
}

const std::string kFasta = ">one\nACGTACGTAC\nGGTT\n>two\nNNNN\n";
const std::string kEmbl = "ID   e1\nXX\nSQ   Sequence 8 BP;\n     acgtacgt  8\n//\n";

std::string Cut(const std::string& bytes, std::size_t drop)
{
    return bytes.substr(0, bytes.size() - drop);
}

std::string Damaged(std::string bytes, std::size_t fromEnd)
{
    bytes[bytes.size() - fromEnd] = static_cast<char>(bytes[bytes.size() - fromEnd] ^ 0x55);
    return bytes;
}

struct DecodeCase {
    const char* label;
    std::string bytes;
    bool ok;
    bool compressed;
    std::string text;  // when ok
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

// Every block size, and output blocks small enough that one input block
// fills many: the same text, or the same failure with the reason.
TEST_P(Decoding, SameInEveryBlockSize)
{
    const DecodeCase& c = GetParam();
    for (std::size_t block : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7), std::size_t(64),
                              c.bytes.size() + 1}) {
        for (std::size_t outBlock : {std::size_t(5), std::size_t(1) << 16}) {
            const Decoded d = Decode(c.bytes, block, outBlock);
            EXPECT_EQ(d.ok, c.ok) << "block " << block << " out " << outBlock;
            EXPECT_EQ(d.compressed, c.compressed) << "block " << block;
            if (c.ok) {
                EXPECT_EQ(d.text, c.text) << "block " << block << " out " << outBlock;
                EXPECT_EQ(d.reason, "");
            } else {
                EXPECT_EQ(d.reason, io::kNotCompleteGzip) << "block " << block;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Decoding,
    ::testing::Values(
        DecodeCase{"plain", kFasta, true, false, kFasta},
        DecodeCase{"empty", "", true, false, ""},
        DecodeCase{"lone_first_signature_byte", "\x1f", true, false, "\x1f"},
        DecodeCase{"first_byte_only_of_the_signature", "\x1f\x8a rest", true, false, "\x1f\x8a rest"},
        DecodeCase{"one_member", gzfix::Member(kFasta), true, true, kFasta},
        DecodeCase{"empty_member", gzfix::Member(""), true, true, ""},
        // The line "ACGTACGTAC" is cut between the two members.
        DecodeCase{"members_cut_inside_a_line", gzfix::Member(kFasta.substr(0, 9)) + gzfix::Member(kFasta.substr(9)),
                   true, true, kFasta},
        DecodeCase{"three_members_with_levels", gzfix::Member(kEmbl, 0) + gzfix::Member(kFasta, 9) + gzfix::Member(""),
                   true, true, kEmbl + kFasta},
        DecodeCase{"block_members_with_extra_field", gzfix::BlockFile(kEmbl + kFasta, 16), true, true, kEmbl + kFasta},
        DecodeCase{"signature_only", "\x1f\x8b", false, true, ""},
        DecodeCase{"header_only", gzfix::Member(kFasta).substr(0, 10), false, true, ""},
        DecodeCase{"without_its_length", Cut(gzfix::Member(kFasta), 4), false, true, ""},
        DecodeCase{"damaged_check", Damaged(gzfix::Member(kFasta), 6), false, true, ""},
        DecodeCase{"damaged_length", Damaged(gzfix::Member(kFasta), 2), false, true, ""},
        DecodeCase{"damaged_header", Damaged(gzfix::Member(kFasta), gzfix::Member(kFasta).size() - 2), false, true, ""},
        DecodeCase{"junk_after_a_member", gzfix::Member(kFasta) + "junk", false, true, ""}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.label); });

// Every cut of a file of two members fails, but where a member ends.
TEST(Decoding, EveryCutFailsButAtTheEndOfAMember)
{
    const std::string first = gzfix::Member(kEmbl);
    const std::string both = first + gzfix::Member(kFasta);
    for (std::size_t n = 2; n <= both.size(); ++n) {
        const Decoded d = Decode(both.substr(0, n), 3);
        const bool memberEnds = n == first.size() || n == both.size();
        EXPECT_EQ(d.ok, memberEnds) << "cut after " << n << " of " << both.size();
        if (memberEnds)
            EXPECT_EQ(d.text, n == first.size() ? kEmbl : kEmbl + kFasta);
        else
            EXPECT_EQ(d.reason, io::kNotCompleteGzip) << n;
    }
}

// A sink that stops ends the decoding with no reason of the decoder's own.
TEST(Decoding, SinkStops)
{
    for (const std::string& bytes : {kFasta, gzfix::Member(kFasta)}) {
        int calls = 0;
        io::InputDecoder decoder([&](const char*, std::size_t) { return ++calls < 2; }, 4);
        bool ok = true;
        for (std::size_t at = 0; at < bytes.size() && ok; at += 8)
            ok = decoder.Feed(bytes.data() + at, std::min<std::size_t>(8, bytes.size() - at));
        EXPECT_FALSE(ok && decoder.Finish());
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(decoder.Reason(), "");
        EXPECT_FALSE(decoder.Feed("more", 4));
    }
}

// Letters of a small fixed generator: text that compresses as sequence
// files do, and that is large enough to need many blocks.
std::string Letters(std::size_t n)
{
    std::string s;
    std::uint32_t x = 7;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s.push_back(i % 61 == 60 ? '\n' : "ACGT"[(x >> 16) & 3]);
    }
    return s;
}

// What the writer writes is one gzip member that zlib reads back to the
// bytes written, however they were cut into writes.
TEST(GzipWriter, WritesOneMemberOfTheBytes)
{
    for (const std::string& text : {std::string(), kFasta, Letters(3 << 20)}) {
        for (std::size_t piece : {std::size_t(1), std::size_t(4096), std::size_t(1) << 22}) {
            if (piece == 1 && text.size() > 100000)
                continue;
            std::string out;
            std::size_t blocks = 0;
            io::GzipWriter writer([&](std::string_view bytes) {
                out.append(bytes);
                ++blocks;
                return true;
            });
            bool ok = true;
            for (std::size_t at = 0; at < text.size() && ok; at += piece)
                ok = writer.Write(std::string_view(text).substr(at, piece));
            ASSERT_TRUE(ok && writer.Finish());
            EXPECT_FALSE(writer.Write("late"));
            ASSERT_TRUE(io::HasGzipSignature(out));
            EXPECT_EQ(gzfix::Gunzip(out), text) << text.size() << " in pieces of " << piece;
            // One member: the decoder, member by member, agrees.
            const Decoded d = Decode(out, 1 << 16);
            EXPECT_TRUE(d.ok);
            EXPECT_EQ(d.text.size(), text.size());
        }
    }
}

// A sink that cannot take the bytes fails the writer for good.
TEST(GzipWriter, SinkFailureStops)
{
    int calls = 0;
    io::GzipWriter writer([&](std::string_view) { return ++calls < 2; });
    const std::string text = Letters(4 << 20);
    bool ok = true;
    for (std::size_t at = 0; at < text.size() && ok; at += 65536)
        ok = writer.Write(std::string_view(text).substr(at, 65536));
    EXPECT_FALSE(ok && writer.Finish());
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(writer.Write("x"));
    EXPECT_FALSE(writer.Finish());
}

}  // namespace
