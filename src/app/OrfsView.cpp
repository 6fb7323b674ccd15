#include "OrfsView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QItemSelectionModel>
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
    : AnalysisPart(QStringLiteral("ORFs"), parent, index)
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

    QTableView* table = createTable(model_, QStringLiteral("OrfsTable"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("OrfStatus"));
    status_->setWordWrap(true);
    copy_ = new QPushButton(QStringLiteral("Copy translation"), this);
    copy_->setObjectName(QStringLiteral("OrfCopyTranslation"));
    addCds_ = new QPushButton(QStringLiteral("Add as CDS"), this);
    addCds_->setObjectName(QStringLiteral("OrfAddCds"));
    addCds_->setEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(minLabel, 0, 0);
    grid->addWidget(minLength_, 0, 1);
    grid->addWidget(codeLabel, 0, 2);
    grid->addWidget(code_, 0, 3);
    grid->addWidget(alternative_, 1, 0, 1, 2);
    grid->addWidget(nested_, 1, 2, 1, 2);
    grid->addWidget(table, 2, 0, 1, 4);
    grid->addWidget(status_, 3, 0, 1, 4);
    grid->addWidget(copy_, 4, 2);
    grid->addWidget(addCds_, 4, 3);

    connect(minLength_, &QComboBox::currentIndexChanged, this, &OrfsView::Search);
    connect(code_, &QComboBox::activated, this, [this] {
        codeChosen_ = true;
        Search();
    });
    connect(alternative_, &QCheckBox::toggled, this, &OrfsView::Search);
    connect(nested_, &QCheckBox::toggled, this, &OrfsView::Search);
    connect(copy_, &QPushButton::clicked, this, &OrfsView::CopyTranslation);
    connect(addCds_, &QPushButton::clicked, this, &OrfsView::AddAsCds);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &OrfsView::enableAddCds);
}

OrfsView::~OrfsView()
{
    work_.Stop();
}

void OrfsView::showEvent(QShowEvent* event)
{
    AnalysisPart::showEvent(event);
    enableAddCds();
}

void OrfsView::Search()
{
    searchStarts();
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
            rowsArrived();
            Table()->resizeColumnsToContents();
            enableAddCds();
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
    enableAddCds();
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
    const sa::Orf* orf = model_->Row(Table()->currentIndex().row());
    if (!orf)
        return false;
    QGuiApplication::clipboard()->setText(Latin(sa::OrfTranslation(*orf, model_->Letters(), rowsCode_)));
    return true;
}

void OrfsView::SetFeatureTarget(std::function<QString()> refusal, std::function<bool(const std::string&)> add)
{
    refusal_ = std::move(refusal);
    add_ = std::move(add);
    enableAddCds();
}

void OrfsView::enableAddCds()
{
    const QString refusal = refusal_ ? refusal_() : QStringLiteral("This window makes no features");
    const bool chosen = chosenOrf() != nullptr;
    const bool current = RowsCurrent();
    addCds_->setEnabled(refusal.isEmpty() && chosen && current && add_);
    addCds_->setToolTip(!refusal.isEmpty() ? refusal
                        : !current        ? QStringLiteral("The ORFs are being found again in the letters as they stand")
                        : chosen          ? QStringLiteral("A CDS feature of the chosen ORF, through the feature dialog")
                                          : QStringLiteral("Choose an ORF first"));
}

const sa::Orf* OrfsView::chosenOrf() const
{
    // The current row counts once it is selected (the table's focus alone
    // makes its first row current).
    const QModelIndex current = Table()->currentIndex();
    return current.isValid() && Table()->selectionModel()->isRowSelected(current.row()) ? model_->Row(current.row())
                                                                                         : nullptr;
}

bool OrfsView::AddAsCds()
{
    // Rows of letters since changed would put the CDS at their old places.
    const sa::Orf* orf = chosenOrf();
    if (!orf || !add_ || !RowsCurrent() || (refusal_ && !refusal_().isEmpty()))
        return false;
    return add_(sa::OrfLocation(*orf, model_->Letters().size()));
}
