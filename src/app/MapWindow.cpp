#include "MapWindow.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "LetterIndex.h"
#include "SequenceReadout.h"
#include "forms/Dialogs.h"
#include "map/EntryMap.h"

using namespace seqmap;

namespace {

// The scroll bar counts in steps of this many letters at most, so that a
// long entry fits its int range.
double stepLetters(std::size_t length)
{
    return std::max(1.0, std::ceil(static_cast<double>(length) / 1e6));
}

}  // namespace

MapWindow::MapWindow(QWidget* editWindow, QPlainTextEdit* memo, LetterIndex& index)
    : QWidget(editWindow, Qt::Window), editWindow_(editWindow), memo_(memo), index_(index)
{
    setObjectName(QStringLiteral("MapWindow"));
    setWindowTitle(QStringLiteral("Map"));
    circular_ = new QRadioButton(QStringLiteral("Circular"), this);
    circular_->setObjectName(QStringLiteral("MapCircular"));
    linear_ = new QRadioButton(QStringLiteral("Linear"), this);
    linear_->setObjectName(QStringLiteral("MapLinear"));
    orfs_ = new QCheckBox(QStringLiteral("ORFs"), this);
    orfs_->setObjectName(QStringLiteral("MapOrfs"));
    save_ = new QPushButton(QStringLiteral("Save map..."), this);
    save_->setObjectName(QStringLiteral("SaveMapButton"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("MapStatus"));
    view_ = new MapView(this);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName(QStringLiteral("MapScroll"));

    auto* top = new QHBoxLayout;
    top->addWidget(circular_);
    top->addWidget(linear_);
    top->addWidget(orfs_);
    top->addWidget(status_, 1);
    top->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    layout->addWidget(scroll_);
    resize(820, 720);

    refresh_.setSingleShot(true);
    refresh_.setInterval(kRefreshDelayMs);
    connect(&refresh_, &QTimer::timeout, this, &MapWindow::Refresh);
    connect(circular_, &QRadioButton::toggled, this, &MapWindow::shapeChosen);
    connect(orfs_, &QCheckBox::toggled, view_, &MapView::SetOrfs);
    connect(save_, &QPushButton::clicked, this, &MapWindow::saveMap);
    connect(view_, &MapView::FeatureClicked, this, &MapWindow::selectFeature);
    connect(view_, &MapView::SiteClicked, this, &MapWindow::placeAtSite);
    connect(view_, &MapView::RangeSelected, this, &MapWindow::selectRange);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, &MapWindow::showMenu);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this), &QShortcut::activated, this, &MapWindow::addFeature);
    connect(view_, &MapView::ViewChanged, this, &MapWindow::viewChanged);
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        const double span = view_->Last() - view_->First();
        const double first = value * stepLetters(view_->Input().length);
        if (std::abs(first - view_->First()) >= stepLetters(view_->Input().length))
            view_->ShowLetters(first, first + span);
    });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated, view_, &MapView::ShowWhole);
    connect(memo_, &QPlainTextEdit::selectionChanged, this, &MapWindow::followSelection);
    connect(memo_, &QPlainTextEdit::cursorPositionChanged, this, &MapWindow::followSelection);
    connect(&index_, &LetterIndex::Edited, this, &MapWindow::SourceChanged);
    // Closing the edit window closes this one; the next entry is drawn afresh.
    editWindow_->installEventFilter(this);
}

bool MapWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editWindow_ && event->type() == QEvent::Hide) {
        hide();
        stale_ = true;
        shapeSet_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void MapWindow::ShowMap()
{
    if (!isVisible()) {
        const QRect edit = editWindow_->frameGeometry();
        move(edit.right() + 8, edit.top());
    }
    show();
    raise();
    activateWindow();
    if (stale_)
        Refresh();
}

void MapWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        Refresh();
}

void MapWindow::SourceChanged()
{
    stale_ = true;
    if (isVisible())
        refresh_.start();
}

void MapWindow::Refresh()
{
    refresh_.stop();
    stale_ = false;
    const std::optional<AnnotationSource> source = source_ ? source_() : std::nullopt;
    MapInput input;
    if (source)
        input = MapInputOf(source->Before(), index_.Letters(), source->Edits());
    setWindowTitle(QString::fromUtf8(input.name.data(), static_cast<qsizetype>(input.name.size())) +
                   QStringLiteral(" - Map"));
    if (!shapeSet_) {
        const QSignalBlocker a(circular_), b(linear_);
        (input.circular ? circular_ : linear_)->setChecked(true);
        view_->SetShape(input.circular ? Shape::Circular : Shape::Linear);
    }
    std::size_t drawn = 0;
    for (const MapFeature& f : input.features)
        drawn += f.key != "source";
    status_->setText(GroupedNumber(input.length) + QStringLiteral(" letters, ") + GroupedNumber(drawn) +
                     (drawn == 1 ? QStringLiteral(" feature") : QStringLiteral(" features")));
    view_->SetInput(std::move(input));
    if (across_ && across_->from < view_->Input().length && across_->to < view_->Input().length)
        view_->SetBand(across_);
    else
        followSelection();
    viewChanged();
}

void MapWindow::shapeChosen()
{
    shapeSet_ = true;
    view_->SetShape(circular_->isChecked() ? Shape::Circular : Shape::Linear);
}

void MapWindow::viewChanged()
{
    const bool line = view_->Shape() == Shape::Linear;
    const double step = stepLetters(view_->Input().length);
    const double span = view_->Last() - view_->First();
    const QSignalBlocker block(scroll_);
    scroll_->setVisible(line);
    scroll_->setRange(0, static_cast<int>(std::max(0.0, (static_cast<double>(view_->Input().length) - span) / step)));
    scroll_->setPageStep(std::max(1, static_cast<int>(span / step)));
    scroll_->setSingleStep(std::max(1, static_cast<int>(span / step / 10)));
    scroll_->setValue(static_cast<int>(view_->First() / step));
}

void MapWindow::followSelection()
{
    if (placing_)
        return;
    across_.reset();
    if (!isVisible() || index_.Document() != memo_->document())
        return;
    const QTextCursor c = memo_->textCursor();
    if (!c.hasSelection()) {
        view_->SetBand(std::nullopt);
        return;
    }
    const std::uint64_t from = index_.LettersBefore(c.selectionStart());
    const std::uint64_t to = index_.LettersBefore(c.selectionEnd());
    view_->SetBand(to > from ? std::optional<MapBand>(MapBand{static_cast<std::size_t>(from), static_cast<std::size_t>(to)})
                             : std::nullopt);
}

std::string MapWindow::LocationOf(const MapBand& band, std::size_t length)
{
    const auto span = [](std::size_t first, std::size_t last) {
        return first == last ? std::to_string(first) : std::to_string(first) + ".." + std::to_string(last);
    };
    if (band.Across())
        return "join(" + span(band.from + 1, length) + "," + span(1, band.to) + ")";
    return band.to > band.from ? span(band.from + 1, band.to) : std::string();
}

void MapWindow::selectRange(const MapBand& band)
{
    const std::uint64_t total = index_.Total().letters;
    if (band.from >= total || band.to > total)
        return;
    QTextCursor c = memo_->textCursor();
    if (band.Across()) {
        // Memo1 holds one stretch of its text: the caret goes to the first
        // letter, and the map keeps the stretch as its band.
        placing_ = true;
        c.setPosition(index_.PositionOfLetter(band.from));
        memo_->setTextCursor(c);
        placing_ = false;
        across_ = band;
        view_->SetBand(band);
    } else {
        c.setPosition(index_.PositionOfLetter(band.from));
        c.setPosition(index_.PositionOfLetter(band.to - 1) + 1, QTextCursor::KeepAnchor);
        memo_->setTextCursor(c);
    }
    memo_->ensureCursorVisible();
    emit CaretPlaced();
}

void MapWindow::addFeature()
{
    const std::optional<MapBand>& band = view_->Band();
    emit AddFeatureAt(QString::fromStdString(band ? LocationOf(*band, view_->Input().length) : std::string()));
}

void MapWindow::showMenu(const QPoint& at)
{
    QMenu menu(this);
    QAction* add = menu.addAction(QStringLiteral("Add feature..."));
    add->setObjectName(QStringLiteral("MapAddFeatureAction"));
    add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(add, &QAction::triggered, this, &MapWindow::addFeature);
    menu.exec(view_->mapToGlobal(at));
}

void MapWindow::selectFeature(std::size_t feature)
{
    const MapInput& input = view_->Input();
    if (feature >= input.features.size())
        return;
    const MapFeature& f = input.features[feature];
    std::size_t lowest = input.length, highest = 0;
    for (const MapSpan& p : f.parts) {
        if (p.first > p.last) {  // across the origin: it holds both ends
            lowest = 1;
            highest = input.length;
        }
        lowest = std::min({lowest, p.first, p.last});
        highest = std::max({highest, p.first, p.last});
    }
    const std::uint64_t total = index_.Total().letters;
    if (lowest == 0 || lowest > total)
        return;
    highest = static_cast<std::size_t>(std::min<std::uint64_t>(highest, total));
    QTextCursor c = memo_->textCursor();
    c.setPosition(index_.PositionOfLetter(lowest - 1));
    c.setPosition(index_.PositionOfLetter(highest - 1) + 1, QTextCursor::KeepAnchor);
    memo_->setTextCursor(c);
    memo_->ensureCursorVisible();
    emit CaretPlaced();
    emit FeatureChosen(f.row);
}

void MapWindow::placeAtSite(std::size_t site)
{
    const MapInput& input = view_->Input();
    if (site >= input.sites.size())
        return;
    const std::uint64_t total = index_.Total().letters;
    const std::uint64_t cut = std::min<std::uint64_t>(input.sites[site].cut, total);
    QTextCursor c = memo_->textCursor();
    c.setPosition(cut == total ? (total == 0 ? 0 : index_.PositionOfLetter(total - 1) + 1)
                               : index_.PositionOfLetter(cut));
    memo_->setTextCursor(c);
    memo_->ensureCursorVisible();
    emit CaretPlaced();
}

bool MapWindow::SaveTo(const QString& path, QString* error)
{
    QString target = path;
    if (!target.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) &&
        !target.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        target += QStringLiteral(".svg");
    // As drawn: the shape, the view, the ORFs and the band, at the window's
    // size; the file's own font metrics lay it out.
    return WriteMapFile(target, view_->Input(), view_->Options(), view_->Band(), error);
}

void MapWindow::saveMap()
{
    QString chosen;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save map"), QString(),
                                                QStringLiteral("SVG picture (*.svg);;PNG picture (*.png)"), &chosen,
                                                QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    // A name typed without the picture's extension gets the chosen filter's.
    if (!path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) &&
        !path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path += chosen.startsWith(QLatin1String("PNG")) ? QStringLiteral(".png") : QStringLiteral(".svg");
    QString error;
    if (!SaveTo(path, &error))
        forms::ShowMessage(QStringLiteral("Cannot save the map: ") + error);
}
