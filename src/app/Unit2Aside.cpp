// The edit window reads a long sequence's letters again once typing stops:
// a slice of lines at a time while nothing else waits, so no keystroke is
// held up. Once they are read, Memo1 counts as showing just those letters
// until the next change, as after ShowSequence, and their reverse
// complement is laid out aside for "Invers sequence".
#include <QPlainTextEdit>
#include <QTextDocument>

#include "TextReadAside.h"
#include "Unit2.h"
#include "seq/Letters.h"

namespace {
// Typing has stopped after this long.
constexpr int kQuietMs = 1000;

std::size_t nonBlanks(const std::string& text)
{
    std::size_t n = 0;
    for (char c : text)
        n += c != ' ' && c != '\n' && c != '\r' && c != '\t';
    return n;
}
}  // namespace

void TForm2::createReadAside()
{
    readAside_ = std::make_unique<TextReadAside>(
        nullptr, TextReadAside::Handlers{[this](const std::string& lines) { lettersReadSlice(lines); },
                                         [this] { lettersRead(); }});
}

void TForm2::readAgainLater()
{
    stopReadingAgain();
    // Its characters are at least its letters: every text long enough to
    // have its reverse complement prepared is read again.
    if (static_cast<std::size_t>(Memo1->document()->characterCount()) >= kPrepareFrom)
        readAside_->Start(Memo1->document(), kQuietMs);
}

void TForm2::stopReadingAgain()
{
    readAside_->Stop();
    readLetters_.clear();
    readLetters_.shrink_to_fit();
    readClean_ = true;
}

void TForm2::lettersReadSlice(const std::string& lines)
{
    if (!readClean_)
        return;
    const std::string letters = cleanSequence(lines, 0);
    // Only a text of letters and blanks counts, as ShowSequence only counts
    // a sequence of letters: its cleaned lines are then just these letters
    // in every mode.
    readClean_ = letters.size() == nonBlanks(lines) && seq::CountLetters(letters, letterSet()) == letters.size();
    if (readClean_)
        readLetters_ += letters;
}

void TForm2::lettersRead()
{
    if (!readClean_ || shownLetters_) {
        stopReadingAgain();
        return;
    }
    shownLetters_ = std::move(readLetters_);
    stopReadingAgain();
    prepared_.Prepare(*shownLetters_, static_cast<std::size_t>(LettersPerLine));
}
