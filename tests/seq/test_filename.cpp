// File name rules shared by the Add file and Save commands.
#include <gtest/gtest.h>

#include <string>

#include "seq/FileName.h"
#include "seq/SeqUnit.h"

namespace {

struct ExtensionCase {
    const char* path;
    int mode;
    const char* expected;
};

class FileExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(FileExtensionTest, Table)
{
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(seq::FileExtension(c.path, static_cast<std::int16_t>(c.mode)), c.expected) << c.path << " mode " << c.mode;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileExtensionTest,
    ::testing::Values(
        // The worked examples, with "\" and with "/".
        ExtensionCase{"C:\\data.old\\genes.fasta", -1, "fasta"},
        ExtensionCase{"C:\\data.old\\genes", -1, ""},
        ExtensionCase{"C:\\data.old\\genes", 3, ".fasta"},
        ExtensionCase{"C:\\data.old\\genes.fasta", 3, ""},
        ExtensionCase{"/home/u/data.old/genes.fasta", -1, "fasta"},
        ExtensionCase{"/home/u/data.old/genes", -1, ""},
        ExtensionCase{"/home/u/data.old/genes", 3, ".fasta"},
        ExtensionCase{"/home/u/data.old/genes.fasta", 3, ""},
        // Two dots: what follows the last; a trailing dot: empty.
        ExtensionCase{"/home/user/a.b.embl", -1, "embl"},
        ExtensionCase{"/home/user/genes.", -1, ""},
        ExtensionCase{"/home/user/genes.", 1, ""},
        ExtensionCase{"genes.SEQ", -1, "SEQ"},
        ExtensionCase{"genes", -1, ""},
        // A "\" after the last "/" still cuts the name, and the other way round.
        ExtensionCase{"/a.b/c\\d", -1, ""},
        ExtensionCase{"c:\\x.y/z", 2, ".seq"},
        // The default extension of each save choice; other modes give nothing.
        ExtensionCase{"/home/user/out", 1, ".embl"},
        ExtensionCase{"/home/user/out", 2, ".seq"},
        ExtensionCase{"/home/user/out", 3, ".fasta"},
        ExtensionCase{"/home/user/out", 4, ".txt"},
        ExtensionCase{"/home/user/out", 0, ""},
        ExtensionCase{"/home/user/out", 5, ""},
        ExtensionCase{"/home/user/out", -2, ""}));

TEST(FormatCode, FromExtensionExactly)
{
    const struct {
        const char* extension;
        std::uint8_t code;
    } cases[] = {
        {"embl", seq::FormatEmbl}, {"fasta", seq::FormatFasta}, {"seq", seq::FormatSeq}, {"txt", seq::FormatText},
        // Anything else, letter case included, and no extension at all: 4.
        {"EMBL", seq::FormatText}, {"Fasta", seq::FormatText}, {"fa", seq::FormatText}, {"", seq::FormatText},
    };
    for (const auto& c : cases)
        EXPECT_EQ(seq::FormatCodeForExtension(c.extension), c.code) << c.extension;
    EXPECT_EQ(seq::FormatText, 4);
}

}  // namespace
