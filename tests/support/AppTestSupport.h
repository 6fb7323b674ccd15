// Helpers for the window tests: the real windows, offscreen, their message
// boxes, files and a temporary folder. The modal hook, the grid and menu
// helpers and the process runner have headers of their own, included here.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <string>

#include "GridHelpers.h"
#include "ModalHook.h"
#include "VantrelProcess.h"

namespace apptest {

// Creates Form1, Form2 and AboutBox as start-up does, once per process.
void EnsureWindows();

// Empties Form1's lists and rebuilds its grid.
void ResetMainWindow();

// The text of a message box, and a way to close it.
QString MessageText(QWidget* box);
void CloseMessage(QWidget* box);

// Writes bytes to a file, and reads them back (empty if it cannot be read).
void WriteFile(const QString& path, const std::string& bytes);
std::string ReadFile(const QString& path);

// The bytes of a std::string as a QByteArray.
QByteArray Bytes(const std::string& s);

// A fresh folder of the test's own, removed when the object goes.
class TempFolder {
public:
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Every name in the folder (or in `sub` of it), hidden ones and
    // devices, pipes and dangling links included.
    QStringList Names(const QString& sub = {}) const;
    // Removes everything in the folder.
    void Empty();

private:
    QTemporaryDir dir_;
};

}  // namespace apptest
