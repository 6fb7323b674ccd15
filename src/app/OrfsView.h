// The sequence tools' "ORFs" part: the open reading frames of the letters
// in six frames (across the origin of a circular entry), in a table with
// the columns "Location", "Frame", "Length (aa)" and "Start"; choosing a row
// selects its letters, "Copy translation" copies its translation and "Add
// as CDS" makes a CDS feature of it through the feature dialog. Found off
// the window's thread.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnalysisPart.h"
#include "seq/analysis/Orfs.h"

class LetterIndex;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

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

class OrfsView : public AnalysisPart {
    Q_OBJECT
public:
    OrfsView(QWidget* parent, LetterIndex& index);
    ~OrfsView() override;

    // Searches now; the topology and the genetic code of the CDS features
    // are read from the source.
    void Search() override;

    // Copies the chosen ORF's translation; false without a chosen row.
    bool CopyTranslation();

    // Where "Add as CDS" goes: `refusal` says why the entry takes no
    // features (empty when it does), `add` makes a CDS at a location in
    // the Feature Table Definition's form and says whether it did.
    void SetFeatureTarget(std::function<QString()> refusal, std::function<bool(const std::string&)> add);
    // Makes a CDS of the chosen ORF; false without a chosen row, or when
    // the entry takes no features or the dialog was cancelled.
    bool AddAsCds();

    const OrfModel& Model() const { return *model_; }
    QComboBox* MinimumLength() const { return minLength_; }
    QComboBox* Code() const { return code_; }
    QCheckBox* AlternativeStarts() const { return alternative_; }
    QCheckBox* Nested() const { return nested_; }
    QLabel* Status() const { return status_; }
    QPushButton* AddCds() const { return addCds_; }

protected:
    void showEvent(QShowEvent* event) override;
    void choose(int row) override;
    void rowsWentStale() override { enableAddCds(); }

private:
    void enableAddCds();
    const seq::analysis::Orf* chosenOrf() const;

    std::function<QString()> refusal_;
    std::function<bool(const std::string&)> add_;
    bool codeChosen_ = false;  // by the user; else the entry's
    int rowsCode_ = 1;         // the code of the rows shown

    OrfModel* model_ = nullptr;
    QComboBox* minLength_ = nullptr;
    QComboBox* code_ = nullptr;
    QCheckBox* alternative_ = nullptr;
    QCheckBox* nested_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* addCds_ = nullptr;
};
