// The main window: the list of entries, the reader, the writers and the
// commands on the list.
#pragma once

#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/Dialogs.h"
#include "forms/TForm.h"
#include "forms/TStringGrid.h"
#include "forms/TStringList.h"
#include "seq/LeftOut.h"
#include "seq/Progress.h"
#include "seq/Reader.h"
#include "seq/SeqUnit.h"

class QPushButton;
class QAction;
class QMenu;
class EntryModel;
class FindEntries;

class TForm1 : public forms::TForm {
    Q_OBJECT
public:
    // One sequence entry (the core's record).
    using SeqUnit = seq::SeqUnit;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls, as laid out in Unit1Layout.cpp.
    QPushButton* BitBtn1 = nullptr;  // "Add file"
    QPushButton* BitBtn2 = nullptr;  // "Save"
    forms::TStringGrid* StringGrid1 = nullptr;
    forms::TOpenDialog* OpenDialog1 = nullptr;
    forms::TSaveDialog* SaveDialog1 = nullptr;
    QPushButton* BitBtn3 = nullptr;  // "Edit"
    QPushButton* BitBtn4 = nullptr;  // "New"
    QPushButton* BitBtn5 = nullptr;  // "Delete"
    forms::TPopupMenu* PopupMenu1 = nullptr;
    QAction* All1 = nullptr;
    QAction* Selected1 = nullptr;
    QAction* Current1 = nullptr;
    forms::TPopupMenu* PopupMenu2 = nullptr;
    QAction* All2 = nullptr;
    QAction* Selected2 = nullptr;
    QPushButton* Button1 = nullptr;  // "About"

    // The grid's rows over the list, and the one place that changes it
    // (adding, editing, removing, restoring, sorting, marking); each change
    // tells the grid which rows changed.
    EntryModel* const EntryRows;
    // The model: the entries, each with its mark beside it (1 marked, 0 not),
    // read here and changed through EntryRows; Marks reads the marks in list
    // order.
    const seq::EntryList& Entries;
    const std::vector<std::int16_t>& Marks = Entries.Marks();
    std::array<char, 256> StartDir{};  // the current directory at start-up, or empty
    std::string TagId;
    std::string TagFasta;
    std::string TagSq;
    std::string TagEnd;
    std::string TagXx;
    std::string TagLocus;   // begins a GenBank entry
    std::string TagOrigin;  // ends a GenBank entry's annotation

    // The list has changed since the last "All" save wrote it: an entry saved
    // in the edit window, a new entry, a deletion. Entries only added from
    // files do not count. Closing the window asks before such work is lost.
    bool ListChanged = false;
    // Long work (reading, saving) shows its progress dialog only when it will
    // take longer than this many milliseconds; shorter work shows the busy pointer.
    int ProgressDelay = 1000;

    // Entries and letters.
    SeqUnit* NewEntry();
    // Releases a record held outside the list (the list releases its own
    // entries as they leave it).
    void FreeEntry(std::unique_ptr<SeqUnit>& entry);
    std::string CleanSequence(const std::string& text, std::int16_t mode);

    // Reading.
    std::string FileExtension(const std::string& path, std::int16_t mode);
    bool LoadFile(const std::string& path, std::uint8_t formatCode);

    // Writing (each returns a new list the caller owns).
    std::unique_ptr<forms::TStringList> BuildFileText(const SeqUnit* entry, std::int16_t choice);
    std::unique_ptr<forms::TStringList> WriteEmbl(const SeqUnit* entry);
    std::unique_ptr<forms::TStringList> WriteSeq(const SeqUnit* entry);
    std::unique_ptr<forms::TStringList> WriteFasta(const SeqUnit* entry);
    void SaveTextToFile(const forms::TStringList& text, const QString& path, std::int16_t choice);

    // The grid.
    void RefreshGrid();
    void StringGrid1SelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);

    // Event handlers.
    void BitBtn1Click(QObject* Sender);  // Add file
    void BitBtn2Click(QObject* Sender);  // Save menu
    void All2Click(QObject* Sender);
    void Selected2Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);  // Edit
    void StringGrid1DblClick(QObject* Sender);
    void BitBtn4Click(QObject* Sender);  // New
    void BitBtn5Click(QObject* Sender);  // Delete menu
    void All1Click(QObject* Sender);
    void Selected1Click(QObject* Sender);
    void Current1Click(QObject* Sender);
    void Button1Click(QObject* Sender);  // About
    void FormResize(QObject* Sender);
    // Asked before the window closes: with unsaved changes, whether to save
    // them all first, close without them or stay open.
    void FormCloseQuery(QObject* Sender, bool& CanClose);

    // The grid's context menu and its shortcuts (Unit1Tools.cpp): marks,
    // sorting and taking back the last delete. The designed buttons and
    // menus stay as they are.
    QMenu* ListMenu = nullptr;
    QAction* MarkAllAction = nullptr;       // "Mark all", Ctrl+A
    QAction* UnmarkAllAction = nullptr;     // "Unmark all", Ctrl+Shift+A
    QAction* InvertMarksAction = nullptr;   // "Invert marks"
    QAction* SortByIdentifierAction = nullptr;
    QAction* SortByLengthAction = nullptr;
    QAction* SortByKindAction = nullptr;
    QAction* OriginalOrderAction = nullptr;
    QAction* UndoDeleteAction = nullptr;    // "Undo delete", Ctrl+Z
    QAction* FindEntriesAction = nullptr;   // "Find entries...", Ctrl+F
    QAction* CopyAsFastaAction = nullptr;   // "Copy as FASTA", Ctrl+C
    QAction* PasteEntriesAction = nullptr;  // "Paste entries", Ctrl+V
    // The find window, made the first time it is asked for.
    FindEntries* FindWindow = nullptr;
    void MarkAll();
    void UnmarkAll();
    void InvertMarks();
    void SortBy(seq::EntryList::SortKey key);
    void RestoreOriginalOrder();
    // Puts the entries of the last Delete back where they stood, with their marks.
    void UndoDelete();
    // Opens the find window, or brings it to the front.
    void OpenFindWindow();
    // The clipboard (Unit1Clipboard.cpp): the marked entries, or the current
    // one when none is marked, copied as FASTA text; the clipboard's text
    // read as a file and its entries appended.
    void CopyAsFasta();
    void PasteEntries();

    // Adds files in order, each as Add file does: a file that cannot be read
    // completely gives the message; the grid shows what was read.
    void AddFiles(const QStringList& paths);

    // The tags as the core reads them.
    seq::Tags tags() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window are added as Add file adds them (Unit1Drop.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();  // Unit1Layout.cpp
    void CreateShortcuts();  // Unit1Keys.cpp
    void CreateListMenu();   // Unit1Tools.cpp
    // Whether the list had changed before the last Delete, for its undo.
    bool changedBeforeDelete_ = false;
    // A Delete is about to change the list: it can be taken back.
    void deleting();
    // What follows "Cannot read file correctly" when the file ended inside
    // a GenBank record or one kept in the IUPAC set: which entry is cut short.
    QString cutShortNote(seq::ReadStatus status) const;
    // LoadFile with a progress hook; the result also says whether the read
    // was cancelled and what the letter rule left out.
    seq::ReadResult loadFile(const std::string& path, std::uint8_t formatCode, const seq::Progress& progress);
    // Saves every entry or the marked ones, as All2Click and Selected2Click
    // do; true once the file is written.
    bool saveEntries(bool onlyMarked);
};

extern TForm1* Form1;
