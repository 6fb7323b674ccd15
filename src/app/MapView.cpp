/*
 * Shows one MapInput on a widget and turns the mouse into bands, clicks and view changes. The
 * layout is cached in layout_. stale() drops it and asks for a repaint, and Layout() rebuilds it
 * from Options() on the next use, so each setter only marks the cache. ShowLetters is the one
 * place the linear view [first_, last_] changes, and Zoom, Scroll and ShowWhole all go through its
 * clamping. A drag runs press, move and release in order, sharing pressed_, dragFrom_, swept_ and
 * lastAngle_, and each move turns the sweep into a band through Swept.
 */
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
    // Move events then arrive only while a button is held, which is all mouseMoveEvent acts on.
    setMouseTracking(false);
}

void MapView::stale()
{
    layout_.reset();
    update();
}

void MapView::SetInput(MapInput input)
{
    // A new input of the same length keeps the current view, re-clamped. A new length, or a view
    // still empty, shows the whole entry.
    const bool sameLength = input.length == input_.length;
    input_ = std::move(input);
    if (!sameLength || last_ <= first_)
        ShowWhole();
    else
        ShowLetters(first_, last_);
    // ShowLetters marks the layout stale only when the view moves, so the new input needs this
    // call as well.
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
    // The span is held between min(20, L) and L. For L = 5000, a view 100..105 widens to 100..120.
    // Then `first` is clamped so the view ends by L.
    const double span = std::clamp(last - first, std::min(kFewestLetters, L), L);
    first = std::clamp(first, 0.0, std::max(0.0, L - span));
    // An unchanged view keeps the layout and emits nothing.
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
    // Keeps `at` at the same fraction of the view. From 0..1000 about 250 at factor 2, the span
    // becomes 500 and the share is 0.25, giving 125..625. An empty view zooms about its middle.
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
    // OptionsFor wants a non-const device; the widget is passed so text is measured at its own
    // resolution.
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
    // The next Layout() builds the layout at the new size.
    layout_.reset();
}

std::optional<MapBand> MapView::Swept(double from, double letters, std::size_t length, bool circular)
{
    const auto L = static_cast<double>(length);
    if (length == 0)
        return std::nullopt;
    // The start is rounded to a whole boundary within 0..L. The span is at most L − 1, so a band
    // never closes into the whole circle.
    from = std::clamp(std::round(from), 0.0, L);
    // Never the whole circle: a stretch has its two ends.
    const double span = std::min(std::round(std::abs(letters)), L - 1);
    // A backward sweep starts `span` before `from`. With L = 100, from 10 and letters −30, the
    // start is −20. On a circle it moves to 80..110, which becomes the band {80, 10} across the
    // origin. Held within the entry, it is cut to {0, 10}.
    double start = letters >= 0 ? from : from - span;
    double end = start + span;
    if (!circular) {
        start = std::max(start, 0.0);
        end = std::min(end, L);
    } else if (start < 0) {
        start += L;
        end += L;
    }
    // Nothing swept, or cut down to nothing, gives no band.
    if (end <= start)
        return std::nullopt;
    // A forward sweep from boundary L on a circle starts again at 0.
    if (start >= L) {
        start -= L;
        end -= L;
    }
    MapBand band{static_cast<std::size_t>(start), static_cast<std::size_t>(end)};
    if (end > L)
        band.to = static_cast<std::size_t>(end - L);
    return band;
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || input_.length == 0)
        return QWidget::mousePressEvent(event);
    const QPointF at = event->position();
    pressed_ = at;
    bandBefore_ = band_;
    dragging_ = false;
    swept_ = 0;
    const MapLayout& m = Layout();
    // On the line the start is kept within the shown letters. On the circle the starting angle
    // seeds the turn tracking in mouseMoveEvent.
    dragFrom_ = m.LettersAt({at.x(), at.y()});
    if (m.shape == seqmap::Shape::Linear)
        dragFrom_ = std::clamp(dragFrom_, m.firstLetter, m.lastLetter);
    else
        lastAngle_ = m.AngleOf(dragFrom_);
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const QPointF at = event->position();
    // Under 5 pixels of movement (Manhattan) the press still counts as a click; after that it is a
    // drag until release.
    if (!dragging_ && (at - *pressed_).manhattanLength() < 5)
        return;
    dragging_ = true;
    const MapLayout& m = Layout();
    const auto L = static_cast<double>(input_.length);
    const double letters = m.LettersAt({at.x(), at.y()});
    if (m.shape == seqmap::Shape::Linear) {
        swept_ = std::clamp(letters, m.firstLetter, m.lastLetter) - dragFrom_;
        SetBand(Swept(dragFrom_, swept_, input_.length, false));
        return;
    }
    // Round the circle: the angle turned since the last move, the short way,
    // so that a drag past the top goes on past the origin.
    const double angle = m.AngleOf(letters);
    // Each turn is taken the short way. Going from 6.2 to 0.1 gives −6.1, which becomes about
    // +0.18, so crossing the origin continues the sweep. The total is capped at one full turn each
    // way.
    double turn = angle - lastAngle_;
    if (turn > seqmap::kPi)
        turn -= 2 * seqmap::kPi;
    else if (turn < -seqmap::kPi)
        turn += 2 * seqmap::kPi;
    lastAngle_ = angle;
    swept_ = std::clamp(swept_ + turn, -2 * seqmap::kPi, 2 * seqmap::kPi);
    // The swept angle becomes letters by its share of a full turn. On an entry that is not
    // circular, Swept holds the band within the entry.
    SetBand(Swept(dragFrom_, swept_ / (2 * seqmap::kPi) * L, input_.length, input_.circular));
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    const QPointF at = *pressed_;
    pressed_.reset();
    if (dragging_) {
        dragging_ = false;
        // A drag that ends with a band reports it. One that ended with none puts back the band
        // shown before the press.
        if (band_)
            emit RangeSelected(*band_);
        else
            SetBand(bandBefore_);
        return;
    }
    // Not dragged: a click on what stands there.
    const MapHit hit = HitTest(Layout(), {at.x(), at.y()});
    if (hit.kind == MapHit::Kind::Feature)
        emit FeatureClicked(hit.index);
    else if (hit.kind == MapHit::Kind::Site)
        emit SiteClicked(hit.index);
}

void MapView::wheelEvent(QWheelEvent* event)
{
    // The wheel acts only on a linear map with letters. On a circle, or with no letters, the base
    // class handles it.
    if (shape_ != seqmap::Shape::Linear || input_.length == 0)
        return QWidget::wheelEvent(event);
    const QPoint delta = event->angleDelta();
    const double span = last_ - first_;
    if (delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier)) {
        const int steps = delta.x() != 0 ? delta.x() : delta.y();
        // 120 units is one wheel step, and each step scrolls a tenth of the view. A positive delta
        // (wheel up or left) moves towards the start.
        Scroll(-steps / 120.0 * span / 10);
    } else if (delta.y() != 0) {
        const double at = Layout().LettersAt({event->position().x(), 0});
        // Each step zooms by 1.25 about the boundary under the pointer, kept within the view; the
        // height plays no part, so y is 0.
        Zoom(std::pow(1.25, delta.y() / 120.0), std::clamp(at, first_, last_));
    }
    event->accept();
}

bool MapView::event(QEvent* event)
{
    // The tooltip event is always taken here. An empty tip hides any tooltip shown, so moving off
    // a feature clears it.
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
