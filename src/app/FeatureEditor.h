// Features made, changed and removed by hand in the edit window: Ctrl+K and
// "Add feature..." in the sequence view, and the features view's "Add...",
// "Edit...", "Delete" and "Update translation" (Insert, Enter or a double
// click, Delete). Each writes the feature's lines into the annotation memo
// in the entry's own layout, leaving every other line as it is, and is one
// step of an undo stack that Ctrl+Z and Ctrl+Shift+Z walk in the features
// view. "Cancel" drops them with the window's other changes.
#pragma once

#include <QObject>
#include <QUndoStack>
#include <optional>
#include <string>
#include <vector>

#include "seq/features/FeatureLines.h"

class FeaturesView;
class LetterIndex;
class QMenu;
class QPushButton;
class QWidget;
class TForm2;

class FeatureEditor : public QObject {
    Q_OBJECT
public:
    FeatureEditor(TForm2& window, LetterIndex& index);
    ~FeatureEditor() override;

    // A new entry in the window: nothing to undo.
    void Reset();

    // The commands; each returns whether it changed the annotation. A row
    // is one of the features view (-1: its current row).
    bool AddFromSelection(QWidget* parent);
    // The same for a location given as text: a selection made elsewhere (on
    // a map, "a..b" with a > b across the origin of a circular entry), or
    // an ORF made a CDS (key "CDS").
    bool AddAt(QWidget* parent, const std::string& location, const std::string& key = "misc_feature");
    bool EditFeature(int row = -1);
    bool DeleteFeature(int row = -1);
    bool UpdateTranslation(int row = -1);

    QUndoStack& Undo() { return undo_; }
    // The annotation lines as bytes, as the window's AnnotationLines gives
    // them; kept aside while only these commands change them.
    const std::vector<std::string>& Lines();

    // Writes `changes` into the annotation memo, or takes them back.
    void Apply(const std::vector<seq::features::LineChange>& changes, bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindFeaturesView();
    void addMenuCommand(QMenu& menu);
    void enableCommands();
    FeaturesView* view() const;
    int rowOf(int row) const;
    // Brings the annotation onto the letters as they stand; `row` follows
    // the feature it named (-1 when it went with its letters).
    bool inStep(int* row);
    bool canHoldFeatures() const;
    // Why the entry takes no features; empty when it does.
    QString refusal() const;
    // The row of a feature the commands may change, brought in step first;
    // -1 when there is none.
    int editableRow(int row);
    // The feature of that row as the dialog shows it.
    std::optional<seq::features::FeatureText> textAt(std::size_t row);
    bool run(QWidget* parent, const seq::features::FeatureText& feature, seq::features::FeatureText& result);
    void push(const QString& what, std::vector<seq::features::LineChange> changes);

    TForm2& window_;
    LetterIndex& index_;
    QUndoStack undo_;
    bool applying_ = false;
    std::optional<std::vector<std::string>> lines_;
    QPushButton* addButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* translationButton_ = nullptr;
};
