// File name rules shared by the Add file and Save commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "seq/FileName.h"
#include "seq/SeqUnit.h"

namespace {

struct ExtensionCase {
    const char* path;
    const char* expected;
};

class ExtensionOfTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionOfTest, Table)
{
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(seq::ExtensionOf(c.path), c.expected) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtensionOfTest,
    ::testing::Values(
        // The worked examples, with "\" and with "/".
        ExtensionCase{"C:\\data.old\\genes.fasta", "fasta"},
        ExtensionCase{"C:\\data.old\\genes", ""},
        ExtensionCase{"/home/u/data.old/genes.fasta", "fasta"},
        ExtensionCase{"/home/u/data.old/genes", ""},
        // Two dots: what follows the last; a trailing dot: empty.
        ExtensionCase{"/home/user/a.b.embl", "embl"},
        ExtensionCase{"/home/user/genes.", ""},
        ExtensionCase{"genes.SEQ", "SEQ"},
        ExtensionCase{"genes", ""},
        // A "\" after the last "/" still cuts the name.
        ExtensionCase{"/a.b/c\\d", ""}));

struct DefaultCase {
    const char* path;
    seq::SaveChoice choice;
    const char* expected;
};

class DefaultExtensionTest : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultExtensionTest, Table)
{
    const DefaultCase& c = GetParam();
    EXPECT_EQ(seq::DefaultExtension(c.path, c.choice), c.expected)
        << c.path << " choice " << static_cast<int>(c.choice);
}

using C = seq::SaveChoice;
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultExtensionTest,
    ::testing::Values(
        // The worked examples: only a name without a dot gets one.
        DefaultCase{"C:\\data.old\\genes", C::Fasta, ".fasta"},
        DefaultCase{"C:\\data.old\\genes.fasta", C::Fasta, ""},
        DefaultCase{"/home/u/data.old/genes", C::Fasta, ".fasta"},
        DefaultCase{"/home/u/data.old/genes.fasta", C::Fasta, ""},
        DefaultCase{"/home/user/genes.", C::Embl, ""},
        // A "/" after the last "\" still cuts the name.
        DefaultCase{"c:\\x.y/z", C::Seq, ".seq"},
        // The default extension of each save choice.
        DefaultCase{"/home/user/out", C::Embl, ".embl"},
        DefaultCase{"/home/user/out", C::Seq, ".seq"},
        DefaultCase{"/home/user/out", C::Fasta, ".fasta"},
        DefaultCase{"/home/user/out", C::Source, ".txt"}));

TEST(SaveChoice, OnlyOneToFourNameAChoice)
{
    EXPECT_EQ(seq::ToSaveChoice(1), C::Embl);
    EXPECT_EQ(seq::ToSaveChoice(2), C::Seq);
    EXPECT_EQ(seq::ToSaveChoice(3), C::Fasta);
    EXPECT_EQ(seq::ToSaveChoice(4), C::Source);
    for (const std::int16_t none : {0, 5, -1, -2, 32767, -32768})
        EXPECT_FALSE(seq::ToSaveChoice(none).has_value()) << none;
}

// The three codes are distinct types of the stored widths: one passed for
// another, or a bare number, does not compile.
static_assert(!std::is_convertible_v<seq::FileFormat, seq::SaveChoice>);
static_assert(!std::is_convertible_v<seq::SaveChoice, seq::FileFormat>);
static_assert(!std::is_convertible_v<seq::Kind, seq::FileFormat>);
static_assert(!std::is_convertible_v<seq::FileFormat, seq::Kind>);
static_assert(!std::is_convertible_v<std::int16_t, seq::SaveChoice>);
static_assert(!std::is_convertible_v<std::uint8_t, seq::FileFormat>);
static_assert(std::is_same_v<std::underlying_type_t<seq::Kind>, std::uint8_t>);
static_assert(std::is_same_v<std::underlying_type_t<seq::FileFormat>, std::uint8_t>);
static_assert(std::is_same_v<std::underlying_type_t<seq::SaveChoice>, std::int16_t>);

TEST(FormatCode, FromExtensionExactly)
{
    const struct {
        const char* extension;
        seq::FileFormat code;
    } cases[] = {
        {"embl", seq::FileFormat::Embl}, {"fasta", seq::FileFormat::Fasta}, {"seq", seq::FileFormat::Seq}, {"txt", seq::FileFormat::Text},
        // Anything else, letter case included, and no extension at all: 4.
        {"EMBL", seq::FileFormat::Text}, {"Fasta", seq::FileFormat::Text}, {"fa", seq::FileFormat::Text}, {"", seq::FileFormat::Text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(seq::FormatCodeForExtension(c.extension), c.code) << c.extension;
    EXPECT_EQ(static_cast<int>(seq::FileFormat::Text), 4);
}

}  // namespace
