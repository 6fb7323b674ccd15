/*
 * Builds the Sites panel: filter controls, the enzyme table over a SitesModel, a readout label, a
 * digest table and a gel window. Search runs the all-enzyme site search and the methylation scan
 * through work_. It then returns a closure that stores the length, topology and methylation and
 * loads the model, while the filter widgets feed SitesModel::SetFilter through applyFilter.
 * Choosing a row and calling NextSite step site_ through the chosen enzyme's sites, describe each
 * site in the readout and emit LettersChosen. Digest turns the checked enzymes into fragments
 * using the length and topology of the last search, and ShowGel draws those fragments as one lane.
 */
#include "SitesView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

#include "GelWindow.h"
#include "LetterIndex.h"
#include "SequenceReadout.h"
#include "SitesModel.h"
#include "TableLook.h"
#include "seq/HeaderLines.h"
#include "seq/analysis/Enzymes.h"
#include "seq/analysis/SiteSearch.h"

namespace sa = seq::analysis;

namespace {

// Every enzyme of the table, compiled once; the filters pick from its cuts.
const sa::SiteSearch& AllEnzymesSearch()
{
    // A function-local static is initialised once even when threads race, so the first search pays
    // for compiling every enzyme and later searches reuse the result.
    static const sa::SiteSearch search = [] {
        std::vector<const sa::Enzyme*> all;
        for (const sa::Enzyme& e : sa::AllEnzymes())
            all.push_back(&e);
        return sa::SiteSearch(all);
    }();
    return search;
}

QString Names(const std::vector<const sa::Enzyme*>& enzymes)
{
    QString out;
    for (const sa::Enzyme* e : enzymes)
        out += (out.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromLatin1(e->name.data(), static_cast<qsizetype>(e->name.size()));
    // An empty list reads "(end)", which Digest shows for a fragment edge with no enzyme listed.
    return out.isEmpty() ? QStringLiteral("(end)") : out;
}

}  // namespace

SitesView::SitesView(QWidget* parent, LetterIndex& index)
    : AnalysisPart(QStringLiteral("Sites"), parent, index)
{
    setObjectName(QStringLiteral("SitesView"));
    model_ = new SitesModel(this);

    auto* filterLabel = new QLabel(QStringLiteral("&Show:"), this);
    filter_ = new QComboBox(this);
    filter_->setObjectName(QStringLiteral("SitesFilter"));
    // The item order must match SitesModel::Filter, because applyFilter casts the current index
    // straight to that enum.
    filter_->addItems({QStringLiteral("Sold"), QStringLiteral("All"), QStringLiteral("Once"), QStringLiteral("Twice"),
                       QStringLiteral("At most N")});
    filterLabel->setBuddy(filter_);
    most_ = new QSpinBox(this);
    most_->setObjectName(QStringLiteral("SitesMost"));
    most_->setRange(1, 999);
    most_->setValue(3);
    most_->setPrefix(QStringLiteral("N = "));
    // Enabled only while "At most N" is chosen, by the filter's index handler below.
    most_->setEnabled(false);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("SitesName"));
    name_->setPlaceholderText(QStringLiteral("Name"));
    name_->setAccessibleName(QStringLiteral("Name"));
    name_->setClearButtonEnabled(true);

    QTableView* table = createTable(model_, QStringLiteral("SitesTable"));

    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("SiteReadout"));
    readout_->setWordWrap(true);
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    digestButton_ = new QPushButton(QStringLiteral("Digest"), this);
    digestButton_->setObjectName(QStringLiteral("DigestButton"));
    digestButton_->setToolTip(QStringLiteral("The fragments of the checked enzymes"));
    gelButton_ = new QPushButton(QStringLiteral("Gel"), this);
    gelButton_->setObjectName(QStringLiteral("GelButton"));
    gelButton_->setEnabled(false);

    // The five columns match the five cells that Digest fills per fragment.
    fragments_ = new QTableWidget(0, 5, this);
    fragments_->setObjectName(QStringLiteral("DigestTable"));
    fragments_->setHorizontalHeaderLabels({QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Length"),
                                           QStringLiteral("Left end"), QStringLiteral("Right end")});
    UseRowLook(fragments_);
    fragments_->verticalHeader()->hide();
    fragments_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fragments_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fragments_->setMinimumHeight(130);
    // Shown by the first successful Digest.
    fragments_->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(filterLabel, 0, 0);
    grid->addWidget(filter_, 0, 1);
    grid->addWidget(most_, 0, 2);
    grid->addWidget(name_, 0, 3);
    grid->addWidget(table, 1, 0, 1, 4);
    grid->addWidget(readout_, 2, 0, 1, 4);
    grid->addWidget(digestButton_, 3, 2);
    grid->addWidget(gelButton_, 3, 3, Qt::AlignLeft);
    grid->addWidget(fragments_, 4, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    // A change to any of the three filter controls rebuilds the model's rows.
    connect(filter_, &QComboBox::currentIndexChanged, this, [this](int i) {
        most_->setEnabled(i == static_cast<int>(SitesModel::Filter::AtMost));
        applyFilter();
    });
    connect(most_, &QSpinBox::valueChanged, this, &SitesView::applyFilter);
    connect(name_, &QLineEdit::textChanged, this, &SitesView::applyFilter);
    connect(digestButton_, &QPushButton::clicked, this, &SitesView::Digest);
    connect(gelButton_, &QPushButton::clicked, this, &SitesView::ShowGel);
}

SitesView::~SitesView()
{
    // The search and its result closure capture this, so work_ is stopped before the members go
    // away.
    work_.Stop();
}

void SitesView::hideEvent(QHideEvent* event)
{
    AnalysisPart::hideEvent(event);
    // The gel goes with the part; it comes again with "Gel".
    if (gel_)
        gel_->hide();
}

void SitesView::Search()
{
    searchStarts();
    // The letters are copied into a shared string, giving the worker a snapshot that does not
    // depend on later edits of the index.
    auto letters = std::make_shared<const std::string>(index_.Letters());
    bool circular = false;
    // Topology stays linear when there is no source or the source yields no annotation.
    if (source_)
        if (const std::optional<AnnotationSource> source = source_())
            circular = seq::IsCircular(seq::EntryView(source->annotation));
    readout_->setText(QStringLiteral("Searching..."));
    work_.Start([this, letters, circular](const std::atomic<bool>& stop) -> std::function<void()> {
        std::vector<sa::EnzymeCuts> cuts = AllEnzymesSearch().Run(*letters, {circular, true, &stop});
        auto methylation = std::make_shared<sa::Methylation>(*letters, circular);
        auto found = std::make_shared<std::vector<sa::EnzymeCuts>>(std::move(cuts));
        const std::size_t n = letters->size();
        // Only shared pointers cross to the result closure, which moves their contents into the
        // view's members.
        return [this, found, methylation, n, circular] {
            length_ = n;
            circular_ = circular;
            methylation_ = std::make_unique<sa::Methylation>(std::move(*methylation));
            // Row numbers change with the new cuts, so any chosen row is dropped before the model
            // resets.
            chosenRow_ = -1;
            model_->SetCuts(std::move(*found));
            rowsArrived();
            // Every column before Positions is fitted to its contents; the long positions column
            // keeps its width.
            for (int c = 0; c < SitesModel::PositionsColumn; ++c)
                Table()->resizeColumnToContents(c);
            readout_->setText(QStringLiteral("%1 enzymes listed (%2)")
                                  .arg(model_->rowCount())
                                  .arg(circular ? QStringLiteral("circular") : QStringLiteral("linear")));
            emit Ready();
        };
    });
}

void SitesView::applyFilter()
{
    model_->SetFilter(static_cast<SitesModel::Filter>(filter_->currentIndex()), static_cast<std::size_t>(most_->value()),
                      name_->text());
    // Filtering renumbers the rows, so the old chosen row no longer names the same enzyme.
    chosenRow_ = -1;
}

void SitesView::choose(int row)
{
    if (!model_->Row(row))
        return;
    chosenRow_ = row;
    site_ = 0;
    showSite();
}

bool SitesView::NextSite(bool forward)
{
    const sa::EnzymeCuts* row = model_->Row(chosenRow_);
    if (!row || row->sites.empty())
        return false;
    const std::size_t count = row->sites.size();
    // Wraps both ways. With 4 sites, forward from index 3 goes to 0, and backward from 0 goes to 3
    // (0 + 4 - 1).
    site_ = forward ? (site_ + 1) % count : (site_ + count - 1) % count;
    showSite();
    return true;
}

void SitesView::showSite()
{
    const sa::EnzymeCuts* row = model_->Row(chosenRow_);
    // A length_ of 0 means no search has finished yet.
    if (!row || row->sites.empty() || length_ == 0)
        return;
    const sa::Site& site = row->sites[site_ % row->sites.size()];
    const std::size_t size = row->enzyme->site.size();
    // In a circular sequence of 100 letters, a 6-letter site starting at index 97 gives last =
    // 103, so the text shows 98 to 100 and 1 to 3.
    const std::size_t last = site.start + size;  // one past, may pass the origin
    QString text = QStringLiteral("%1: site %2 of %3, ")
                       .arg(QString::fromLatin1(row->enzyme->name.data(), static_cast<qsizetype>(row->enzyme->name.size())))
                       .arg(site_ + 1)
                       .arg(row->sites.size());
    if (last <= length_)
        text += LetterRangeText(site.start + 1, last);
    else
        text += LetterRangeText(site.start + 1, length_) + QStringLiteral(" and ") + LetterRangeText(1, last - length_)
                + QStringLiteral(" (across the origin)");
    // A palindromic site reads the same on both strands, so its strand flag is not consulted.
    text += row->enzyme->Palindromic() ? QStringLiteral(", both strands")
            : site.reverse             ? QStringLiteral(", reverse strand")
                                       : QStringLiteral(", shown strand");
    const std::string blocked =
        methylation_ ? sa::Methylation::BlockedText(methylation_->Overlapping(site.start, size)) : std::string();
    if (!blocked.empty())
        text += QStringLiteral("; ") + QString::fromLatin1(blocked.c_str());
    readout_->setText(text);
    // The letters of the site (up to the origin for one across it).
    const std::uint64_t total = index_.Total().letters;
    if (site.start < total)
        emit LettersChosen(site.start, std::min<std::uint64_t>(size, total - site.start));
}

bool SitesView::Digest()
{
    const std::vector<const sa::EnzymeCuts*> checked = model_->Checked();
    if (checked.empty()) {
        readout_->setText(QStringLiteral("Check the enzymes to digest with"));
        return false;
    }
    std::vector<sa::EnzymeCuts> cuts;
    digestName_.clear();
    for (const sa::EnzymeCuts* c : checked) {
        // Each checked enzyme is copied with its cuts and an empty third member, and its name
        // joins digestName_ with " + ".
        cuts.push_back(sa::EnzymeCuts{c->enzyme, c->cuts, {}});
        digestName_ += (digestName_.isEmpty() ? QString() : QStringLiteral(" + "))
                       + QString::fromLatin1(c->enzyme->name.data(), static_cast<qsizetype>(c->enzyme->name.size()));
    }
    // Uses the length and topology from the last search, not the current letters.
    digest_ = sa::Digest(cuts, length_, circular_);
    fragments_->setRowCount(static_cast<int>(digest_.size()));
    for (int r = 0; r < static_cast<int>(digest_.size()); ++r) {
        const sa::Fragment& f = digest_[static_cast<std::size_t>(r)];
        const QString cells[] = {GroupedNumber(f.start), GroupedNumber(f.end), GroupedNumber(f.length), Names(f.left),
                                 Names(f.right)};
        // The first three cells are numbers and are right-aligned.
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c < 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            fragments_->setItem(r, c, item);
        }
    }
    fragments_->resizeColumnsToContents();
    fragments_->show();
    gelButton_->setEnabled(true);
    readout_->setText(QStringLiteral("%1: %2 fragments").arg(digestName_).arg(digest_.size()));
    // An open gel is redrawn with the new digest; a hidden one waits for the next Gel click.
    if (gel_ && gel_->isVisible())
        ShowGel();
    return true;
}

void SitesView::ShowGel()
{
    const bool first = !gel_;
    if (!gel_) {
        gel_ = new GelWindow(window());
        emit GelMade(gel_);
    }
    std::vector<std::size_t> sizes;
    for (const sa::Fragment& f : digest_)
        sizes.push_back(f.length);
    gel_->SetLane(digestName_, sizes);
    if (first) {
        // Beside the tools window, on the side with room.
        gel_->adjustSize();
        const QRect tools = window()->frameGeometry();
        const QRect room = window()->screen() ? window()->screen()->availableGeometry() : QRect();
        // The gel is placed 8 pixels right of the tools window. If that runs past the screen's
        // usable right edge, it goes 8 pixels to the left of the window instead, but not past the
        // screen's left edge. For example, with a tools window whose right edge is 900, a 500-wide
        // gel and a 1920-wide screen, x = 908 fits.
        int x = tools.right() + 8;
        if (room.isValid() && x + gel_->width() > room.right())
            x = std::max(room.left(), tools.left() - 8 - gel_->width());
        gel_->move(x, tools.top());
    }
    gel_->show();
    gel_->raise();
}
