// What several window tests do the same way: edit an entry in the edit
// window, and drop files on the main window.
#pragma once

#include <QList>
#include <QUrl>
#include <functional>

#include "seq/SeqUnit.h"

namespace apptest {

// Runs EditEntry on `entry` and `act` while the window is shown; presses
// "Cancel" afterwards if `act` left the window open. Returns EditEntry's
// result.
bool Edit(seq::SeqUnit& entry, const std::function<void()>& act);

// Drops `urls` on the main window as a file manager does: enter, move, drop.
// False when the window refuses them.
bool DropUrls(const QList<QUrl>& urls);

}  // namespace apptest
