// The designed faces, mapped once to faces installed here.
#pragma once

#include <QFont>

namespace forms {

// Maps "MS Sans Serif" to an installed sans face and "Lucida Console" to an
// installed fixed-pitch face. Call once at start-up, before any window.
void InstallFontSubstitutes();

// The designed face at a pixel height.
QFont DesignFont(const QString& family, int pixelSize);

}  // namespace forms
