/*
 * Reads a QTextDocument's blocks in slices on an idle timer, but only after a quiet delay. Each
 * slice's text goes to the slice handler as bytes, and done is called after the last block. Start
 * restarts the quiet wait, begin records the document's revision, and step stops the whole reading
 * if the revision moves or the document is gone.
 */
#include "TextReadAside.h"

#include <QTextDocument>

#include "forms/Text.h"

namespace {
// About a millisecond of reading a slice.
constexpr int kBlocksASlice = 2000;
}  // namespace

TextReadAside::TextReadAside(QObject* parent, Handlers handlers) : QObject(parent), handlers_(std::move(handlers))
{
    quiet_.setSingleShot(true);
    connect(&quiet_, &QTimer::timeout, this, &TextReadAside::begin);
    // A timer of no interval fires whenever the event loop is idle, after
    // any input waiting.
    slice_.setInterval(0);
    connect(&slice_, &QTimer::timeout, this, &TextReadAside::step);
}

void TextReadAside::Start(QTextDocument* document, int quietMs)
{
    Stop();
    document_ = document;
    quiet_.start(quietMs);
}

void TextReadAside::Stop()
{
    quiet_.stop();
    slice_.stop();
    block_ = QTextBlock();
    lines_.clear();
}

void TextReadAside::begin()
{
    if (!document_)
        return;
    block_ = document_->firstBlock();
    revision_ = document_->revision();
    slice_.start();
}

void TextReadAside::step()
{
    // Any edit since begin bumps the revision, so the reading ends without calling done.
    if (!document_ || document_->revision() != revision_) {
        Stop();
        return;
    }
    QString text;
    // Each slice takes up to 2000 blocks and ends each one with a newline.
    for (int i = 0; i < kBlocksASlice && block_.isValid(); ++i, block_ = block_.next()) {
        text += block_.text();
        text += QLatin1Char('\n');
    }
    lines_ = forms::ToBytes(text);
    if (handlers_.slice)
        handlers_.slice(lines_);
    if (!block_.isValid()) {
        Stop();
        if (handlers_.done)
            handlers_.done();
    }
}
