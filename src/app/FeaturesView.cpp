/*
 * Shows the entry's features as a table model over a FeatureList, inside a group box that also
 * holds a status line, the CDS translation with its verdict, and two copy buttons. SourceChanged
 * and AnnotationChanged only mark the view stale and, while it is visible, start a short
 * single-shot timer. Refresh then either moves the existing rows through the new edits of the
 * LetterIndex log or rebuilds them from the source callback. Choosing a row shows its detail and
 * emits LettersChosen with a 0-based span. The copy buttons read the current row again when
 * pressed.
 */
#include "FeaturesView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "LetterIndex.h"
#include "SequenceReadout.h"
#include "TableLook.h"
#include "forms/Text.h"
#include "seq/features/Cds.h"

using seq::features::FeatureRow;

// ---------------------------------------------------------------------------
// The model.

int FeatureModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children, one row per feature of the list.
    return parent.isValid() ? 0 : static_cast<int>(list_.Rows().size());
}

int FeatureModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columns;
}

namespace {

QString StateText(const FeatureRow& row)
{
    // The first state that holds wins, so an unreadable feature reads "kept as written" even if it
    // was also cut or removed, and a row no edit touched shows nothing.
    if (!row.readable)
        return QStringLiteral("kept as written");
    if (row.leftAsWritten)
        return QStringLiteral("left as written");
    if (row.removed)
        return QStringLiteral("removed");
    if (row.cut)
        return QStringLiteral("cut");
    return {};
}

}  // namespace

QVariant FeatureModel::data(const QModelIndex& index, int role) const
{
    // rowCount() with no argument counts the top level, so an index beyond the current rows gives
    // no data rather than reading past the list.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const FeatureRow& row = list_.Rows()[static_cast<std::size_t>(index.row())];
    // The alignment role is answered before the text roles are filtered out, so only lengths line
    // up on the right.
    if (role == Qt::TextAlignmentRole && index.column() == Length)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The tooltip repeats the cell's text, so an "Edits" word wider than its column can still be
    // read whole.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Key: return forms::FromBytes(row.key);
    case Location: return forms::FromBytes(row.LocationText());
    case Strand: return QString::fromStdString(row.strand);
    // An unreadable or removed feature gets an empty length cell.
    case Length: return row.readable && !row.removed ? GroupedNumber(row.length) : QString();
    case Name: return forms::FromBytes(row.name);
    case State: return StateText(row);
    default: return {};
    }
}

QVariant FeatureModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers number the features from 1, while rows stay 0-based inside.
    if (orientation == Qt::Vertical)
        return section + 1;
    static const char* const titles[Columns] = {"Key", "Location", "Strand", "Length", "Name", "Edits"};
    // The titles follow the Column enum, and the State column is titled "Edits".
    return section >= 0 && section < Columns ? QString::fromLatin1(titles[section]) : QVariant();
}

void FeatureModel::Reset(const seq::EntryView& entry, const std::vector<seq::features::Edit>& edits,
                         std::string_view letters)
{
    // The list is rebuilt between beginResetModel and endResetModel, so attached views drop their
    // old indexes, current row included, together with the old rows.
    beginResetModel();
    list_.Reset(entry);
    list_.Follow(edits, letters);
    endResetModel();
}

void FeatureModel::Follow(const std::vector<seq::features::Edit>& edits, std::string_view letters)
{
    // If nothing is new in the log, there is no work and no dataChanged, so a refresh without
    // letter edits leaves the table untouched.
    if (list_.Followed() == edits.size())
        return;
    list_.Follow(edits, letters);
    // A single dataChanged over every cell is emitted instead of a reset, so the current row and
    // selection stay put; an empty list has no cells to name.
    if (!list_.Rows().empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, Columns - 1));
}

void FeatureModel::Clear()
{
    beginResetModel();
    list_ = {};
    endResetModel();
}

// ---------------------------------------------------------------------------
// The view.

FeaturesView::FeaturesView(QWidget* parent, LetterIndex& index)
    : QGroupBox(QStringLiteral("Features"), parent), index_(index)
{
    setObjectName(QStringLiteral("FeaturesView"));
    model_ = new FeatureModel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("FeatureTable"));
    table_->setAccessibleName(QStringLiteral("Features"));
    table_->setModel(model_);
    UseRowLook(table_);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next widget instead of walking its cells.
    table_->setTabKeyNavigation(false);
    table_->setColumnWidth(FeatureModel::Key, 90);
    table_->setColumnWidth(FeatureModel::Location, 170);
    table_->setColumnWidth(FeatureModel::Strand, 50);
    table_->setColumnWidth(FeatureModel::Length, 70);
    table_->setColumnWidth(FeatureModel::Name, 110);
    // Room for every column and for kRowsShown rows at the window's first
    // size: the columns' widths, the "Edits" column's usual word (a longer
    // one shows whole in its tooltip), the row numbers of a long table and
    // a vertical scroll bar; narrow enough to stand beside the edit window
    // on a screen 1,640 pixels wide.
    const int frame = 2 * table_->frameWidth();
    const int scrollBar = table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
    int columns = table_->fontMetrics().horizontalAdvance(QStringLiteral("removed")) + 16;
    // The loop stops before State, adding the widths set above, 90 + 170 + 50 + 70 + 110 = 490
    // pixels, to the width of "removed" plus 16.
    for (int c = 0; c < FeatureModel::State; ++c)
        columns += table_->columnWidth(c);
    // Four digits' width allows row numbers up to 9999, plus 12 pixels.
    const int numbers = table_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12;
    // The height is the header, plus kRowsShown (15) rows at the default row height, plus the
    // frame.
    table_->setMinimumSize(columns + numbers + scrollBar + frame,
                           table_->horizontalHeader()->sizeHint().height()
                               + kRowsShown * table_->verticalHeader()->defaultSectionSize() + frame);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("FeaturesStatus"));
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("CdsVerdict"));
    verdict_->setWordWrap(true);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* translationLabel = new QLabel(QStringLiteral("CDS t&ranslation:"), this);
    translation_ = new QPlainTextEdit(this);
    translation_->setObjectName(QStringLiteral("CdsTranslation"));
    translation_->setReadOnly(true);
    translation_->setTabChangesFocus(true);
    // WrapAnywhere lets a long run of letters with no spaces still break across lines.
    translation_->setWordWrapMode(QTextOption::WrapAnywhere);
    translation_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Four lines of fixed-width protein plus a small margin; longer translations scroll.
    translation_->setFixedHeight(translation_->fontMetrics().lineSpacing() * 4 + 12);
    translationLabel->setBuddy(translation_);
    copyLetters_ = new QPushButton(QStringLiteral("Copy letters"), this);
    copyLetters_->setObjectName(QStringLiteral("CopyFeatureLettersButton"));
    copyTranslation_ = new QPushButton(QStringLiteral("Copy translation"), this);
    copyTranslation_->setObjectName(QStringLiteral("CopyTranslationButton"));

    auto* buttons = new QHBoxLayout;
    // The verdict takes the spare width, pushing the copy buttons to the right.
    buttons->addWidget(verdict_, 1);
    buttons->addWidget(copyLetters_);
    buttons->addWidget(copyTranslation_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addWidget(status_);
    layout->addWidget(translationLabel);
    layout->addWidget(translation_);
    layout->addLayout(buttons);

    // A burst of changes gives one Refresh 150 ms after the last one, because each start()
    // restarts the wait.
    refresh_.setSingleShot(true);
    refresh_.setInterval(kRefreshDelayMs);
    connect(&refresh_, &QTimer::timeout, this, &FeaturesView::Refresh);
    // A row is chosen by moving to it (keys or a click) or, again, by a
    // click or Enter on it.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // The first current row, set as the table takes the focus, is
                // no choice of the user's.
                if (!refreshing_ && current.isValid() && previous.isValid())
                    choose(current.row());
            });
    // A click or Enter on the row that is already current raises no currentRowChanged, so these
    // let it be chosen again; a click on a new row calls choose twice, once from each signal.
    connect(table_, &QAbstractItemView::clicked, this, [this](const QModelIndex& at) { choose(at.row()); });
    connect(table_, &QAbstractItemView::activated, this, [this](const QModelIndex& at) { choose(at.row()); });
    connect(copyLetters_, &QPushButton::clicked, this, &FeaturesView::copyLetters);
    connect(copyTranslation_, &QPushButton::clicked, this, &FeaturesView::copyTranslation);
    // Nothing is current yet, so the detail starts with the prompt and both copy buttons disabled.
    showDetail(-1);
}

void FeaturesView::AnnotationChanged()
{
    // The flag is set before SourceChanged so that the next Refresh rebuilds the rows instead of
    // only following the edits.
    annotationStale_ = true;
    SourceChanged();
}

void FeaturesView::SourceChanged()
{
    // While the view is hidden only the flag is set, and showEvent refreshes when it appears, so a
    // hidden view does no work.
    stale_ = true;
    // Typing goes on undisturbed: the rows wait for a pause.
    if (isVisible())
        refresh_.start();
}

void FeaturesView::showEvent(QShowEvent* event)
{
    QGroupBox::showEvent(event);
    if (stale_)
        Refresh();
}

void FeaturesView::Refresh()
{
    // A direct call overtakes a pending timer, so the same change is not refreshed twice.
    refresh_.stop();
    stale_ = false;
    // refreshing_ makes the currentRowChanged handler ignore moves of the current row caused by
    // the model itself, so a refresh never selects letters by itself.
    refreshing_ = true;
    // Following is enough only when the annotation is unchanged and the log has not shrunk. A log
    // shorter than what the rows followed (say 2 edits where 5 were followed) means it began
    // again, so the rows are rebuilt from the source.
    if (!annotationStale_ && index_.Edits().size() >= model_->Followed()) {
        // Only the letters changed: the rows follow the new edits of the log.
        model_->Follow(index_.Edits(), index_.Letters());
    } else if (const std::optional<AnnotationSource> source = source_ ? source_() : std::nullopt) {
        // A new annotation, or a log begun again with a new entry.
        model_->Reset(source->Before(), source->Edits(), index_.Letters());
        annotationStale_ = false;
    } else {
        // With no source, or a source that gives nothing, the table is emptied and
        // annotationStale_ stays set, so the next refresh tries a rebuild again.
        model_->Clear();
    }
    refreshing_ = false;
    const std::vector<FeatureRow>& rows = model_->Rows();
    // Cut and removed rows are counted together, so 12 rows with 2 cut and 1 removed read "12
    // features, 3 cut by the edits".
    const auto cut = static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const FeatureRow& r) { return r.cut || r.removed; }));
    const std::size_t n = rows.size();
    QString status = n == 0 ? QStringLiteral("No features in the annotation")
                   : n == 1 ? QStringLiteral("1 feature")
                            : GroupedNumber(n) + QStringLiteral(" features");
    if (cut > 0)
        status += QStringLiteral(", %1 cut by the edits").arg(cut);
    status_->setText(status);
    // The current row may now hold another feature or none, so its detail is shown again.
    showDetail(currentRow());
}

int FeaturesView::currentRow() const
{
    const QModelIndex current = table_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FeaturesView::choose(int row)
{
    // The detail is shown even for a row out of range, which brings back the prompt.
    showDetail(row);
    if (row < 0 || row >= model_->rowCount())
        return;
    const FeatureRow& r = model_->Rows()[static_cast<std::size_t>(row)];
    const std::uint64_t total = index_.Total().letters;
    // lowest counts letters from 1; a lowest of 0, a start past the last letter, or ends in the
    // wrong order select nothing.
    if (r.lowest == 0 || r.lowest > total || r.highest < r.lowest)
        return;
    // The end is clamped to the letters there are: lowest 10 and highest 120 over 100 letters emit
    // first 9, length 91.
    const std::uint64_t last = std::min<std::uint64_t>(r.highest, total);
    emit LettersChosen(r.lowest - 1, last - r.lowest + 1);
}

void FeaturesView::showDetail(int row)
{
    const FeatureRow* r = row >= 0 && row < model_->rowCount() ? &model_->Rows()[static_cast<std::size_t>(row)] : nullptr;
    // Letters can be copied only from the rows featureLetters answers for, and only when the row
    // has a start.
    copyLetters_->setEnabled(r && r->readable && !r->removed && !r->leftAsWritten && r->lowest > 0);
    const bool cds = r && r->isCds && !r->removed;
    // The box is emptied unless the translation finished, so an earlier row's protein does not
    // linger.
    const bool translated = cds && r->translation.status == seq::features::CdsTranslation::Status::Done;
    copyTranslation_->setEnabled(translated);
    translation_->setPlainText(translated ? QString::fromStdString(r->translation.protein) : QString());
    if (!r)
        verdict_->setText(QStringLiteral("Choose a feature to select its letters"));
    else if (!cds)
        verdict_->setText(r->removed ? QStringLiteral("Its letters are gone") : QString());
    else if (!r->translation.verdict.empty())
        verdict_->setText(QString::fromStdString(r->translation.verdict));
    else
        verdict_->setText(QStringLiteral("no /translation to compare with"));
}

std::string FeaturesView::featureLetters(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return {};
    const FeatureRow& r = model_->Rows()[static_cast<std::size_t>(row)];
    if (!r.readable || r.removed || r.leftAsWritten)
        return {};
    // The letters are read at the row's followed location from the letters as they stand now.
    return seq::features::LocationLetters(r.location, index_.Letters());
}

void FeaturesView::copyLetters()
{
    const std::string letters = featureLetters(currentRow());
    // An empty answer leaves the clipboard as it was; the bytes go in as Latin-1, one character
    // each.
    if (!letters.empty())
        QApplication::clipboard()->setText(QString::fromLatin1(letters.data(), static_cast<qsizetype>(letters.size())));
}

void FeaturesView::copyTranslation()
{
    const int row = currentRow();
    // The row is checked again at the press, because the table may have been refreshed since the
    // button was enabled.
    if (row < 0 || row >= model_->rowCount())
        return;
    const FeatureRow& r = model_->Rows()[static_cast<std::size_t>(row)];
    if (r.isCds && r.translation.status == seq::features::CdsTranslation::Status::Done)
        QApplication::clipboard()->setText(QString::fromStdString(r.translation.protein));
}
