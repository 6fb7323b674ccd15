#include "SequenceLines.h"

#include <QTextDocument>

#include "seq/Letters.h"
#include "seq/Writers.h"

std::string LayOutLetters(std::string_view letters, std::size_t width, std::vector<std::int32_t>& counts)
{
    std::string text;
    text.reserve(letters.size() + letters.size() / 10 + letters.size() / width + 2);
    counts.clear();
    counts.reserve(letters.size() / width + 1);
    for (std::size_t pos = 0; pos < letters.size(); pos += width) {
        const std::string_view part = letters.substr(pos, width);
        seq::AppendGroupByTen(text, part);
        text.push_back('\n');
        counts.push_back(static_cast<std::int32_t>(part.size()));
    }
    return text;
}

// A character beyond ASCII becomes bytes of 0x80 and above, none of which is
// a letter, so counting the characters counts the line's bytes.
std::int32_t LettersIn(QStringView line)
{
    std::int32_t count = 0;
    for (QChar c : line) {
        const char16_t u = c.unicode();
        count += u < 0x80 && seq::IsSequenceLetter(static_cast<unsigned char>(u));
    }
    return count;
}

ChangedLines LinesChanged(const QTextDocument& document, int position, int charsAdded, int blocksBefore,
                          std::size_t held)
{
    ChangedLines c;
    c.first = document.findBlock(position);
    QTextBlock last = document.findBlock(position + charsAdded);
    if (!last.isValid())
        last = document.lastBlock();
    c.firstNumber = c.first.isValid() ? c.first.blockNumber() : -1;
    c.newSpan = last.blockNumber() - c.firstNumber + 1;
    c.oldSpan = c.newSpan - (document.blockCount() - blocksBefore);
    c.valid = c.firstNumber >= 0 && c.newSpan >= 1 && c.oldSpan >= 1
              && static_cast<std::size_t>(c.firstNumber) + static_cast<std::size_t>(c.oldSpan) <= held;
    return c;
}
