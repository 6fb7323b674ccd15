// The question before the edit window drops the changes made in it.
#pragma once

class QWidget;

// Asks "Discard the changes to this entry?" with "Discard" and "Keep
// editing" (the default, and Escape); returns whether to discard.
bool AskDiscardChanges(QWidget* parent);
