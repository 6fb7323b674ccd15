// What the command line's runs share: the arguments as the parser takes
// them, byte for byte, and the messages on standard error.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QCommandLineParser;

namespace cli {

// The arguments reach the parser as Latin-1, one character per byte, so that
// file names come back byte for byte whatever their encoding.
QString ArgText(const std::string& bytes);
std::string ArgBytes(const QString& text);

// Writes `text` to standard error at once.
void WriteErr(const std::string& text);

// Says "vantrel: REASON" and then `usage` on standard error; returns the
// exit code of wrong usage.
int UsageError(const char* usage, const std::string& reason);

// Parses `args` (the program name first; none: "vantrel" alone) with
// `parser`; false on wrong options, with the parser's errorText().
bool ParseArguments(QCommandLineParser& parser, const std::vector<std::string>& args);

}  // namespace cli
