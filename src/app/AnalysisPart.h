// What the sequence tools' "Sites" and "ORFs" parts share: a table of what
// a search of the letters found, the search run off the window's thread
// and run again once the user pauses after the letters change (on showing,
// while the part is hidden), the entry's annotation read through a source.
#pragma once

#include <QGroupBox>
#include <QTimer>
#include <cstdint>

#include "BackgroundWork.h"
#include "FeaturesView.h"

class LetterIndex;
class QAbstractItemModel;
class QTableView;

class AnalysisPart : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 300;

    AnalysisPart(const QString& title, QWidget* parent, LetterIndex& index);
    ~AnalysisPart() override;

    // Where the topology and the features are read from (the entry's
    // annotation lines and identifier).
    void SetSource(FeaturesView::Source source) { source_ = std::move(source); }
    // The letters changed: searched again once the user pauses (on showing, when hidden).
    void LettersChanged();
    // Searches now (off the window's thread); Ready tells when done.
    virtual void Search() = 0;

    QTableView* Table() const { return table_; }
    bool Searching() const { return work_.Busy(); }
    // The rows were found in the letters as they stand: false from a change
    // of the letters until a search of the changed letters has given its rows.
    bool RowsCurrent() const { return rowsCurrent_; }

signals:
    void LettersChosen(std::uint64_t first, std::uint64_t length);
    void Ready();

protected:
    void showEvent(QShowEvent* event) override;
    // The table of `model`, one row chosen at a time; its current row is
    // given to `chosen`.
    QTableView* createTable(QAbstractItemModel* model, const QString& name);
    // At the start of Search: the pause is over, the rows are the letters'.
    void searchStarts();
    // When a search's rows are shown.
    void rowsArrived() { rowsCurrent_ = !stale_; }
    // The letters changed, so the rows are no longer theirs.
    virtual void rowsWentStale() {}
    virtual void choose(int row) = 0;

    LetterIndex& index_;
    FeaturesView::Source source_;
    BackgroundWork work_;

private:
    QTimer pause_;
    bool stale_ = true;
    bool rowsCurrent_ = false;
    QTableView* table_ = nullptr;
};
