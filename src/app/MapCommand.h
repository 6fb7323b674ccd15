// The command line's --map: draws the map of one entry of a file into SVG or
// PNG, offscreen, with no window and no display.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Whether the arguments hold --map (before any "--").
bool WantsMap(int argc, char** argv);

// Runs `vantrel --map OUT.svg|OUT.png [--linear|--circular] [--entry NAME]
// [--width PX] FILE` (the program name first); returns the exit code: 0
// drawn, 1 the file could not be read (or holds no such entry) or OUT not
// written, 2 wrong usage. Needs a QGuiApplication.
int RunMap(const std::vector<std::string>& args);

}  // namespace cli
