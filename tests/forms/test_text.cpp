// The one conversion between byte strings and what widgets show.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "forms/Text.h"

namespace {

TEST(Text, FromBytesShowsUtf8OrLatin1)
{
    const struct {
        std::string bytes;
        QString shown;
    } cases[] = {
        {"", QString()},
        {"plain ACGT", QStringLiteral("plain ACGT")},
        {"G\xc3\xa8ne \xe2\x80\x94", QStringLiteral("G\u00e8ne \u2014")},          // valid UTF-8
        {"Prot\xe9ine", QStringLiteral("Prot\u00e9ine")},                          // Latin-1
        {"\xc3\xa8 and \xe9", QStringLiteral("\u00c3\u00a8 and \u00e9")},          // mixed: not UTF-8, so Latin-1
        {"\xc3", QStringLiteral("\u00c3")},                                        // a cut UTF-8 sequence
        {"\xef\xbb\xbf" "a", QString(QChar(0xfeff)) + QLatin1Char('a')},           // a BOM stays visible
        {"\xed\xa0\x80", QStringLiteral("\u00ed\u00a0\u0080")},                    // a surrogate is no UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(forms::FromBytes(c.bytes), c.shown) << testing::PrintToString(c.bytes);
}

TEST(Text, ToBytesStoresUtf8)
{
    EXPECT_EQ(forms::ToBytes(QStringLiteral("G\u00e8ne")), "G\xc3\xa8ne");
    EXPECT_EQ(forms::ToBytes(QString()), "");
}

TEST(Text, ToBytesKeepingKeepsUnchangedBytes)
{
    for (const std::string original : {"Prot\xe9ine", "G\xc3\xa8ne", "ascii", "\xff\xfe\x80", ""}) {
        // Unchanged: the very bytes come back, whatever their encoding.
        EXPECT_EQ(forms::ToBytesKeeping(forms::FromBytes(original), original), original);
    }
    // Changed: stored as UTF-8.
    EXPECT_EQ(forms::ToBytesKeeping(QStringLiteral("Prot\u00e9ines"), "Prot\xe9ine"), "Prot\xc3\xa9ines");
}

TEST(Text, RoundTripOfEveryByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const QString shown = forms::FromBytes(all);
    EXPECT_EQ(shown.size(), 255);  // not UTF-8: one character per byte
    EXPECT_EQ(forms::ToBytesKeeping(shown, all), all);
}

}  // namespace
