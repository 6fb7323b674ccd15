// Helpers for the window tests: the real windows, offscreen, their message
// boxes, files and a temporary folder. The modal hook, the grid and menu
// helpers and the process runner have headers of their own, included here.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

#include "CoreTestSupport.h"
#include "GridHelpers.h"
#include "ModalHook.h"
#include "VantrelProcess.h"

namespace apptest {

// Creates Form1, Form2 and AboutBox as start-up does, once per process.
void EnsureWindows();

// Empties Form1's lists (the grid follows, its cursor in row 1).
void ResetMainWindow();

// The text of a message box, and a way to close it.
QString MessageText(QWidget* box);
void CloseMessage(QWidget* box);

// Writes bytes to a file, and reads them back (empty if it cannot be read).
void WriteFile(const QString& path, const std::string& bytes);
std::string ReadFile(const QString& path);

// The bytes of a std::string as a QByteArray.
QByteArray Bytes(const std::string& s);

// The test's own temporary folder (coretest::TempFolder), with its paths
// and names as Qt strings for the windows.
class QtTempFolder {
public:
    bool isValid() const { return !folder_.path().empty(); }
    QString path() const { return QFile::decodeName(folder_.path().c_str()); }
    QString Path(const QString& name) const { return path() + QLatin1Char('/') + name; }
    // Every name in the folder (or in `sub` of it), hidden ones and
    // devices, pipes and dangling links included.
    QStringList Names(const QString& sub = {}) const;
    // Removes everything in the folder.
    void Empty() const { folder_.Empty(); }

private:
    coretest::TempFolder folder_;
};

}  // namespace apptest
