// The annotation an entry keeps when the edit window saves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seq/Annotation.h"

namespace {

using Lines = std::vector<std::string>;

// One row: what it checks, the typed lines, the header tag, and the lines expected back.
struct KeptCase {
    const char* what;
    Lines typed;
    const char* tag;
    Lines kept;
};

class KeptInfoTest : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptInfoTest, UpToTheFirstHeaderLine)
{
    // KeptInfo keeps the typed lines up to and including the first one that begins with the tag,
    // matched byte by byte and case-sensitive. When no line does, it appends the bare tag.
    const KeptCase& c = GetParam();
    EXPECT_EQ(seq::KeptInfo(c.typed, c.tag), c.kept) << c.what;
}

// The rows cover an empty input, a match at the start of a line only, case, short lines, empty
// lines, raw bytes and a second tag.
INSTANTIATE_TEST_SUITE_P(
    Table, KeptInfoTest,
    ::testing::Values(
        KeptCase{"nothing typed", {}, "SQ", {"SQ"}},
        KeptCase{"the header line last", {"XX", "DE   x", "SQ   Sequence 5 BP;"}, "SQ",
                 {"XX", "DE   x", "SQ   Sequence 5 BP;"}},
        KeptCase{"lines after it dropped", {"XX", "SQ", "XX"}, "SQ", {"XX", "SQ"}},
        KeptCase{"the first of two", {"DE   x", "SQ   Sequence", "SQ"}, "SQ", {"DE   x", "SQ   Sequence"}},
        KeptCase{"case counts", {"sq"}, "SQ", {"sq", "SQ"}},
        KeptCase{"shorter than the tag", {"S"}, "SQ", {"S", "SQ"}},
        KeptCase{"only at the start of a line", {" SQ", "XX SQ"}, "SQ", {" SQ", "XX SQ", "SQ"}},
        KeptCase{"empty lines kept", {"", "XX", ""}, "SQ", {"", "XX", "", "SQ"}},
        KeptCase{"bytes as they are", {"DE   caf\xE9", "SQ\xFF"}, "SQ", {"DE   caf\xE9", "SQ\xFF"}},
        KeptCase{"another tag", {"LOCUS       x", "SQ", "ORIGIN      ", "        1 acgt"}, "ORIGIN",
                 {"LOCUS       x", "SQ", "ORIGIN      "}},
        KeptCase{"another tag added", {"LOCUS       x"}, "ORIGIN", {"LOCUS       x", "ORIGIN"}}));

}  // namespace
