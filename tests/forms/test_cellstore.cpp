// The grid's cell store against a plain vector of strings: every text comes
// back byte for byte, whichever way it is kept (in the cell, in a shared
// block, on its own), through overwrites, shrinking, growing and compaction.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "forms/CellStore.h"

namespace {

// Lengths at the edges of how a text is kept: in the cell (up to 7), in a
// block (8 to 65,535), on its own (65,536 and more).
constexpr std::size_t kInCell = 7;
constexpr std::size_t kFirstInBlock = 8;
constexpr std::size_t kLastInBlock = 65535;
constexpr std::size_t kOwn = 65536;

// Bytes that differ with the seed and the position, all 256 values included,
// so a text read from the wrong place or cut short shows.
std::string Text(std::size_t length, unsigned seed)
{
    std::string s(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        s[i] = static_cast<char>((seed * 131u + i * 7u + (i >> 8)) & 0xFF);
    return s;
}

struct Op {
    enum Kind { Resize, Set } kind;
    std::size_t at;      // the cell, or the new size
    std::size_t length;  // of the text set
    std::size_t times;   // the op repeated, each time with another text
};

struct Case {
    const char* what;
    std::vector<Op> ops;
    bool compacts;  // the store must have compacted by the end
};

// `cells` cells, each set to a text of `length`.
std::vector<Op> Fill(std::size_t cells, std::size_t length)
{
    std::vector<Op> ops{{Op::Resize, cells, 0, 1}};
    for (std::size_t i = 0; i < cells; ++i)
        ops.push_back({Op::Set, i, length, 1});
    return ops;
}

std::vector<Op> Then(std::vector<Op> ops, const std::vector<Op>& more)
{
    ops.insert(ops.end(), more.begin(), more.end());
    return ops;
}

const Case kCases[] = {
    {"every length once",
     {{Op::Resize, 6, 0, 1},
      {Op::Set, 0, 0, 1},
      {Op::Set, 1, kInCell, 1},
      {Op::Set, 2, kFirstInBlock, 1},
      {Op::Set, 3, kLastInBlock, 1},
      {Op::Set, 4, kOwn, 1},
      {Op::Set, 5, 1, 1}},
     false},
    {"overwrite from each way of keeping to each other",
     {{Op::Resize, 3, 0, 1},
      {Op::Set, 1, kOwn, 1},
      {Op::Set, 1, kInCell, 1},
      {Op::Set, 1, kLastInBlock, 1},
      {Op::Set, 1, 0, 1},
      {Op::Set, 1, kFirstInBlock, 1},
      {Op::Set, 1, kOwn, 1},
      {Op::Set, 1, kFirstInBlock, 1},
      {Op::Set, 1, kInCell, 1},
      {Op::Set, 1, kOwn, 1},
      {Op::Set, 1, 0, 1}},
     false},
    {"shrink drops cells, growing brings empty ones",
     Then(Fill(5, kOwn), {{Op::Set, 1, kLastInBlock, 1},
                          {Op::Set, 2, kInCell, 1},
                          {Op::Resize, 2, 0, 1},
                          {Op::Resize, 5, 0, 1},
                          {Op::Resize, 0, 0, 1},
                          {Op::Resize, 3, 0, 1},
                          {Op::Set, 2, kFirstInBlock, 1}}),
     false},
    {"texts across the end of a block",
     Fill(70, kLastInBlock),
     false},
    {"overwriting block texts compacts the blocks",
     Then(Fill(4, kLastInBlock), {{Op::Set, 2, kLastInBlock, 40}, {Op::Set, 3, kFirstInBlock, 1}}),
     true},
    {"overwriting long texts compacts them",
     Then(Fill(3, kOwn), {{Op::Set, 0, kOwn, 40}, {Op::Set, 1, kInCell, 1}}),
     true},
    {"shrinking away most texts compacts, and the store refills",
     Then(Fill(80, kLastInBlock), {{Op::Resize, 2, 0, 1}, {Op::Resize, 40, 0, 1},
                                   {Op::Set, 39, kLastInBlock, 1}, {Op::Set, 20, kOwn, 1}}),
     true},
};

TEST(CellStore, KeepsWhatAVectorOfStringsKeeps)
{
    for (const Case& c : kCases) {
        forms::CellStore store;
        std::vector<std::string> model;
        unsigned seed = 0;
        std::size_t step = 0;
        for (const Op& op : c.ops) {
            for (std::size_t n = 0; n < op.times; ++n, ++step) {
                if (op.kind == Op::Resize) {
                    store.Resize(op.at);
                    model.resize(op.at);
                } else {
                    const std::string text = Text(op.length, ++seed);
                    store.Set(op.at, text);
                    model[op.at] = text;
                }
                ASSERT_EQ(store.Size(), model.size()) << c.what << ", step " << step;
                // Compared as a whole: a mismatch of 64 KB texts is no use printed.
                for (std::size_t i = 0; i < model.size(); ++i)
                    ASSERT_TRUE(store.Get(i) == model[i]) << c.what << ", step " << step << ", cell " << i;
            }
        }
        if (c.compacts)
            EXPECT_GT(store.Compactions(), 0u) << c.what;
        else
            EXPECT_EQ(store.Compactions(), 0u) << c.what;
    }
}

}  // namespace
