// The sequence tools' features view: the entry's features in a table (key,
// location as "Update annotation" would write it, strand, length, name, and
// whether an edit has cut them), kept current as the letters and the
// annotation lines change; choosing a row selects the feature's letters.
// For a CDS it shows the translation and its verdict against /translation.
#pragma once

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "AnnotationInStep.h"
#include "seq/features/FeatureList.h"

class LetterIndex;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The rows of the features view, one per feature in the order of the table,
// kept in step with the letter edits.
class FeatureModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Key, Location, Strand, Length, Name, State, Columns };
    explicit FeatureModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The features of `entry` (its letters those the edits start from),
    // moved through `edits` over `letters`; the view starts afresh.
    void Reset(const seq::EntryView& entry, const std::vector<seq::features::Edit>& edits, std::string_view letters);
    // The rows moved through the edits made since the last time, in place,
    // keeping the view's current row.
    void Follow(const std::vector<seq::features::Edit>& edits, std::string_view letters);
    void Clear();
    // The edits the rows have followed.
    std::size_t Followed() const { return list_.Followed(); }
    const std::vector<seq::features::FeatureRow>& Rows() const { return list_.Rows(); }

private:
    seq::features::FeatureList list_;
};

class FeaturesView : public QGroupBox {
    Q_OBJECT
public:
    using Source = std::function<std::optional<AnnotationSource>()>;
    // The features of what `source` gives, over the letters `index` counts.
    FeaturesView(QWidget* parent, LetterIndex& index);

    void SetSource(Source source) { source_ = std::move(source); }
    // The letters changed: the rows follow the edits once the user pauses
    // (at once on showing, when hidden).
    void SourceChanged();
    // The annotation lines or the identifier changed: the rows are made
    // afresh, likewise.
    void AnnotationChanged();
    // Brings the rows up to date now.
    void Refresh();

    QTableView* Table() const { return table_; }
    const FeatureModel& Model() const { return *model_; }

    // The rows the table shows at the tools window's first size.
    static constexpr int kRowsShown = 15;
    // The pause after a change before the rows are made again.
    static constexpr int kRefreshDelayMs = 150;

signals:
    // A row was chosen: select `length` letters from 0-based letter `first`.
    void LettersChosen(std::uint64_t first, std::uint64_t length);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(int row);
    void showDetail(int row);
    int currentRow() const;
    std::string featureLetters(int row);
    void copyLetters();
    void copyTranslation();

    LetterIndex& index_;
    Source source_;
    FeatureModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* verdict_ = nullptr;
    QPlainTextEdit* translation_ = nullptr;
    QPushButton* copyLetters_ = nullptr;
    QPushButton* copyTranslation_ = nullptr;
    QTimer refresh_;
    bool stale_ = true;
    bool annotationStale_ = true;  // the rows are made afresh at the next refresh
    bool refreshing_ = false;
};
