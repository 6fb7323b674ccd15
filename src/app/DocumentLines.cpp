#include "DocumentLines.h"

#include <QTextDocument>
#include <array>

#include "seq/Letters.h"

namespace {

// Per character below 128: the upper-case letter it is in a letter set, or 0.
struct UpperLetters {
    std::array<char, 128> of{};
    explicit UpperLetters(seq::LetterSet set)
    {
        for (unsigned c = 0; c < 128; ++c)
            if (seq::IsSequenceLetter(static_cast<unsigned char>(c), set))
                of[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
};
const UpperLetters kUpperPlain(seq::LetterSet::Plain);
const UpperLetters kUpperIupac(seq::LetterSet::Iupac);

}  // namespace

void AppendLetters(std::string& out, QStringView text, seq::LetterSet set)
{
    const UpperLetters& upper = set == seq::LetterSet::Iupac ? kUpperIupac : kUpperPlain;
    std::size_t k = out.size();
    out.resize(k + static_cast<std::size_t>(text.size()) + 1);
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        const char u = c < 0x80 ? upper.of[c] : 0;
        out[k] = u;
        k += u != 0;
    }
    out.resize(k);
}

seq::BaseCounts CountLine(QStringView text, seq::LetterSet set)
{
    seq::BaseCounts counts = seq::CountBases(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                                 static_cast<std::size_t>(text.size())));
    if (set == seq::LetterSet::Iupac) {
        for (QChar ch : text) {
            const char16_t c = ch.unicode();
            counts.n += c < 0x80 && kUpperIupac.of[c] != 0 && kUpperPlain.of[c] == 0;
        }
    }
    return counts;
}

ChangedLines LinesChanged(const QTextDocument& document, int position, int charsAdded, std::size_t blocksBefore)
{
    ChangedLines c;
    c.first = document.findBlock(position);
    QTextBlock last = document.findBlock(position + charsAdded);
    if (!last.isValid())
        last = document.lastBlock();
    if (!c.first.isValid())
        return c;
    const long long firstNumber = c.first.blockNumber();
    const long long newSpan = last.blockNumber() - firstNumber + 1;
    const long long oldSpan =
        newSpan - (static_cast<long long>(document.blockCount()) - static_cast<long long>(blocksBefore));
    c.valid = newSpan >= 1 && oldSpan >= 1 && firstNumber + oldSpan <= static_cast<long long>(blocksBefore);
    c.firstNumber = static_cast<std::size_t>(firstNumber);
    c.newSpan = static_cast<std::size_t>(newSpan);
    c.oldSpan = static_cast<std::size_t>(oldSpan);
    return c;
}

