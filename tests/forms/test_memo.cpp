// The memo: its line list, where a final line break ends the last line, and
// its caret as (column, line).
#include <gtest/gtest.h>

#include <QTextCursor>
#include <stdexcept>

#include "forms/TMemo.h"

namespace {

TEST(TMemo, LinesEndAtAFinalLineBreak)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"\n", {""}},
        {"a\n\n", {"a", ""}},
    };
    forms::TMemo memo;
    for (const auto& c : cases) {
        memo.setPlainText(QString::fromLatin1(c.text));
        EXPECT_EQ(memo.Lines(), c.lines) << c.text;
        EXPECT_EQ(memo.LineCount(), c.lines.size()) << c.text;
        EXPECT_THROW(memo.Line(memo.LineCount()), std::out_of_range) << c.text;
        EXPECT_THROW(memo.Line(-1), std::out_of_range) << c.text;
    }
}

TEST(TMemo, SetLinesAndAddEndEveryLineWithABreak)
{
    forms::TMemo memo;
    memo.SetLines({"XX", "", "SQ"});
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("XX\n\nSQ\n"));
    EXPECT_EQ(memo.Lines(), (QStringList{"XX", "", "SQ"}));
    memo.Clear();
    memo.Add(QStringLiteral("a"));
    memo.Add(QString());
    EXPECT_EQ(memo.Lines(), (QStringList{"a", ""}));
    memo.setPlainText(QStringLiteral("no break"));
    memo.Add(QStringLiteral("b"));
    EXPECT_EQ(memo.Lines(), (QStringList{"no break", "b"}));
}

TEST(TMemo, CaretIsTheSelectionsEnd)
{
    forms::TMemo memo;
    memo.setPlainText(QStringLiteral("abc\ndefg\n"));
    memo.SetCaretPos(2, 1);
    EXPECT_EQ(memo.CaretPos().X, 2);
    EXPECT_EQ(memo.CaretPos().Y, 1);
    // Selected backwards from line 1 to line 0: the caret counts at the end.
    QTextCursor c = memo.textCursor();
    c.setPosition(7);
    c.setPosition(1, QTextCursor::KeepAnchor);
    memo.setTextCursor(c);
    EXPECT_EQ(memo.CaretPos().X, 3);
    EXPECT_EQ(memo.CaretPos().Y, 1);
    // The empty place after the final line break.
    memo.SetCaretPos(0, 2);
    EXPECT_EQ(memo.CaretPos().Y, 2);
    EXPECT_EQ(memo.CaretPos().X, 0);
}

}  // namespace
