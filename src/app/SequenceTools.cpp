#include "SequenceTools.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "forms/Text.h"
#include "seq/Composition.h"
#include "seq/Letters.h"

namespace {

// Letter numbers as a reader writes them: 1,201.
QString Grouped(std::uint64_t number)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(static_cast<qulonglong>(number));
}

QString LettersText(std::uint64_t count)
{
    return count == 1 ? QStringLiteral("1 letter") : Grouped(count) + QStringLiteral(" letters");
}

QString RangeText(std::uint64_t first, std::uint64_t last)
{
    if (first == last)
        return QStringLiteral("letter ") + Grouped(first);
    return QStringLiteral("letters ") + Grouped(first) + QLatin1Char('-') + Grouped(last);
}

QString GcText(std::uint64_t gc, std::uint64_t known)
{
    const double percent = seq::GcPercent(gc, known);
    if (percent < 0)
        return QStringLiteral("no A, C, G or T");
    return QString::asprintf("%.1f %%", percent);
}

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

SequenceTools::SequenceTools(QWidget* editWindow, QPlainTextEdit* memo)
    : QWidget(editWindow, Qt::Tool), editWindow_(editWindow), memo_(memo)
{
    setObjectName(QStringLiteral("SequenceTools"));
    setWindowTitle(QStringLiteral("Sequence tools"));
    createControls();
    bindEditWindow();
}

void SequenceTools::createControls()
{
    auto* findBox = new QGroupBox(QStringLiteral("Find"), this);
    auto* motifLabel = new QLabel(QStringLiteral("&Motif:"), findBox);
    MotifEdit = new QLineEdit(findBox);
    MotifEdit->setObjectName(QStringLiteral("MotifEdit"));
    MotifEdit->setToolTip(QStringLiteral("Base codes: ") + kCodes + QStringLiteral(", in either case"));
    motifLabel->setBuddy(MotifEdit);
    FindNextButton = new QPushButton(QStringLiteral("Find next"), findBox);
    FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
    FindPreviousButton = new QPushButton(QStringLiteral("Find previous"), findBox);
    FindPreviousButton->setObjectName(QStringLiteral("FindPreviousButton"));
    FindStatus = new QLabel(findBox);
    FindStatus->setObjectName(QStringLiteral("FindStatus"));
    FindStatus->setWordWrap(true);
    auto* findGrid = new QGridLayout(findBox);
    findGrid->addWidget(motifLabel, 0, 0);
    findGrid->addWidget(MotifEdit, 0, 1, 1, 2);
    findGrid->addWidget(FindNextButton, 1, 1);
    findGrid->addWidget(FindPreviousButton, 1, 2);
    findGrid->addWidget(FindStatus, 2, 0, 1, 3);

    auto* goBox = new QGroupBox(QStringLiteral("Go to letter"), this);
    auto* letterLabel = new QLabel(QStringLiteral("&Letter number:"), goBox);
    LetterEdit = new QLineEdit(goBox);
    LetterEdit->setObjectName(QStringLiteral("LetterEdit"));
    letterLabel->setBuddy(LetterEdit);
    GoButton = new QPushButton(QStringLiteral("Go"), goBox);
    GoButton->setObjectName(QStringLiteral("GoButton"));
    GoStatus = new QLabel(goBox);
    GoStatus->setObjectName(QStringLiteral("GoStatus"));
    GoStatus->setWordWrap(true);
    auto* goGrid = new QGridLayout(goBox);
    goGrid->addWidget(letterLabel, 0, 0);
    goGrid->addWidget(LetterEdit, 0, 1);
    goGrid->addWidget(GoButton, 0, 2);
    goGrid->addWidget(GoStatus, 1, 0, 1, 3);

    auto* readBox = new QGroupBox(QStringLiteral("Caret and selection"), this);
    auto value = [readBox](const char* name) {
        auto* label = new QLabel(readBox);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return label;
    };
    CaretValue = value("CaretValue");
    SelectionValue = value("SelectionValue");
    LengthValue = value("LengthValue");
    GcValue = value("GcValue");
    TranslationView = new QPlainTextEdit(readBox);
    TranslationView->setObjectName(QStringLiteral("TranslationView"));
    TranslationView->setReadOnly(true);
    TranslationView->setTabChangesFocus(true);
    TranslationView->setWordWrapMode(QTextOption::WrapAnywhere);
    TranslationView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    TranslationView->setFixedHeight(TranslationView->fontMetrics().lineSpacing() * 4 + 12);
    auto* form = new QFormLayout(readBox);
    form->addRow(QStringLiteral("Letters before the caret:"), CaretValue);
    form->addRow(QStringLiteral("Selection:"), SelectionValue);
    form->addRow(QStringLiteral("Length:"), LengthValue);
    form->addRow(QStringLiteral("G+C:"), GcValue);
    form->addRow(QStringLiteral("&Translation:"), TranslationView);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(findBox);
    layout->addWidget(goBox);
    layout->addWidget(readBox);
    setMinimumWidth(340);

    connect(FindNextButton, &QPushButton::clicked, this, &SequenceTools::FindNext);
    connect(FindPreviousButton, &QPushButton::clicked, this, &SequenceTools::FindPrevious);
    connect(MotifEdit, &QLineEdit::returnPressed, this, &SequenceTools::FindNext);
    connect(GoButton, &QPushButton::clicked, this, &SequenceTools::GoToLetter);
    connect(LetterEdit, &QLineEdit::returnPressed, this, &SequenceTools::GoToLetter);
}

void SequenceTools::bindEditWindow()
{
    // The same keys in the edit window and in this one.
    for (QWidget* window : {editWindow_, static_cast<QWidget*>(this)}) {
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), window), &QShortcut::activated, this,
                &SequenceTools::ShowFind);
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), window), &QShortcut::activated, this,
                &SequenceTools::ShowGoTo);
        connect(new QShortcut(QKeySequence(Qt::Key_F3), window), &QShortcut::activated, this, [this] {
            if (!isVisible())
                ShowFind();
            FindNext();
        });
        connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), window), &QShortcut::activated, this, [this] {
            if (!isVisible())
                ShowFind();
            FindPrevious();
        });
    }

    // The memo's own context menu, with the two commands added.
    memo_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo_, &QWidget::customContextMenuRequested, this, &SequenceTools::showMemoMenu);

    // The readout follows the caret, the selection and the text.
    auto follow = [this] {
        if (isVisible())
            UpdateReadout();
    };
    connect(memo_, &QPlainTextEdit::cursorPositionChanged, this, follow);
    connect(memo_, &QPlainTextEdit::selectionChanged, this, follow);
    connect(memo_, &QPlainTextEdit::textChanged, this, follow);

    // Closing the edit window hides this one.
    editWindow_->installEventFilter(this);
}

void SequenceTools::showMemoMenu(const QPoint& at)
{
    std::unique_ptr<QMenu> menu(memo_->createStandardContextMenu());
    menu->addSeparator();
    QAction* find = menu->addAction(QStringLiteral("Find..."));
    find->setObjectName(QStringLiteral("FindAction"));
    connect(find, &QAction::triggered, this, &SequenceTools::ShowFind);
    QAction* go = menu->addAction(QStringLiteral("Go to letter..."));
    go->setObjectName(QStringLiteral("GoToAction"));
    connect(go, &QAction::triggered, this, &SequenceTools::ShowGoTo);
    menu->exec(memo_->viewport()->mapToGlobal(at));
}

bool SequenceTools::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editWindow_ && event->type() == QEvent::Hide)
        hide();
    return QWidget::eventFilter(watched, event);
}

void SequenceTools::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    UpdateReadout();
}

void SequenceTools::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Nothing to follow while hidden: the counts are made again on showing.
    index_.Watch(nullptr);
}

void SequenceTools::placeBesideEditWindow()
{
    adjustSize();
    const QRect edit = editWindow_->frameGeometry();
    const QScreen* screen = editWindow_->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const int gap = 8;
    const int width = frameGeometry().width();
    int x = edit.right() + 1 + gap;
    if (room.isValid() && x + width > room.right() + 1) {
        x = edit.left() - gap - width;
        if (x < room.left())
            x = room.right() + 1 - width;
    }
    move(x, edit.top());
}

void SequenceTools::ShowFind()
{
    if (!isVisible())
        placeBesideEditWindow();
    show();
    raise();
    activateWindow();
    MotifEdit->setFocus(Qt::ShortcutFocusReason);
    MotifEdit->selectAll();
}

void SequenceTools::ShowGoTo()
{
    if (!isVisible())
        placeBesideEditWindow();
    show();
    raise();
    activateWindow();
    LetterEdit->setFocus(Qt::ShortcutFocusReason);
    LetterEdit->selectAll();
}

LetterIndex& SequenceTools::index()
{
    if (index_.Document() != memo_->document())
        index_.Watch(memo_->document());
    return index_;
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
    const std::string text = forms::ToBytes(MotifEdit->text());
    const seq::MotifParse parse = seq::ParseMotif(text);
    if (!parse.motif) {
        if (parse.badAt == seq::MotifParse::npos) {
            FindStatus->setText(QStringLiteral("Type a motif of the codes ") + kCodes);
        } else {
            // The offending character as typed, and its place counted in characters.
            const QString before = QString::fromUtf8(text.data(), static_cast<qsizetype>(parse.badAt));
            const QString rest = MotifEdit->text().mid(before.size());
            const qsizetype width = rest.size() > 1 && rest[0].isHighSurrogate() ? 2 : 1;
            FindStatus->setText(QStringLiteral("Not a base code: \"%1\" (character %2); use %3")
                                    .arg(rest.left(width))
                                    .arg(before.size() + 1)
                                    .arg(kCodes));
        }
        return false;
    }

    LetterIndex& letters = index();
    const QTextCursor cursor = memo_->textCursor();
    const std::uint64_t start = letters.LettersBefore(cursor.selectionStart());
    const std::uint64_t end = letters.LettersBefore(cursor.selectionEnd());
    // From a selected match, the next one begins a letter later; from a
    // caret, at the caret.
    const std::uint64_t from = direction == seq::Direction::Next && end > start ? start + 1 : start;
    const auto match = seq::FindMotif(letters.Letters(), *parse.motif, static_cast<std::size_t>(from), direction);
    if (!match) {
        FindStatus->setText(QStringLiteral("Not found"));
        return false;
    }
    QString name = RangeText(match->first + 1, match->first + match->length) + QStringLiteral(", ")
        + StrandText(match->strand);
    if (match->wrapped)
        name += direction == seq::Direction::Next ? QStringLiteral(" (wrapped to the start)")
                                                  : QStringLiteral(" (wrapped to the end)");
    FindStatus->setText(name);
    selectLetters(match->first, match->length);
    emit CaretPlaced();
    return true;
}

void SequenceTools::selectLetters(std::uint64_t first, std::uint64_t length)
{
    LetterIndex& letters = index();
    QTextCursor cursor(memo_->document());
    cursor.setPosition(letters.PositionOfLetter(first));
    cursor.setPosition(letters.PositionOfLetter(first + length - 1) + 1, QTextCursor::KeepAnchor);
    memo_->setTextCursor(cursor);
    memo_->ensureCursorVisible();
}

bool SequenceTools::GoToLetter()
{
    LetterIndex& letters = index();
    const std::uint64_t total = letters.Total().letters;
    QString typed = LetterEdit->text();
    typed.remove(QLatin1Char(','));
    typed.remove(QLatin1Char(' '));
    bool ok = false;
    const qulonglong number = typed.toULongLong(&ok);
    if (!ok || number > total) {
        GoStatus->setText(QStringLiteral("Letter numbers go from 0 to ") + Grouped(total));
        return false;
    }
    GoStatus->clear();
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

void SequenceTools::UpdateReadout()
{
    LetterIndex& letters = index();
    const QTextCursor cursor = memo_->textCursor();
    const LetterIndex::Tally before = letters.Before(cursor.selectionStart());
    const LetterIndex::Tally through =
        cursor.hasSelection() ? letters.Before(cursor.selectionEnd()) : before;
    // The counter's number: the letters before the caret, a selection
    // counting as a caret at its end.
    CaretValue->setText(Grouped(through.letters));

    const std::uint64_t length = through.letters - before.letters;
    if (length == 0) {
        const LetterIndex::Tally all = letters.Total();
        SelectionValue->setText(QStringLiteral("none"));
        LengthValue->setText(LettersText(all.letters) + QStringLiteral(" in all"));
        GcValue->setText(GcText(all.gc, all.Known()) + QStringLiteral(" in all"));
        TranslationView->clear();
        TranslationView->setPlaceholderText(QStringLiteral("Select letters to see their translation"));
        return;
    }
    SelectionValue->setText(RangeText(before.letters + 1, through.letters));
    LengthValue->setText(LettersText(length));
    GcValue->setText(GcText(through.gc - before.gc, through.Known() - before.Known()));
    if (length > kTranslateUpTo) {
        TranslationView->clear();
        TranslationView->setPlaceholderText(QStringLiteral("Shown for selections of up to ")
                                            + Grouped(kTranslateUpTo) + QStringLiteral(" letters"));
        return;
    }
    std::string selected;
    selected.reserve(static_cast<std::size_t>(length));
    for (QChar ch : cursor.selectedText()) {
        const char16_t c = ch.unicode();
        if (c < 0x80 && seq::IsSequenceLetter(static_cast<unsigned char>(c)))
            selected.push_back(static_cast<char>(c));
    }
    TranslationView->setPlainText(QString::fromStdString(seq::Translate(selected)));
}
