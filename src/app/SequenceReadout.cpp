#include "SequenceReadout.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <string>

#include "LetterIndex.h"
#include "seq/Composition.h"
#include "seq/Letters.h"
#include "seq/features/GeneticCode.h"

QString GroupedNumber(std::uint64_t number)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(static_cast<qulonglong>(number));
}

QString LetterRangeText(std::uint64_t first, std::uint64_t last)
{
    if (first == last)
        return QStringLiteral("letter ") + GroupedNumber(first);
    return QStringLiteral("letters ") + GroupedNumber(first) + QLatin1Char('-') + GroupedNumber(last);
}

namespace {

QString LettersText(std::uint64_t count)
{
    return count == 1 ? QStringLiteral("1 letter") : GroupedNumber(count) + QStringLiteral(" letters");
}

QString GcText(std::uint64_t gc, std::uint64_t known)
{
    const double percent = seq::GcPercent(gc, known);
    if (percent < 0)
        return QStringLiteral("no A, C, G or T");
    return QString::asprintf("%.1f %%", percent);
}

}  // namespace

SequenceReadout::SequenceReadout(QWidget* parent, QPlainTextEdit* memo, LetterIndex& index)
    : QGroupBox(QStringLiteral("Caret and selection"), parent), memo_(memo), index_(index)
{
    auto value = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return label;
    };
    caretValue_ = value("CaretValue");
    selectionValue_ = value("SelectionValue");
    lengthValue_ = value("LengthValue");
    gcValue_ = value("GcValue");
    translationView_ = new QPlainTextEdit(this);
    translationView_->setObjectName(QStringLiteral("TranslationView"));
    translationView_->setReadOnly(true);
    translationView_->setTabChangesFocus(true);
    translationView_->setWordWrapMode(QTextOption::WrapAnywhere);
    translationView_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    translationView_->setFixedHeight(translationView_->fontMetrics().lineSpacing() * 4 + 12);
    cutShortNote_ = new QLabel(QStringLiteral("Cut short: the file ends inside this entry"), this);
    cutShortNote_->setObjectName(QStringLiteral("CutShortNote"));
    cutShortNote_->setVisible(false);
    auto* form = new QFormLayout(this);
    form->addRow(cutShortNote_);
    form->addRow(QStringLiteral("Letters before the caret:"), caretValue_);
    form->addRow(QStringLiteral("Selection:"), selectionValue_);
    form->addRow(QStringLiteral("Length:"), lengthValue_);
    form->addRow(QStringLiteral("G+C:"), gcValue_);
    form->addRow(QStringLiteral("&Translation:"), translationView_);
}

void SequenceReadout::SetCutShort(bool cutShort)
{
    cutShortNote_->setVisible(cutShort);
}

void SequenceReadout::Update()
{
    const QTextCursor cursor = memo_->textCursor();
    const LetterIndex::Tally before = index_.Before(cursor.selectionStart());
    const LetterIndex::Tally through = cursor.hasSelection() ? index_.Before(cursor.selectionEnd()) : before;
    // The counter's number: the letters before the caret, a selection
    // counting as a caret at its end.
    caretValue_->setText(GroupedNumber(through.letters));

    const std::uint64_t length = through.letters - before.letters;
    if (length == 0) {
        const LetterIndex::Tally all = index_.Total();
        selectionValue_->setText(QStringLiteral("none"));
        lengthValue_->setText(LettersText(all.letters) + QStringLiteral(" in all"));
        gcValue_->setText(GcText(all.gc, all.Known()) + QStringLiteral(" in all"));
        translationView_->clear();
        translationView_->setPlaceholderText(QStringLiteral("Select letters to see their translation"));
        return;
    }
    selectionValue_->setText(LetterRangeText(before.letters + 1, through.letters));
    lengthValue_->setText(LettersText(length));
    gcValue_->setText(GcText(through.gc - before.gc, through.Known() - before.Known()));
    if (length > kTranslateUpTo) {
        translationView_->clear();
        translationView_->setPlaceholderText(QStringLiteral("Shown for selections of up to ")
                                             + GroupedNumber(kTranslateUpTo) + QStringLiteral(" letters"));
        return;
    }
    std::string selected;
    selected.reserve(static_cast<std::size_t>(length));
    for (QChar ch : cursor.selectedText()) {
        const char16_t c = ch.unicode();
        if (index_.IsLetter(c))
            selected.push_back(static_cast<char>(c));
    }
    translationView_->setPlainText(QString::fromStdString(seq::Translate(selected)));
}
