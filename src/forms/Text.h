// The one conversion between byte strings and what widgets show.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace forms {

// Shows bytes as UTF-8 where they are valid UTF-8, else as Latin-1, so every
// byte stays visible and readable.
QString FromBytes(std::string_view bytes);

// What the user typed, stored as UTF-8.
std::string ToBytes(const QString& text);

// Like ToBytes, but gives back `original` itself when `text` is what
// FromBytes(original) shows: an unchanged line keeps its exact bytes, whatever
// their encoding.
std::string ToBytesKeeping(const QString& text, std::string_view original);

}  // namespace forms
