// The map drawn on a widget: its layout made for the widget's size, kept
// until the input, the shape, the view or the size changes. On the linear
// map the wheel zooms about the pointer and a sideways wheel (or Shift with
// the wheel) scrolls the letters. A drag selects a stretch of letters,
// shown as the band; on a circular entry drawn round, one that passes the
// origin stays one stretch across it.
#pragma once

#include <QWidget>
#include <optional>

#include "MapPainter.h"
#include "map/MapInput.h"
#include "map/MapLayout.h"

class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);

    void SetInput(seqmap::MapInput input);
    const seqmap::MapInput& Input() const { return input_; }
    void SetShape(seqmap::Shape shape);
    seqmap::Shape Shape() const { return shape_; }
    void SetOrfs(bool shown);
    void SetBand(std::optional<MapBand> band);
    const std::optional<MapBand>& Band() const { return band_; }

    // The linear map's view: the letter boundaries from `first` to `last`.
    void ShowLetters(double first, double last);
    void ShowWhole();
    double First() const { return first_; }
    double Last() const { return last_; }
    // Zooms by `factor` (above 1: closer) about letter boundary `at`.
    void Zoom(double factor, double at);
    // Scrolls by `letters` (negative: towards the start).
    void Scroll(double letters);

    // The layout as drawn now (made if it is stale).
    const seqmap::MapLayout& Layout();
    // The options it is drawn with.
    seqmap::MapOptions Options() const;

    // The tooltip's text for a feature: name, key, location, length.
    QString FeatureTip(std::size_t feature) const;

    // The stretch a drag from letter boundary `from` swept over `letters`
    // (negative: back towards the start) gives, on a circle of `length`
    // across the origin when `circular`, else held within the entry; none
    // when it holds no letter.
    static std::optional<MapBand> Swept(double from, double letters, std::size_t length, bool circular);

    QSize sizeHint() const override { return {760, 640}; }

signals:
    void FeatureClicked(std::size_t feature);
    void SiteClicked(std::size_t site);
    // A drag ended, having selected `band` (drawn as the band already).
    void RangeSelected(MapBand band);
    void ViewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void stale();

    seqmap::MapInput input_;
    seqmap::Shape shape_ = seqmap::Shape::Circular;
    bool orfs_ = false;
    std::optional<MapBand> band_;
    double first_ = 0, last_ = 0;
    std::optional<seqmap::MapLayout> layout_;
    // The drag under way: where it was pressed, the letter boundary there,
    // the angle (circle) or letters (line) swept so far.
    std::optional<QPointF> pressed_;
    std::optional<MapBand> bandBefore_;  // shown again when a drag selects nothing
    bool dragging_ = false;
    double dragFrom_ = 0;
    double swept_ = 0;
    double lastAngle_ = 0;
};
