// The find and go-to parts of the sequence tools: a motif found on either
// strand from the caret, and the caret put at a letter number.
#include "SequenceTools.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <string>

#include "LetterIndex.h"
#include "SequenceReadout.h"
#include "forms/Text.h"
#include "seq/Letters.h"
#include "seq/Motif.h"

namespace {

QString StrandText(seq::Strand strand)
{
    switch (strand) {
    case seq::Strand::Shown: return QStringLiteral("shown strand");
    case seq::Strand::Reverse: return QStringLiteral("reverse strand");
    case seq::Strand::Both: return QStringLiteral("both strands");
    }
    return {};
}

const QString kCodes = QStringLiteral("A C G T U N R Y K M S W B D H V");

}  // namespace

QWidget* SequenceTools::createFind()
{
    auto* box = new QGroupBox(QStringLiteral("Find"), this);
    auto* motifLabel = new QLabel(QStringLiteral("&Motif:"), box);
    motifEdit_ = new QLineEdit(box);
    motifEdit_->setObjectName(QStringLiteral("MotifEdit"));
    motifEdit_->setToolTip(QStringLiteral("Base codes: ") + kCodes + QStringLiteral(", in either case"));
    motifLabel->setBuddy(motifEdit_);
    findNextButton_ = new QPushButton(QStringLiteral("Find next"), box);
    findNextButton_->setObjectName(QStringLiteral("FindNextButton"));
    findPreviousButton_ = new QPushButton(QStringLiteral("Find previous"), box);
    findPreviousButton_->setObjectName(QStringLiteral("FindPreviousButton"));
    findStatus_ = new QLabel(box);
    findStatus_->setObjectName(QStringLiteral("FindStatus"));
    findStatus_->setWordWrap(true);
    auto* grid = new QGridLayout(box);
    grid->addWidget(motifLabel, 0, 0);
    grid->addWidget(motifEdit_, 0, 1, 1, 2);
    grid->addWidget(findNextButton_, 1, 1);
    grid->addWidget(findPreviousButton_, 1, 2);
    grid->addWidget(findStatus_, 2, 0, 1, 3);
    connect(findNextButton_, &QPushButton::clicked, this, &SequenceTools::FindNext);
    connect(findPreviousButton_, &QPushButton::clicked, this, &SequenceTools::FindPrevious);
    connect(motifEdit_, &QLineEdit::returnPressed, this, &SequenceTools::FindNext);
    return box;
}

QWidget* SequenceTools::createGoTo()
{
    auto* box = new QGroupBox(QStringLiteral("Go to letter"), this);
    auto* letterLabel = new QLabel(QStringLiteral("&Letter number:"), box);
    letterEdit_ = new QLineEdit(box);
    letterEdit_->setObjectName(QStringLiteral("LetterEdit"));
    letterLabel->setBuddy(letterEdit_);
    goButton_ = new QPushButton(QStringLiteral("Go"), box);
    goButton_->setObjectName(QStringLiteral("GoButton"));
    goStatus_ = new QLabel(box);
    goStatus_->setObjectName(QStringLiteral("GoStatus"));
    goStatus_->setWordWrap(true);
    auto* grid = new QGridLayout(box);
    grid->addWidget(letterLabel, 0, 0);
    grid->addWidget(letterEdit_, 0, 1);
    grid->addWidget(goButton_, 0, 2);
    grid->addWidget(goStatus_, 1, 0, 1, 3);
    connect(goButton_, &QPushButton::clicked, this, &SequenceTools::GoToLetter);
    connect(letterEdit_, &QLineEdit::returnPressed, this, &SequenceTools::GoToLetter);
    return box;
}

void SequenceTools::ShowFind()
{
    siteSteps_ = false;
    showWithFocus(motifEdit_);
}

void SequenceTools::ShowGoTo()
{
    showWithFocus(letterEdit_);
}

void SequenceTools::showWithFocus(QLineEdit* field)
{
    if (!isVisible())
        placeBesideEditWindow();
    show();
    raise();
    activateWindow();
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}

bool SequenceTools::FindNext()
{
    return find(seq::Direction::Next);
}

bool SequenceTools::FindPrevious()
{
    return find(seq::Direction::Previous);
}

bool SequenceTools::find(seq::Direction direction)
{
    const std::string text = forms::ToBytes(motifEdit_->text());
    const seq::MotifParse parse = seq::ParseMotif(text);
    if (!parse.motif) {
        if (parse.badAt == seq::MotifParse::npos) {
            findStatus_->setText(QStringLiteral("Type a motif of the codes ") + kCodes);
        } else {
            // The offending character as typed, and its place counted in characters.
            const QString before = QString::fromUtf8(text.data(), static_cast<qsizetype>(parse.badAt));
            const QString rest = motifEdit_->text().mid(before.size());
            const qsizetype width = rest.size() > 1 && rest[0].isHighSurrogate() ? 2 : 1;
            findStatus_->setText(QStringLiteral("Not a base code: \"%1\" (character %2); use %3")
                                    .arg(rest.left(width))
                                    .arg(before.size() + 1)
                                    .arg(kCodes));
        }
        return false;
    }

    LetterIndex& letters = index_;
    const QTextCursor cursor = memo_->textCursor();
    const std::uint64_t start = letters.LettersBefore(cursor.selectionStart());
    const std::uint64_t end = letters.LettersBefore(cursor.selectionEnd());
    // From a selected match, the next one begins a letter later; from a
    // caret, at the caret.
    const std::uint64_t from = direction == seq::Direction::Next && end > start ? start + 1 : start;
    const auto match = seq::FindMotif(letters.Letters(), *parse.motif, static_cast<std::size_t>(from), direction);
    if (!match) {
        findStatus_->setText(QStringLiteral("Not found"));
        return false;
    }
    QString name = LetterRangeText(match->first + 1, match->first + match->length) + QStringLiteral(", ")
        + StrandText(match->strand);
    if (match->wrapped)
        name += direction == seq::Direction::Next ? QStringLiteral(" (wrapped to the start)")
                                                  : QStringLiteral(" (wrapped to the end)");
    findStatus_->setText(name);
    selectLetters(match->first, match->length);
    emit CaretPlaced();
    return true;
}

void SequenceTools::selectLetters(std::uint64_t first, std::uint64_t length)
{
    LetterIndex& letters = index_;
    QTextCursor cursor(memo_->document());
    cursor.setPosition(letters.PositionOfLetter(first));
    cursor.setPosition(letters.PositionOfLetter(first + length - 1) + 1, QTextCursor::KeepAnchor);
    memo_->setTextCursor(cursor);
    memo_->ensureCursorVisible();
}

bool SequenceTools::GoToLetter()
{
    LetterIndex& letters = index_;
    const std::uint64_t total = letters.Total().letters;
    QString typed = letterEdit_->text();
    typed.remove(QLatin1Char(','));
    typed.remove(QLatin1Char(' '));
    bool ok = false;
    const qulonglong number = typed.toULongLong(&ok);
    if (!ok || number > total) {
        goStatus_->setText(QStringLiteral("Letter numbers go from 0 to ") + GroupedNumber(total));
        return false;
    }
    goStatus_->clear();
    // The caret goes after letter `number`; 0 puts it before the first one.
    int position = 0;
    if (number > 0)
        position = letters.PositionOfLetter(number - 1) + 1;
    else if (total > 0)
        position = letters.PositionOfLetter(0);
    QTextCursor cursor(memo_->document());
    cursor.setPosition(position);
    memo_->setTextCursor(cursor);
    memo_->ensureCursorVisible();
    editWindow_->activateWindow();
    memo_->setFocus(Qt::OtherFocusReason);
    emit CaretPlaced();
    return true;
}
