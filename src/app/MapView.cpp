#include "MapView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "SequenceReadout.h"

using namespace seqmap;

namespace {

// Never closer than this many letters across the view.
constexpr double kFewestLetters = 20;

QString bytesText(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

MapView::MapView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MapView"));
    setAccessibleName(QStringLiteral("Map"));
    setMinimumSize(240, 160);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
}

void MapView::stale()
{
    layout_.reset();
    update();
}

void MapView::SetInput(MapInput input)
{
    const bool sameLength = input.length == input_.length;
    input_ = std::move(input);
    if (!sameLength || last_ <= first_)
        ShowWhole();
    else
        ShowLetters(first_, last_);
    stale();
}

void MapView::SetShape(seqmap::Shape shape)
{
    if (shape == shape_)
        return;
    shape_ = shape;
    stale();
    emit ViewChanged();
}

void MapView::SetOrfs(bool shown)
{
    orfs_ = shown;
    stale();
}

void MapView::SetBand(std::optional<MapBand> band)
{
    band_ = band;
    update();  // the band is drawn over the layout; the layout stays
}

void MapView::ShowLetters(double first, double last)
{
    const auto L = static_cast<double>(input_.length);
    const double span = std::clamp(last - first, std::min(kFewestLetters, L), L);
    first = std::clamp(first, 0.0, std::max(0.0, L - span));
    if (first == first_ && first + span == last_)
        return;
    first_ = first;
    last_ = first + span;
    stale();
    emit ViewChanged();
}

void MapView::ShowWhole()
{
    ShowLetters(0, static_cast<double>(input_.length));
}

void MapView::Zoom(double factor, double at)
{
    const double span = (last_ - first_) / factor;
    const double share = last_ > first_ ? (at - first_) / (last_ - first_) : 0.5;
    ShowLetters(at - share * span, at - share * span + span);
}

void MapView::Scroll(double letters)
{
    ShowLetters(first_ + letters, last_ + letters);
}

MapOptions MapView::Options() const
{
    MapOptions o = MapPainter::OptionsFor(const_cast<MapView*>(this), shape_, width(), height());
    o.orfs = orfs_;
    o.firstLetter = first_;
    o.lastLetter = last_;
    return o;
}

const MapLayout& MapView::Layout()
{
    if (!layout_)
        layout_ = LayOutMap(input_, Options());
    return *layout_;
}

QString MapView::FeatureTip(std::size_t feature) const
{
    if (feature >= input_.features.size())
        return {};
    const MapFeature& f = input_.features[feature];
    std::uint64_t letters = 0;
    for (const MapSpan& p : f.parts)
        letters += p.first <= p.last ? p.last - p.first + 1 : input_.length - p.first + 1 + p.last;
    QString tip;
    if (!f.name.empty())
        tip += bytesText(f.name) + QLatin1Char('\n');
    tip += bytesText(f.key) + QLatin1Char(' ') + bytesText(f.location) + QLatin1Char('\n');
    tip += GroupedNumber(letters) + (letters == 1 ? QStringLiteral(" letter") : QStringLiteral(" letters"));
    return tip;
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    MapPainter::Paint(painter, input_, Layout(), band_);
}

void MapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layout_.reset();
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPointF at = event->position();
    const MapHit hit = HitTest(Layout(), {at.x(), at.y()});
    if (hit.kind == MapHit::Kind::Feature)
        emit FeatureClicked(hit.index);
    else if (hit.kind == MapHit::Kind::Site)
        emit SiteClicked(hit.index);
}

void MapView::wheelEvent(QWheelEvent* event)
{
    if (shape_ != seqmap::Shape::Linear || input_.length == 0)
        return QWidget::wheelEvent(event);
    const QPoint delta = event->angleDelta();
    const double span = last_ - first_;
    if (delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier)) {
        const int steps = delta.x() != 0 ? delta.x() : delta.y();
        Scroll(-steps / 120.0 * span / 10);
    } else if (delta.y() != 0) {
        const double at = Layout().LettersAt({event->position().x(), 0});
        Zoom(std::pow(1.25, delta.y() / 120.0), std::clamp(at, first_, last_));
    }
    event->accept();
}

bool MapView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const MapHit hit = HitTest(Layout(), {static_cast<double>(help->pos().x()), static_cast<double>(help->pos().y())});
        QString tip;
        if (hit.kind == MapHit::Kind::Feature)
            tip = FeatureTip(hit.index);
        else if (hit.kind == MapHit::Kind::Site && hit.index < input_.sites.size())
            tip = bytesText(input_.sites[hit.index].enzyme) + QStringLiteral(" cuts after letter ") +
                  GroupedNumber(input_.sites[hit.index].cut);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}
