// The lines of the edit window's sequence view: how letters are laid out on
// them, and how the letters on one of them are counted.
#pragma once

#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The laid-out text of `letters`: `width` letters a line, grouped by ten,
// each line ending in a line break. `counts` gets the letters of each line.
std::string LayOutLetters(std::string_view letters, std::size_t width, std::vector<std::int32_t>& counts);

// The number of sequence letters in a line, as CleanSequence in mode 0 would
// keep them.
std::int32_t LettersIn(QStringView line);
