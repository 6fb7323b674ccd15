// The open and save dialogs, the popup menu and the message box.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class QMenu;
class QAction;
class QWidget;

namespace forms {

// A file dialog taking a filter string "description|patterns|description|patterns|...",
// patterns separated by ";". FilterIndex counts from 1. Qt's own dialog widget
// is used, not the desktop's, so that it behaves the same everywhere and can
// be driven by tests.
class TFileDialog {
public:
    enum class Kind { Open, Save };
    explicit TFileDialog(Kind kind) : kind_(kind) {}

    QString Filter;
    int FilterIndex = 1;
    QString InitialDir;
    QString FileName;  // the full path chosen

    // Runs the dialog; true when the user chose a file.
    bool Execute(QWidget* parent = nullptr);

private:
    // The dialog's name filters as Qt takes them, one per choice.
    QStringList NameFilters() const;
    // The description shown for each choice.
    QStringList Descriptions() const;

    Kind kind_;
};

class TOpenDialog : public TFileDialog {
public:
    TOpenDialog() : TFileDialog(Kind::Open) {}
};

class TSaveDialog : public TFileDialog {
public:
    TSaveDialog() : TFileDialog(Kind::Save) {}
};

// A popup menu attached to no control, opened at a screen point.
class TPopupMenu : public QObject {
    Q_OBJECT
public:
    explicit TPopupMenu(QWidget* parent);
    ~TPopupMenu() override;
    QAction* AddItem(const QString& caption, std::function<void()> onClick);
    // Opens the menu with its top-left corner at the screen point (x, y).
    void Popup(int x, int y);
    QMenu* Menu() const { return menu_; }

private:
    QMenu* menu_;
};

// A modal message box with one text and an OK button.
void ShowMessage(const QString& text);

// Runs an event handler; an exception that escapes it is shown by the
// standard exception display and the program goes on.
void RunHandler(const std::function<void()>& handler);
void ShowException(const std::exception& error);

}  // namespace forms
