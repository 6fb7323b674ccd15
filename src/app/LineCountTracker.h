// Keeps the letters on each line of a memo in step with its text.
#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "forms/TMemo.h"

class QTextDocument;

// Every change of the memo's text reaches the tracker, however it was made
// (typing, pasting through the keyboard or the context menu, undo and redo,
// dropping), with the range it replaced. Only the counts of the lines in that
// range are redone, so the counts always hold the letters of every line.
class LineCountTracker : public QObject {
    Q_OBJECT
public:
    // Follows `memo`, whatever document it shows; `counts` gets one entry per
    // line of it (a last line that is empty is no line).
    LineCountTracker(forms::TMemo* memo, std::vector<std::int32_t>& counts);

    // Runs `replace`, which gives the memo a whole new text or document whose
    // counts the caller has put in the counts already. That change is neither
    // counted nor reported as an edit.
    void Replace(const std::function<void()>& replace);
    // Empties the counts; the next change recounts every line.
    void Clear();
    // Whether the counts have been kept up and hold one entry per line.
    bool InStep() const;
    void RecountAll();

signals:
    // The text changed by any way other than Replace.
    void Edited();

private:
    void contentsChange(int position, int charsRemoved, int charsAdded);
    void follow(QTextDocument* document);

    forms::TMemo* memo_;
    std::vector<std::int32_t>& counts_;
    QTextDocument* document_ = nullptr;
    // The document's blocks after the last change; 0 while the counts are
    // out of step (a document has at least one block).
    int blocks_ = 0;
};
