// Helpers for the window tests: the real windows, offscreen, and a way to
// act on a modal window (dialog, message box, edit window) once it shows.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <string>

namespace apptest {

// Creates Form1, Form2 and AboutBox as start-up does, once per process.
void EnsureWindows();

// Empties Form1's lists and rebuilds its grid.
void ResetMainWindow();

// Runs `action` on the next modal window that shows (polling the event loop
// until one appears, at most `timeoutMs`). Call it before the command that
// opens the window. The action must close the window.
void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs = 5000);

// True once a scheduled OnNextModal action has run.
bool ModalActionRan();

// The text of a message box, and a way to close it.
QString MessageText(QWidget* box);
void CloseMessage(QWidget* box);

// Writes bytes to a file.
void WriteFile(const QString& path, const std::string& bytes);
std::string ReadFile(const QString& path);

}  // namespace apptest
