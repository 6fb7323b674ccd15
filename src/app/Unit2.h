// The edit window: one entry's identifier, annotation and letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnnotationInStep.h"
#include "LetterIndex.h"
#include "PreparedReverse.h"
#include "forms/TForm.h"
#include "forms/TMemo.h"
#include "seq/SeqUnit.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class FeatureEditor;
class QTextDocument;
class MapWindow;
class TextReadAside;
class SequenceTools;

class TForm2 : public forms::TForm {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Controls, as laid out in Unit2Layout.cpp.
    QLabel* Label3 = nullptr;        // "Sequence"
    forms::TMemo* Memo1 = nullptr;   // the sequence view
    QLabel* Label1 = nullptr;        // "ID"
    QLineEdit* Edit1 = nullptr;      // the identifier
    QLabel* Label2 = nullptr;        // "Info"
    forms::TMemo* Memo2 = nullptr;   // the annotation lines
    QPushButton* Button3 = nullptr;  // "Invers sequence"
    QLabel* Label5 = nullptr;        // status text
    QGroupBox* GroupBox1 = nullptr;  // "Riziva counter"
    QLabel* Label4 = nullptr;        // the counter
    QPushButton* Button1 = nullptr;  // "Save"
    QPushButton* Button2 = nullptr;  // "Cancel"
    // Find, Go to letter and the caret's readout: a tool window of its own.
    SequenceTools* Tools = nullptr;
    // The map of the entry (Ctrl+M): a window of its own.
    MapWindow* Map = nullptr;

    // Letters on each laid-out line of Memo1.
    std::int32_t LettersPerLine = 60;
    // The number of sequence letters on each line of Memo1, one entry per
    // line: the letter index's figures.
    std::vector<std::int32_t> LineCounts() const { return index_.LineCounts(); }

    bool Reversed = false;
    bool Saved = false;
    seq::SeqUnit* EditedEntry = nullptr;  // borrowed for one EditEntry call
    std::int32_t InitialHeight = 0;
    // The window's height at the end of the previous resize (InitialHeight
    // before the first).
    std::int32_t LastHeight = 0;

    // The changes of the letters since EditEntry opened the window, in the
    // counter's numbering, as they were made.
    const std::vector<seq::features::Edit>& LetterEdits() const { return index_.Edits(); }
    // The identifier and annotation lines as they stand in the window, with
    // the letters it opened with and the edits since: what "Update
    // annotation" and the features view move. None while no entry is open.
    std::optional<AnnotationSource> AnnotationNow() const;

    // Whether "Save" would store anything other than the entry holds: the
    // identifier, the annotation lines (features made by hand among them)
    // or the letters. Asked before "Cancel" or the close box drops them.
    bool EntryChanged();
    // The annotation lines as they stand in Memo2, as bytes (a line shown as
    // the entry has it keeps the entry's bytes).
    std::vector<std::string> AnnotationLines() const { return EditedEntry ? memo2Lines(EditedEntry->Info) : std::vector<std::string>{}; }
    // Brings the annotation lines in step with the letters typed since the
    // window opened, asking as "Save" asks, and counts the letters from
    // there: what a feature made by hand is placed on. False when the user
    // cancelled. Nothing is asked while the letters stand as they were.
    bool AnnotationOnLettersNow();
    FeatureEditor* FeatureCommands() const { return featureEditor_.get(); }

    // Shows the window modally for `entry`, which it changes only on "Save";
    // returns whether the user saved.
    bool EditEntry(seq::SeqUnit* entry);

    // Inserts a blank after every ten letters (see seq::GroupByTen).
    std::string GroupByTen(const std::string& text);

    // The sequence view and its counter.
    void ShowSequence(const std::string& sequence);
    void UpdateCounter();

    // Event handlers.
    void Memo1Click(QObject* Sender);
    void Memo1KeyUp(QObject* Sender, std::uint16_t& Key, Qt::KeyboardModifiers Shift);
    void FormClose(QObject* Sender);
    void Button1Click(QObject* Sender);  // Save
    void Button2Click(QObject* Sender);  // Cancel
    void Button3Click(QObject* Sender);  // Invers sequence
    void FormResize(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();  // Unit2Layout.cpp
    // The window's outer bounds and limits (Unit2Layout.cpp); applied again
    // once the window first shows and its frame is known.
    void SetWindowBounds();
    bool shownBefore_ = false;

    void memo1Edited();
    void swapInDocument(std::unique_ptr<QTextDocument> document);
    bool swapToPrepared();
    // The letters of all lines of Memo1, cleaned in `mode`.
    std::string memo1Letters(std::int16_t mode) const;
    // The lines of Memo2 as bytes; a line shown as it was keeps its own.
    std::vector<std::string> memo2Lines(const std::vector<std::string>& shown) const;
    // The letter rule, or for an entry that keeps every IUPAC letter
    // (seq::KeepsIupacLetters, as opened) that set's.
    std::string cleanSequence(const std::string& text, std::int16_t mode) const;
    seq::LetterSet letterSet() const { return index_.CountedSet(); }
    const std::string& tagSq() const;
    // The line that ends an entry's annotation: "SQ", or "ORIGIN" for a GenBank entry.
    const std::string& headerTag(const seq::SeqUnit& entry) const;
    // The identifier and annotation lines of `entry` as they stand in the
    // window, with the letters it opened with (if any) and the edits since.
    AnnotationSource annotationOf(const seq::SeqUnit& entry) const;

    // The letters ShowSequence laid out, while Memo1 still shows just them;
    // or, after an edit, the letters read again once typing stopped.
    std::optional<std::string> shownLetters_;
    // A long sequence's letters read again a slice at a time once typing
    // stops, so that "Invers sequence" and "Save" find them ready as for an
    // untouched entry (Unit2Aside.cpp).
    void createReadAside();
    void readAgainLater();
    void stopReadingAgain();
    void lettersReadSlice(const std::string& lines);
    void lettersRead();
    std::unique_ptr<TextReadAside> readAside_;
    std::string readLetters_;
    bool readClean_ = true;
    // The letters the window opened with (the entry's own, or a cleaned
    // copy when they held more than letters), while it is open.
    const std::string* openedLetters_ = nullptr;
    std::string openedCleaned_;
    // Their reverse complement, laid out aside for "Invers sequence", for
    // sequences from this length on.
    static constexpr std::size_t kPrepareFrom = 200000;
    PreparedReverse prepared_;
    // The letters on each line of Memo1, kept on the document it shows; the
    // counter and the sequence tools read them.
    LetterIndex index_;
    // Goes before the index it reads.
    std::unique_ptr<MapWindow> map_;
    void createMap();  // Unit2Map.cpp
    // Features made, changed and removed by hand, with their undo.
    std::unique_ptr<FeatureEditor> featureEditor_;
    // "Cancel" has asked (or had nothing to ask) before it closes.
    bool discardAnswered_ = false;
};

extern TForm2* Form2;
