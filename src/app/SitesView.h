// The sequence tools' "Sites" part: the enzymes that cut the letters, in a
// table with the columns "Enzyme", "Site", "Cuts" and "Positions", its
// filters ("Sold", "All", "Once", "Twice", "At most N" and a name), the
// chosen enzyme's sites one after another in the sequence view, and the
// digest of the checked enzymes with its gel. The search runs off the
// window's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "AnalysisPart.h"
#include "seq/analysis/Digest.h"
#include "seq/analysis/Methylation.h"

class GelWindow;
class LetterIndex;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class SitesModel;

class SitesView : public AnalysisPart {
    Q_OBJECT
public:
    SitesView(QWidget* parent, LetterIndex& index);
    ~SitesView() override;

    // Searches now (off the window's thread); Ready tells when done. The
    // topology is read from the entry's ID or LOCUS line.
    void Search() override;

    // The chosen enzyme's next (or previous) site, selected; false when no
    // enzyme is chosen.
    bool NextSite(bool forward = true);
    // Lists the fragments of the checked enzymes; false when none is checked.
    bool Digest();
    // Shows the gel of the fragments listed.
    void ShowGel();

    SitesModel& Model() const { return *model_; }
    QTableWidget* Fragments() const { return fragments_; }
    GelWindow* Gel() const { return gel_; }
    QLabel* Readout() const { return readout_; }

signals:
    // The gel window was made, on the first "Gel".
    void GelMade(QWidget* gel);

protected:
    void hideEvent(QHideEvent* event) override;
    void choose(int row) override;

private:
    void applyFilter();
    void showSite();

    SitesModel* model_ = nullptr;
    QComboBox* filter_ = nullptr;
    QSpinBox* most_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* readout_ = nullptr;
    QPushButton* digestButton_ = nullptr;
    QPushButton* gelButton_ = nullptr;
    QTableWidget* fragments_ = nullptr;
    GelWindow* gel_ = nullptr;

    // What the last search saw.
    std::size_t length_ = 0;
    bool circular_ = false;
    std::unique_ptr<seq::analysis::Methylation> methylation_;
    std::vector<seq::analysis::Fragment> digest_;
    QString digestName_;
    int chosenRow_ = -1;
    std::size_t site_ = 0;  // of the chosen row
};
