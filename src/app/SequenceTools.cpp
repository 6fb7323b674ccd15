#include "SequenceTools.h"

#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <string>

#include "LetterIndex.h"
#include "OrfsView.h"
#include "SequenceReadout.h"
#include "SitesView.h"
#include "forms/Text.h"
#include "seq/Letters.h"

SequenceTools::SequenceTools(QWidget* editWindow, QPlainTextEdit* memo, LetterIndex& index)
    : QWidget(editWindow, Qt::Tool), editWindow_(editWindow), memo_(memo), index_(index)
{
    setObjectName(QStringLiteral("SequenceTools"));
    setWindowTitle(QStringLiteral("Sequence tools"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createFind());
    layout->addWidget(createGoTo());
    readout_ = new SequenceReadout(this, memo_, index_);
    layout->addWidget(readout_);
    features_ = new FeaturesView(this, index_);
    features_->hide();
    layout->addWidget(features_, 1);
    connect(features_, &FeaturesView::LettersChosen, this, [this](std::uint64_t first, std::uint64_t length) {
        selectLetters(first, length);
        emit CaretPlaced();
    });
    createAnalysisParts();
    setMinimumWidth(340);
    bindEditWindow();
}

void SequenceTools::bindKeys(QWidget* window)
{
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), window), &QShortcut::activated, this,
            &SequenceTools::ShowFind);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), window), &QShortcut::activated, this,
            &SequenceTools::ShowGoTo);
    connect(new QShortcut(QKeySequence(Qt::Key_F3), window), &QShortcut::activated, this, [this] {
        if (siteSteps_ && sites_->isVisible() && sites_->NextSite(true))
            return;
        if (!isVisible())
            ShowFind();
        FindNext();
    });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), window), &QShortcut::activated, this, [this] {
        if (siteSteps_ && sites_->isVisible() && sites_->NextSite(false))
            return;
        if (!isVisible())
            ShowFind();
        FindPrevious();
    });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), window), &QShortcut::activated, this,
            &SequenceTools::ShowSites);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), window), &QShortcut::activated, this,
            &SequenceTools::ShowFeatures);
}

void SequenceTools::bindEditWindow()
{
    // The same keys in the edit window and in this one: a shortcut of the
    // edit window holds in its tool windows too, and one of each for the
    // same key would be ambiguous there, which fires neither. A tool window
    // of this one (the gel) is one step further off and gets its own.
    bindKeys(editWindow_);

    // Copying the selected letters alone, in the memo.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), editWindow_), &QShortcut::activated, this,
            [this] { CopyLetters(false); });

    // The memo's own context menu, with the tools' commands added.
    memo_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo_, &QWidget::customContextMenuRequested, this, &SequenceTools::showMemoMenu);

    // The readout follows the caret, the selection and the text.
    auto follow = [this] {
        if (isVisible())
            UpdateReadout();
    };
    connect(memo_, &QPlainTextEdit::cursorPositionChanged, this, follow);
    connect(memo_, &QPlainTextEdit::selectionChanged, this, follow);
    // A change of the text is read once more after the change has run its
    // course: the letter index may take the memo's new document only after
    // the memo has told of it ("Invers sequence" swaps the whole text).
    connect(memo_, &QPlainTextEdit::textChanged, this, [this, follow] {
        follow();
        readoutLater_.start();
    });
    readoutLater_.setSingleShot(true);
    readoutLater_.setInterval(0);
    connect(&readoutLater_, &QTimer::timeout, this, follow);
    connect(memo_, &QPlainTextEdit::textChanged, features_, &FeaturesView::SourceChanged);

    // Closing the edit window hides this one.
    editWindow_->installEventFilter(this);
}

void SequenceTools::showMemoMenu(const QPoint& at)
{
    std::unique_ptr<QMenu> menu(memo_->createStandardContextMenu());
    const bool selected = memo_->textCursor().hasSelection();
    menu->addSeparator();
    QAction* copy = menu->addAction(QStringLiteral("Copy letters"));
    copy->setObjectName(QStringLiteral("CopyLettersAction"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copy->setEnabled(selected);
    connect(copy, &QAction::triggered, this, [this] { CopyLetters(false); });
    QAction* reverse = menu->addAction(QStringLiteral("Copy reverse complement"));
    reverse->setObjectName(QStringLiteral("CopyReverseAction"));
    reverse->setEnabled(selected);
    connect(reverse, &QAction::triggered, this, [this] { CopyLetters(true); });
    menu->addSeparator();
    QAction* find = menu->addAction(QStringLiteral("Find..."));
    find->setObjectName(QStringLiteral("FindAction"));
    connect(find, &QAction::triggered, this, &SequenceTools::ShowFind);
    QAction* go = menu->addAction(QStringLiteral("Go to letter..."));
    go->setObjectName(QStringLiteral("GoToAction"));
    connect(go, &QAction::triggered, this, &SequenceTools::ShowGoTo);
    addFeaturesCommand(*menu);
    addAnalysisCommands(*menu);
    for (const auto& add : memoCommands_)
        add(*menu);
    menu->exec(memo_->viewport()->mapToGlobal(at));
}

bool SequenceTools::CopyLetters(bool reverseComplement)
{
    const QTextCursor cursor = memo_->textCursor();
    if (!cursor.hasSelection())
        return false;
    // Line breaks come as U+2029 and every character beyond ASCII as bytes
    // of 0x80 and above: no letters, so they go with the blanks.
    std::string letters = seq::CleanSequence(forms::ToBytes(cursor.selectedText()), 0, index_.CountedSet());
    if (reverseComplement)
        letters = seq::ReverseComplement(letters);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(letters.data(), static_cast<qsizetype>(letters.size())));
    return true;
}

void SequenceTools::addFeaturesCommand(QMenu& menu)
{
    QAction* features = menu.addAction(QStringLiteral("Features..."));
    features->setObjectName(QStringLiteral("FeaturesAction"));
    features->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(features, &QAction::triggered, this, &SequenceTools::ShowFeatures);
}

void SequenceTools::createAnalysisParts()
{
    sites_ = new SitesView(this, index_);
    sites_->hide();
    layout()->addWidget(sites_);
    orfs_ = new OrfsView(this, index_);
    orfs_->hide();
    layout()->addWidget(orfs_);
    connect(sites_, &SitesView::LettersChosen, this, [this](std::uint64_t first, std::uint64_t length) {
        siteSteps_ = true;
        selectLetters(first, length);
        emit CaretPlaced();
    });
    connect(orfs_, &OrfsView::LettersChosen, this, [this](std::uint64_t first, std::uint64_t length) {
        selectLetters(first, length);
        emit CaretPlaced();
    });
    // In the sites table F3 and Shift+F3 step through the chosen enzyme's sites.
    sites_->Table()->installEventFilter(this);
    connect(memo_, &QPlainTextEdit::textChanged, sites_, &SitesView::LettersChanged);
    connect(sites_, &SitesView::GelMade, this, [this](QWidget* gel) { bindKeys(gel); });
    connect(memo_, &QPlainTextEdit::textChanged, orfs_, &OrfsView::LettersChanged);
    // Find used again takes F3 back.
    connect(findNextButton_, &QPushButton::clicked, this, [this] { siteSteps_ = false; });
    connect(findPreviousButton_, &QPushButton::clicked, this, [this] { siteSteps_ = false; });
    connect(motifEdit_, &QLineEdit::textEdited, this, [this] { siteSteps_ = false; });
}

void SequenceTools::addAnalysisCommands(QMenu& menu)
{
    QAction* sites = menu.addAction(QStringLiteral("Sites..."));
    sites->setObjectName(QStringLiteral("SitesAction"));
    sites->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(sites, &QAction::triggered, this, &SequenceTools::ShowSites);
    QAction* orfs = menu.addAction(QStringLiteral("ORFs..."));
    orfs->setObjectName(QStringLiteral("OrfsAction"));
    connect(orfs, &QAction::triggered, this, &SequenceTools::ShowOrfs);
}

void SequenceTools::ShowSites()
{
    showPart(sites_, sites_->Table());
}

void SequenceTools::ShowOrfs()
{
    showPart(orfs_, orfs_->Table());
}

void SequenceTools::showPart(QWidget* part, QWidget* table)
{
    const bool wasShown = part->isVisible();
    part->show();
    if (!isVisible())
        placeBesideEditWindow();
    else if (!wasShown)
        adjustSize();
    show();
    raise();
    activateWindow();
    table->setFocus(Qt::ShortcutFocusReason);
}

void SequenceTools::SetAnnotationSource(FeaturesView::Source source)
{
    sites_->SetSource(source);
    orfs_->SetSource(source);
    features_->SetSource(std::move(source));
    features_->AnnotationChanged();
}

void SequenceTools::AnnotationEdited()
{
    features_->AnnotationChanged();
}

void SequenceTools::ShowFeatures()
{
    const bool wasShown = features_->isVisible();
    features_->show();
    if (!isVisible())
        placeBesideEditWindow();
    else if (!wasShown)
        placeBesideEditWindow();
    show();
    raise();
    activateWindow();
    features_->Table()->setFocus(Qt::ShortcutFocusReason);
}

bool SequenceTools::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sites_->Table() && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F3 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
            if (event->type() == QEvent::ShortcutOverride) {
                // Taken here rather than by the window's Find next.
                event->accept();
                return true;
            }
            if (!sites_->NextSite(mods == Qt::NoModifier))
                FindNext();
            return true;
        }
    }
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
    // The features view comes again when it is asked for; so do the sites and the ORFs.
    features_->hide();
    sites_->hide();
    orfs_->hide();
    siteSteps_ = false;
    // Nothing to read while hidden: G and C and the letters are counted
    // again on showing.
    index_.ReleaseComposition();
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
    // As high as the edit window, unless the tools would then run off the
    // screen's foot (the features view makes them tall).
    int y = edit.top();
    const int height = frameGeometry().height();
    if (room.isValid() && y + height > room.bottom() + 1)
        y = std::max(room.top(), room.bottom() + 1 - height);
    move(x, y);
}

void SequenceTools::SetCutShort(bool cutShort)
{
    readout_->SetCutShort(cutShort);
}

void SequenceTools::UpdateReadout()
{
    readout_->Update();
}
