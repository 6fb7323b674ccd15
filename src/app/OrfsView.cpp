#include "OrfsView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "LetterIndex.h"
#include "SequenceReadout.h"
#include "seq/HeaderLines.h"

namespace sa = seq::analysis;

namespace {

const int kMinimumLengths[] = {30, 75, 150, 300, 600};

QString Latin(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int OrfModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(orfs_.size());
}

int OrfModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant OrfModel::data(const QModelIndex& index, int role) const
{
    const sa::Orf* orf = Row(index.row());
    if (!orf)
        return {};
    if (role == Qt::TextAlignmentRole && index.column() != LocationColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const std::size_t n = letters_->size();
    switch (index.column()) {
    case LocationColumn: return Latin(sa::OrfLocation(*orf, n));
    case FrameColumn: return (orf->frame > 0 ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(std::abs(orf->frame));
    case LengthColumn: return static_cast<qulonglong>(orf->AminoAcids());
    case StartColumn: return Latin(sa::OrfLetters(sa::Orf{orf->reverse ? (orf->lowest + orf->length - 3) % n : orf->lowest, 3, orf->reverse, orf->frame}, *letters_));
    }
    return {};
}

QVariant OrfModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case LocationColumn: return QStringLiteral("Location");
    case FrameColumn: return QStringLiteral("Frame");
    case LengthColumn: return QStringLiteral("Length (aa)");
    case StartColumn: return QStringLiteral("Start");
    }
    return {};
}

void OrfModel::SetOrfs(std::vector<sa::Orf> orfs, std::shared_ptr<const std::string> letters)
{
    beginResetModel();
    orfs_ = std::move(orfs);
    letters_ = std::move(letters);
    endResetModel();
}

const sa::Orf* OrfModel::Row(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= orfs_.size() || !letters_)
        return nullptr;
    return &orfs_[static_cast<std::size_t>(row)];
}

const std::string& OrfModel::Letters() const
{
    static const std::string none;
    return letters_ ? *letters_ : none;
}

OrfsView::OrfsView(QWidget* parent, LetterIndex& index)
    : QGroupBox(QStringLiteral("ORFs"), parent), index_(index), work_(this)
{
    setObjectName(QStringLiteral("OrfsView"));
    model_ = new OrfModel(this);

    auto* minLabel = new QLabel(QStringLiteral("&Minimum length:"), this);
    minLength_ = new QComboBox(this);
    minLength_->setObjectName(QStringLiteral("OrfMinimumLength"));
    for (int n : kMinimumLengths)
        minLength_->addItem(QString::number(n), n);
    minLength_->setCurrentIndex(1);
    minLabel->setBuddy(minLength_);
    auto* codeLabel = new QLabel(QStringLiteral("&Code:"), this);
    code_ = new QComboBox(this);
    code_->setObjectName(QStringLiteral("OrfCode"));
    for (int id : sa::GeneticCodeNumbers())
        code_->addItem(QString::number(id), id);
    codeLabel->setBuddy(code_);
    alternative_ = new QCheckBox(QStringLiteral("Alternative starts"), this);
    alternative_->setObjectName(QStringLiteral("OrfAlternativeStarts"));
    nested_ = new QCheckBox(QStringLiteral("Nested"), this);
    nested_->setObjectName(QStringLiteral("OrfNested"));

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("OrfsTable"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setMinimumHeight(220);
    table_->setWordWrap(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("OrfStatus"));
    status_->setWordWrap(true);
    copy_ = new QPushButton(QStringLiteral("Copy translation"), this);
    copy_->setObjectName(QStringLiteral("OrfCopyTranslation"));
    addCds_ = new QPushButton(QStringLiteral("Add as CDS"), this);
    addCds_->setObjectName(QStringLiteral("OrfAddCds"));
    addCds_->setEnabled(false);
    addCds_->setToolTip(QStringLiteral("Needs the feature dialog, which this build does not have yet"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(minLabel, 0, 0);
    grid->addWidget(minLength_, 0, 1);
    grid->addWidget(codeLabel, 0, 2);
    grid->addWidget(code_, 0, 3);
    grid->addWidget(alternative_, 1, 0, 1, 2);
    grid->addWidget(nested_, 1, 2, 1, 2);
    grid->addWidget(table_, 2, 0, 1, 4);
    grid->addWidget(status_, 3, 0, 1, 4);
    grid->addWidget(copy_, 4, 2);
    grid->addWidget(addCds_, 4, 3);

    pause_.setSingleShot(true);
    pause_.setInterval(300);
    connect(&pause_, &QTimer::timeout, this, &OrfsView::Search);
    connect(minLength_, &QComboBox::currentIndexChanged, this, &OrfsView::Search);
    connect(code_, &QComboBox::activated, this, [this] {
        codeChosen_ = true;
        Search();
    });
    connect(alternative_, &QCheckBox::toggled, this, &OrfsView::Search);
    connect(nested_, &QCheckBox::toggled, this, &OrfsView::Search);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { choose(current.row()); });
    connect(table_, &QAbstractItemView::activated, this, [this](const QModelIndex& i) { choose(i.row()); });
    connect(copy_, &QPushButton::clicked, this, &OrfsView::CopyTranslation);
}

OrfsView::~OrfsView()
{
    work_.Stop();
}

void OrfsView::showEvent(QShowEvent* event)
{
    QGroupBox::showEvent(event);
    if (stale_)
        Search();
}

void OrfsView::LettersChanged()
{
    stale_ = true;
    if (isVisible())
        pause_.start();
}

void OrfsView::Search()
{
    pause_.stop();
    stale_ = false;
    sa::OrfOptions options;
    if (source_)
        if (const std::optional<AnnotationSource> source = source_()) {
            const seq::EntryView entry(source->annotation);
            options.circular = seq::IsCircular(entry);
            if (!codeChosen_) {
                const int code = sa::EntryGeneticCode(entry);
                code_->setCurrentIndex(code_->findData(code));
            }
        }
    options.table = code_->currentData().toInt();
    options.minLength = static_cast<std::size_t>(minLength_->currentData().toInt());
    options.alternativeStarts = alternative_->isChecked();
    options.nested = nested_->isChecked();
    auto letters = std::make_shared<const std::string>(index_.Letters());
    status_->setText(QStringLiteral("Searching..."));
    work_.Start([this, letters, options](const std::atomic<bool>& stop) -> std::function<void()> {
        sa::OrfOptions o = options;
        o.cancel = &stop;
        auto found = std::make_shared<std::vector<sa::Orf>>(sa::FindOrfs(*letters, o));
        return [this, found, letters, options] {
            rowsCode_ = options.table;
            model_->SetOrfs(std::move(*found), letters);
            table_->resizeColumnsToContents();
            status_->setText(QStringLiteral("%1 ORFs of at least %2 letters, code %3%4")
                                 .arg(model_->rowCount())
                                 .arg(options.minLength)
                                 .arg(options.table)
                                 .arg(options.circular ? QStringLiteral(", circular") : QString()));
            emit Ready();
        };
    });
}

void OrfsView::choose(int row)
{
    const sa::Orf* orf = model_->Row(row);
    if (!orf)
        return;
    const std::size_t n = model_->Letters().size();
    const std::string protein = sa::OrfTranslation(*orf, model_->Letters(), rowsCode_);
    status_->setText(Latin(sa::OrfLocation(*orf, n)) + QStringLiteral(": ") + Latin(protein));
    const std::uint64_t total = index_.Total().letters;
    // The letters up to the origin for one across it.
    if (orf->lowest < total)
        emit LettersChosen(orf->lowest, std::min<std::uint64_t>(orf->length, total - orf->lowest));
}

bool OrfsView::CopyTranslation()
{
    const sa::Orf* orf = model_->Row(table_->currentIndex().row());
    if (!orf)
        return false;
    QGuiApplication::clipboard()->setText(Latin(sa::OrfTranslation(*orf, model_->Letters(), rowsCode_)));
    return true;
}
