// The sequence tools' "ORFs" part: the open reading frames of the letters
// in six frames (across the origin of a circular entry), in a table with
// the columns "Location", "Frame", "Length (aa)" and "Start"; choosing a row
// selects its letters, "Copy translation" copies its translation. Found off
// the window's thread.
#pragma once

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

#include "BackgroundWork.h"
#include "FeaturesView.h"
#include "seq/analysis/Orfs.h"

class LetterIndex;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

class OrfModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { LocationColumn, FrameColumn, LengthColumn, StartColumn, Columns };
    explicit OrfModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The ORFs of `letters` (kept, for the start codons).
    void SetOrfs(std::vector<seq::analysis::Orf> orfs, std::shared_ptr<const std::string> letters);
    const seq::analysis::Orf* Row(int row) const;
    const std::string& Letters() const;

private:
    std::vector<seq::analysis::Orf> orfs_;
    std::shared_ptr<const std::string> letters_;
};

class OrfsView : public QGroupBox {
    Q_OBJECT
public:
    OrfsView(QWidget* parent, LetterIndex& index);
    ~OrfsView() override;

    // Where the topology and the genetic code of the CDS features are read from.
    void SetSource(FeaturesView::Source source) { source_ = std::move(source); }
    void LettersChanged();
    void Search();

    // Copies the chosen ORF's translation; false without a chosen row.
    bool CopyTranslation();

    QTableView* Table() const { return table_; }
    const OrfModel& Model() const { return *model_; }
    QComboBox* MinimumLength() const { return minLength_; }
    QComboBox* Code() const { return code_; }
    QCheckBox* AlternativeStarts() const { return alternative_; }
    QCheckBox* Nested() const { return nested_; }
    QLabel* Status() const { return status_; }
    bool Searching() const { return work_.Busy(); }

signals:
    void LettersChosen(std::uint64_t first, std::uint64_t length);
    void Ready();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(int row);

    LetterIndex& index_;
    FeaturesView::Source source_;
    BackgroundWork work_;
    QTimer pause_;
    bool stale_ = true;
    bool codeChosen_ = false;  // by the user; else the entry's
    int rowsCode_ = 1;         // the code of the rows shown

    OrfModel* model_ = nullptr;
    QComboBox* minLength_ = nullptr;
    QComboBox* code_ = nullptr;
    QCheckBox* alternative_ = nullptr;
    QCheckBox* nested_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* addCds_ = nullptr;
};
