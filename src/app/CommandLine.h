// The command line: batch conversion without a window, help and version.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "seq/SeqUnit.h"

namespace cli {

// Exit codes of the command line.
enum : int { ExitOk = 0, ExitFileError = 1, ExitUsage = 2 };

// True when the arguments ask for something the command line answers without
// a window (--convert, --help, --version, or any other long option, which is
// then reported as wrong usage), so that no display is needed. Arguments after
// "--" are file names.
bool WantsCommandLine(int argc, char** argv);

// Parses the arguments (the program name first) and runs what they ask for;
// returns the exit code. Needs a QCoreApplication.
int RunCommandLine(const std::vector<std::string>& args);

// The output choice a FORMAT names (embl, seq, fasta, source, or 1 to 4);
// none for anything else.
std::optional<seq::SaveChoice> ChoiceForFormat(const std::string& format);

}  // namespace cli
