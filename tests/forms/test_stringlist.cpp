// The string list: lines of a text, index rules and files.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/TStringList.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TStringList, SetTextSplitsLines)
{
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},  // a final break adds no empty line
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n\n", {"", ""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},  // a zero byte ends the text
        {" \xe9t\xc3\xa9 \t", {" \xe9t\xc3\xa9 \t"}},
    };
    for (const auto& c : cases) {
        forms::TStringList list;
        list.Add("old");
        list.SetText(c.text);
        EXPECT_EQ(list.Lines(), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(TStringList, AddCountAndIndex)
{
    forms::TStringList list;
    EXPECT_EQ(list.Add("one"), 0);
    EXPECT_EQ(list.Add(""), 1);
    forms::TStringList more(Lines{"x", "y"});
    list.AddStrings(more);
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(list[3], "y");
    list[1] = "two";
    EXPECT_EQ(list.Lines(), (Lines{"one", "two", "x", "y"}));
    for (long long bad : {-1LL, 4LL, 1LL << 40}) {
        EXPECT_THROW(list[bad], forms::EStringListError) << bad;
        const forms::TStringList& c = list;
        EXPECT_THROW(c[bad], forms::EStringListError) << bad;
    }
    try {
        (void)list[4];
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("4"), std::string::npos) << "the message names the index";
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_THROW(list[0], forms::EStringListError);
}

TEST(TStringList, TextEndsEveryLineWithCrLf)
{
    EXPECT_EQ(forms::TStringList().Text(), "");
    EXPECT_EQ(forms::TStringList(Lines{"a", "", "b\xff"}).Text(), "a\r\n\r\nb\xff\r\n");
}

TEST(TStringList, FilesRoundTripBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("list.txt").toStdString();
    const forms::TStringList list(Lines{"ID  G\xc3\xa8ne", "DE \xe9\x80", ""});
    list.SaveToFile(path);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "ID  G\xc3\xa8ne\r\nDE \xe9\x80\r\n\r\n");

    forms::TStringList back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Lines(), list.Lines());

    forms::TStringList missing;
    EXPECT_THROW(missing.LoadFromFile(dir.filePath("none.txt").toStdString()), std::runtime_error);
    EXPECT_THROW(list.SaveToFile(dir.filePath("no/such/dir/x.txt").toStdString()), std::runtime_error);
}

}  // namespace
