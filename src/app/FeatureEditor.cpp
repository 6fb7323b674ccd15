/*
 * Turns features added, edited, deleted or given a fresh translation into line changes of the
 * annotation memo (Memo2), each pushed as one undo step. A command first checks that the edited
 * entry can hold features and brings the annotation in step with the letters (inStep). It then
 * reads the feature table from the cached annotation lines, runs FeatureDialog, and has
 * seq::features compute the LineChange list. FeatureLinesCommand calls Apply in both directions;
 * Apply rewrites the memo lines under applying_, updates the cached lines, refreshes the features
 * view and selects the changed row. Commands come from the feature table's buttons and keys,
 * Ctrl+K and the memo menu, and the ORFs part.
 */
#include "FeatureEditor.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUndoCommand>
#include <QVBoxLayout>

#include "FeatureDialog.h"
#include "FeaturesView.h"
#include "LetterIndex.h"
#include "OrfsView.h"
#include "SequenceTools.h"
#include "Unit2.h"
#include "forms/Dialogs.h"
#include "forms/Text.h"
#include "seq/features/FeatureTable.h"

using seq::features::FeatureText;
using seq::features::LineChange;

namespace {

// One add, change or removal of a feature: lines of the annotation memo
// replaced, and put back on undo.
class FeatureLinesCommand : public QUndoCommand {
public:
    // Holds the editor by reference and the change list by value; redo and undo apply the same
    // list in opposite directions through Apply.
    FeatureLinesCommand(FeatureEditor& editor, const QString& text, std::vector<LineChange> changes)
        : QUndoCommand(text), editor_(editor), changes_(std::move(changes))
    {
    }
    void redo() override { editor_.Apply(changes_, true); }
    void undo() override { editor_.Apply(changes_, false); }

private:
    FeatureEditor& editor_;
    std::vector<LineChange> changes_;
};

bool IsKeyK(const QKeyEvent* key)
{
    // Ctrl+K from the main keys or the keypad; any other modifier, such as Shift, makes it no
    // match.
    return key->key() == Qt::Key_K && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// Lines [at, at + count) of `document` replaced by `lines`; a document's
// last line break ends its last line, as the memo's line list counts them.
void ReplaceLines(QTextDocument& document, std::size_t at, std::size_t count, const std::vector<std::string>& lines)
{
    // Each given line gets its own line break, so ["a","b"] becomes "a\nb\n".
    QString text;
    for (const std::string& line : lines)
        text += forms::FromBytes(line) + QLatin1Char('\n');
    // characterCount counts the closing paragraph separator, so end is the position just past the
    // text; a line number past the last block maps to it.
    const int end = document.characterCount() - 1;
    auto positionOf = [&](std::size_t line) {
        const QTextBlock block = document.findBlockByNumber(static_cast<int>(line));
        return block.isValid() ? block.position() : end;
    };
    const int from = positionOf(at);
    int to = positionOf(at + count);
    // The last block holds only its separator exactly when the text ends with a line break.
    const bool endsWithBreak = document.lastBlock().length() <= 1;
    if (from == end && !endsWithBreak && !text.isEmpty())
        text.prepend(QLatin1Char('\n'));
    if (to == end && !endsWithBreak && count > 0 && text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    // max keeps the selection from running backwards if to lies before from.
    cursor.setPosition(std::max(from, to), QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

}  // namespace

FeatureEditor::FeatureEditor(TForm2& window, LetterIndex& index) : window_(window), index_(index)
{
    // Ctrl+K in the sequence view makes a feature; the memo's own "delete
    // to the end of the line" gives way to it there, and only there.
    window_.Memo1->installEventFilter(this);
    // On the window, so it fires wherever focus is in it once the memo lets Ctrl+K go.
    auto* add = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), &window_);
    connect(add, &QShortcut::activated, this, [this] { AddFromSelection(&window_); });
    window_.Tools->AddMemoCommands([this](QMenu& menu) { addMenuCommand(menu); });
    // A line typed into the annotation by hand is no step of this stack.
    connect(window_.Memo2->document(), &QTextDocument::contentsChange, this, [this] {
        if (!applying_) {
            undo_.clear();
            lines_.reset();
        }
    });
    bindFeaturesView();
    // The ORFs part's "Add as CDS" opens the same dialog.
    window_.Tools->Orfs()->SetFeatureTarget([this] { return refusal(); }, [this](const std::string& location) {
        return AddAt(window_.Tools, location, "CDS");
    });
}

FeatureEditor::~FeatureEditor() = default;

FeaturesView* FeatureEditor::view() const
{
    return window_.Tools->Features();
}

// Puts the command buttons under the features table and gives the table its keys, double click and
// shortcuts; enableCommands follows every change of current row or model data.
void FeatureEditor::bindFeaturesView()
{
    FeaturesView* features = view();
    QTableView* table = features->Table();
    auto* bar = new QWidget(features);
    bar->setObjectName(QStringLiteral("FeatureCommands"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Makes one named button in the bar, not auto-default, calling slot on click.
    auto button = [&](const QString& text, const char* name, auto slot) {
        auto* b = new QPushButton(text, bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    addButton_ = button(QStringLiteral("Add..."), "AddFeatureButton", [this] { AddFromSelection(view()->window()); });
    editButton_ = button(QStringLiteral("Edit..."), "EditFeatureButton", [this] { EditFeature(); });
    deleteButton_ = button(QStringLiteral("Delete"), "DeleteFeatureButton", [this] { DeleteFeature(); });
    translationButton_ =
        button(QStringLiteral("Update translation"), "UpdateTranslationButton", [this] { UpdateTranslation(); });
    row->addStretch(1);
    // The commands stand right under the table.
    if (auto* layout = qobject_cast<QVBoxLayout*>(features->layout()))
        layout->insertWidget(1, bar);

    table->installEventFilter(this);
    // A double click edits the row clicked, not the current row.
    connect(table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) { EditFeature(at.row()); });
    auto key = [&](QKeySequence keys, auto slot) {
        auto* shortcut = new QShortcut(keys, features);
        // Active only while focus is in the features view, so Ctrl+Z elsewhere keeps its own
        // meaning.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { undo_.undo(); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { undo_.redo(); });
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { enableCommands(); });
    connect(table->model(), &QAbstractItemModel::modelReset, this, [this] { enableCommands(); });
    connect(table->model(), &QAbstractItemModel::dataChanged, this, [this] { enableCommands(); });
    enableCommands();
}

// Edit and Delete need a current row; Update translation also needs a CDS whose /translation
// differs from the computed one, with that computation Done.
void FeatureEditor::enableCommands()
{
    const int row = rowOf(-1);
    const auto& rows = view()->Model().Rows();
    const bool chosen = row >= 0;
    editButton_->setEnabled(chosen);
    deleteButton_->setEnabled(chosen);
    const bool differs = chosen && rows[static_cast<std::size_t>(row)].isCds
                         && rows[static_cast<std::size_t>(row)].translation.hasTranslation
                         && !rows[static_cast<std::size_t>(row)].translation.matches
                         && rows[static_cast<std::size_t>(row)].translation.status
                                == seq::features::CdsTranslation::Status::Done;
    translationButton_->setEnabled(differs);
}

// A negative row means the table's current row; the result is -1 when that is invalid or past the
// model's rows.
int FeatureEditor::rowOf(int row) const
{
    if (row < 0) {
        const QModelIndex current = view()->Table()->currentIndex();
        row = current.isValid() ? current.row() : -1;
    }
    return row >= 0 && static_cast<std::size_t>(row) < view()->Model().Rows().size() ? row : -1;
}

void FeatureEditor::addMenuCommand(QMenu& menu)
{
    QAction* add = menu.addAction(QStringLiteral("Add feature..."));
    add->setObjectName(QStringLiteral("AddFeatureAction"));
    add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(add, &QAction::triggered, this, [this] { AddFromSelection(&window_); });
}

// Only the memo's Ctrl+K and the table's keys are handled; every other event passes on to QObject.
bool FeatureEditor::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == window_.Memo1 && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress)) {
        // Not the memo's: the window's Ctrl+K takes it.
        if (IsKeyK(static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
    } else if (watched == view()->Table() && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // Undo and redo in the table are its own keys.
        const bool undo = key->key() == Qt::Key_Z && modifiers == Qt::ControlModifier;
        const bool redo = key->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
        if (undo || redo) {
            // Accepting the ShortcutOverride turns Ctrl+Z into a key press for the table instead
            // of a shortcut elsewhere; the press then runs this stack.
            event->accept();
            if (type == QEvent::KeyPress)
                undo ? undo_.undo() : undo_.redo();
            return true;
        }
        if (type != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        if (modifiers == Qt::NoModifier && key->key() == Qt::Key_Insert) {
            AddFromSelection(view()->window());
            return true;
        }
        if (modifiers == Qt::NoModifier && key->key() == Qt::Key_Delete) {
            DeleteFeature();
            return true;
        }
        // Enter chooses the row as before, then opens it.
        if (modifiers == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            QTimer::singleShot(0, this, [this] { EditFeature(); });
    }
    return QObject::eventFilter(watched, event);
}

// Forgets the undo steps and the cached lines; the next Lines() reads the annotation again.
void FeatureEditor::Reset()
{
    undo_.clear();
    lines_.reset();
}

// Read from the window once and kept until Reset or a hand edit of the memo clears it, or Apply
// replaces it.
const std::vector<std::string>& FeatureEditor::Lines()
{
    if (!lines_)
        lines_ = window_.AnnotationLines();
    return *lines_;
}

// Empty means features can be added; the ORFs part and canHoldFeatures share it.
QString FeatureEditor::refusal() const
{
    const seq::SeqUnit* entry = window_.EditedEntry;
    if (!entry)
        return QStringLiteral("No entry is being edited");
    if (entry->Type == seq::Kind::Fasta)
        return QStringLiteral("A FASTA entry has no annotation lines to hold features");
    return {};
}

// With no entry it fails silently; other refusals show their message first.
bool FeatureEditor::canHoldFeatures() const
{
    if (!window_.EditedEntry)
        return false;
    const QString why = refusal();
    if (!why.isEmpty()) {
        forms::ShowMessage(why);
        return false;
    }
    return true;
}

// Turns a row, negative for the current one, into the same feature's row after inStep, or -1 when
// none is current, the entry cannot hold features, or the annotation could not be brought in step.
int FeatureEditor::editableRow(int row)
{
    row = rowOf(row);
    if (row < 0 || !canHoldFeatures() || !inStep(&row))
        return -1;
    return row;
}

// Reads the feature table afresh from Lines() and gives that feature as text, or nullopt past the
// last feature.
std::optional<FeatureText> FeatureEditor::textAt(std::size_t row)
{
    const seq::features::FeatureTable table = seq::features::ReadFeatureTable(Lines(), window_.EditedEntry->Type);
    if (row >= table.features.size())
        return std::nullopt;
    return seq::features::TextOf(table.features[row]);
}

// The removed flags are taken before the annotation is brought onto the letters, since the refresh
// drops those rows. When the table has shrunk, a removed row gives -1 and any other row moves up
// by the removed rows before it: with rows 1 and 3 removed, row 4 becomes 2.
bool FeatureEditor::inStep(int* row)
{
    std::vector<bool> removed;
    for (const seq::features::FeatureRow& r : view()->Model().Rows())
        removed.push_back(r.removed);
    // With letter edits pending, the annotation has to be brought onto the letters first; false
    // when that fails.
    if (!index_.Edits().empty() && !window_.AnnotationOnLettersNow())
        return false;
    view()->Refresh();
    if (row && *row >= 0 && static_cast<std::size_t>(*row) < removed.size()) {
        // Features that went with their letters are gone from the table now.
        if (view()->Model().Rows().size() < removed.size()) {
            if (removed[static_cast<std::size_t>(*row)])
                *row = -1;
            else
                *row -= static_cast<int>(std::count(removed.begin(), removed.begin() + *row, true));
        }
    }
    return true;
}

// Opens the dialog for the feature with what it needs of the entry; result is set only on OK.
bool FeatureEditor::run(QWidget* parent, const FeatureText& feature, FeatureText& result)
{
    const seq::SeqUnit& entry = *window_.EditedEntry;
    FeatureDialog::Entry about;
    about.letters = index_.Letters();
    about.circular = seq::features::IsCircular(forms::ToBytesKeeping(window_.Edit1->text(), entry.Name), entry.Type);
    const std::vector<std::string>& lines = Lines();
    // The first /transl_table of any feature sets the code; atoi gives 0 for text that is no
    // number, and 0 or less falls back to 1.
    for (const seq::features::Feature& f : seq::features::ReadFeatureTable(lines, entry.Type).features)
        if (const seq::features::Qualifier* q = f.Find("transl_table")) {
            about.translTable = std::atoi(q->Compact().c_str());
            break;
        }
    if (about.translTable <= 0)
        about.translTable = 1;
    FeatureDialog dialog(parent, feature, about);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    result = dialog.Result();
    return true;
}

bool FeatureEditor::AddFromSelection(QWidget* parent)
{
    // Bringing the annotation in step leaves the letters and the selection
    // as they are.
    const QTextCursor cursor = window_.Memo1->textCursor();
    // LettersBefore counts the letters before a memo position, so a selection over letters 5 to 9
    // gives first 4, last 9 and the location "5..9"; one letter gives "9", and no selection an
    // empty location.
    const std::uint64_t first = index_.LettersBefore(cursor.selectionStart());
    const std::uint64_t last = index_.LettersBefore(cursor.selectionEnd());
    std::string location;
    if (last > first)
        location = last == first + 1 ? std::to_string(last) : std::to_string(first + 1) + ".." + std::to_string(last);
    return AddAt(parent, location);
}

// Opens the dialog with the location and key and, on OK, pushes the change that AddFeature
// computes, named "Add" with the key chosen.
bool FeatureEditor::AddAt(QWidget* parent, const std::string& location, const std::string& key)
{
    if (!canHoldFeatures() || !inStep(nullptr))
        return false;
    const FeatureText feature{key, location, {}};
    FeatureText made;
    if (!run(parent, feature, made))
        return false;
    const std::vector<std::string>& lines = Lines();
    push(QStringLiteral("Add %1").arg(forms::FromBytes(made.key)),
         seq::features::AddFeature(lines, window_.EditedEntry->Type, made));
    return true;
}

bool FeatureEditor::EditFeature(int row)
{
    row = editableRow(row);
    if (row < 0)
        return false;
    const seq::Kind kind = window_.EditedEntry->Type;
    const std::vector<std::string>& lines = Lines();
    // nullopt when the row is past the table read from the lines.
    const std::optional<FeatureText> text = textAt(static_cast<std::size_t>(row));
    FeatureText changed;
    if (!text || !run(view()->window(), *text, changed))
        return false;
    std::vector<LineChange> changes = seq::features::ChangeFeature(lines, kind, static_cast<std::size_t>(row), changed);
    // A dialog closed with OK but nothing changed leaves no undo step.
    if (seq::features::Applied(lines, changes) == lines)
        return false;
    push(QStringLiteral("Edit %1").arg(forms::FromBytes(changed.key)), std::move(changes));
    return true;
}

bool FeatureEditor::DeleteFeature(int row)
{
    row = editableRow(row);
    if (row < 0)
        return false;
    const std::vector<std::string>& lines = Lines();
    std::vector<LineChange> changes =
        seq::features::RemoveFeature(lines, window_.EditedEntry->Type, static_cast<std::size_t>(row));
    // No changes means nothing to remove, and nothing is pushed.
    if (changes.empty())
        return false;
    push(QStringLiteral("Delete"), std::move(changes));
    return true;
}

bool FeatureEditor::UpdateTranslation(int row)
{
    row = editableRow(row);
    if (row < 0)
        return false;
    // Checked again, since inStep may have refreshed the rows.
    const auto& rows = view()->Model().Rows();
    if (static_cast<std::size_t>(row) >= rows.size())
        return false;
    const seq::features::FeatureRow& r = rows[static_cast<std::size_t>(row)];
    // Only a CDS whose computed translation is Done and differs from its /translation is updated.
    if (!r.isCds || r.translation.status != seq::features::CdsTranslation::Status::Done || r.translation.matches)
        return false;
    std::optional<FeatureText> text = textAt(static_cast<std::size_t>(row));
    if (!text)
        return false;
    // Every /translation of the feature gets the computed protein, quoted.
    for (seq::features::QualifierText& q : text->qualifiers)
        if (q.name == "translation")
            q.value = seq::features::QuotedValue(r.translation.protein);
    push(QStringLiteral("Update translation"),
         seq::features::ChangeFeature(Lines(), window_.EditedEntry->Type, static_cast<std::size_t>(row), *text));
    return true;
}

void FeatureEditor::push(const QString& what, std::vector<LineChange> changes)
{
    if (changes.empty())
        return;
    // QUndoStack::push runs redo once, so pushing is what applies the change.
    undo_.push(new FeatureLinesCommand(*this, what, std::move(changes)));  // the stack owns it
}

// Applies the changes forward or, reversed by Undone, backward; the cached lines are recomputed
// only while an entry is edited.
void FeatureEditor::Apply(const std::vector<LineChange>& changes, bool forward)
{
    const std::vector<LineChange> steps = forward ? changes : seq::features::Undone(changes);
    QTextDocument& document = *window_.Memo2->document();
    const bool known = window_.EditedEntry != nullptr;
    // Computed from Lines() before the memo changes, since an empty cache would otherwise read the
    // already changed text.
    std::vector<std::string> after = known ? seq::features::Applied(Lines(), steps) : std::vector<std::string>{};
    // While set, the contentsChange handler keeps the stack and the cache.
    applying_ = true;
    QTextCursor block(&document);
    // The edit block makes all the replaced lines one step of the memo's own undo.
    block.beginEditBlock();
    for (const LineChange& c : steps)
        ReplaceLines(document, c.at, c.removed.size(), c.inserted);
    block.endEditBlock();
    applying_ = false;
    if (known)
        lines_ = std::move(after);
    // The view at once, its row on the feature made or changed.
    FeaturesView* features = view();
    features->Refresh();
    if (forward && known) {
        // The last step that inserts lines names the feature to select; a removal inserts nothing
        // and moves no selection.
        for (auto c = steps.rbegin(); c != steps.rend(); ++c) {
            if (c->inserted.empty())
                continue;
            const std::size_t made = seq::features::FeatureAtLine(*lines_, window_.EditedEntry->Type, c->at);
            if (made < features->Model().Rows().size())
                features->Table()->setCurrentIndex(features->Table()->model()->index(static_cast<int>(made), 0));
            break;
        }
    }
    // The buttons follow the rows as they now stand.
    enableCommands();
}
