// The map window: the map of the entry in the edit window, in a window of
// its own beside it, not modal. It follows the letters and the annotation
// as they are edited (redrawn once typing pauses) and shows the selection
// of the sequence view as a band. A click on a feature selects its letters
// (and its row in the features view), a click on a site puts the caret at
// its cut. A drag selects a stretch of letters (one across the origin of a
// circular entry stays one stretch), and Ctrl+K or "Add feature..." in the
// map's menu makes a feature of the stretch. Ctrl+0 shows the whole entry;
// "Save map..." writes what is drawn as SVG or PNG.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "AnnotationInStep.h"
#include "MapView.h"

class LetterIndex;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class MapWindow : public QWidget {
    Q_OBJECT
public:
    using Source = std::function<std::optional<AnnotationSource>()>;
    // A window of `editWindow` over the letters of `memo`, counted by `index`.
    MapWindow(QWidget* editWindow, QPlainTextEdit* memo, LetterIndex& index);

    void SetSource(Source source) { source_ = std::move(source); }
    // Shows the window with the map of the entry as it stands now.
    void ShowMap();
    // The letters or the annotation changed: redrawn once typing pauses.
    void SourceChanged();
    // Makes the map again now.
    void Refresh();
    // Writes the map as drawn to `path` (SVG or PNG by its name).
    bool SaveTo(const QString& path, QString* error);

    MapView* View() const { return view_; }
    // The location of a stretch on an entry of `length` letters: "a..b", or
    // "join(a..N,1..b)" across the origin; a single letter alone.
    static std::string LocationOf(const MapBand& band, std::size_t length);
    // The pause after a change before the map is made again.
    static constexpr int kRefreshDelayMs = 200;

signals:
    // A feature was clicked: its row in the entry's feature table.
    void FeatureChosen(std::size_t row);
    // The memo's caret or selection was set from the map.
    void CaretPlaced();
    // A feature is to be added at `location` (the stretch selected on the
    // map, or the empty text when there is none).
    void AddFeatureAt(const QString& location);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followSelection();
    void selectFeature(std::size_t feature);
    void placeAtSite(std::size_t site);
    void selectRange(const MapBand& band);
    void addFeature();
    void showMenu(const QPoint& at);
    void shapeChosen();
    void viewChanged();
    void saveMap();

    QWidget* editWindow_;
    QPlainTextEdit* memo_;
    LetterIndex& index_;
    Source source_;
    MapView* view_ = nullptr;
    QRadioButton* circular_ = nullptr;
    QRadioButton* linear_ = nullptr;
    QCheckBox* orfs_ = nullptr;
    QPushButton* save_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer refresh_;
    bool stale_ = true;
    bool shapeSet_ = false;  // the user chose a shape for this entry
    // A stretch across the origin selected on the map, which Memo1 cannot
    // show; kept as the band until Memo1's caret or selection moves.
    std::optional<MapBand> across_;
    bool placing_ = false;  // Memo1's caret is being set from the map
};
