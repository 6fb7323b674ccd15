// The text of a long document read a slice of blocks at a time while the
// event loop has nothing else to do, so that reading it never holds up a
// keystroke. Any change of the document ends the reading.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>
#include <functional>
#include <string>

class QTextDocument;

class TextReadAside : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        // A run of whole lines, as bytes, each line followed by '\n'.
        std::function<void(const std::string& lines)> slice;
        // The last line was handed over, and the document did not change.
        std::function<void()> done;
    };
    TextReadAside(QObject* parent, Handlers handlers);

    // Starts reading `document` once it has been left alone for `quietMs`;
    // a call before that starts the wait again.
    void Start(QTextDocument* document, int quietMs);
    void Stop();

private:
    void begin();
    void step();

    Handlers handlers_;
    QTimer quiet_;
    QTimer slice_;
    QPointer<QTextDocument> document_;
    QTextBlock block_;
    int revision_ = 0;
    std::string lines_;
};
