// The command line's --sites, --digest and --orfs: restriction sites,
// digest fragments and open reading frames of every entry of the files
// given, one tab-separated line each on standard output.
#pragma once

#include <QCommandLineOption>
#include <functional>
#include <string>

class QCommandLineParser;

namespace cli {

struct AnalysisOptions {
    QCommandLineOption sites{QStringLiteral("sites")};
    QCommandLineOption enzymes{QStringLiteral("enzymes"), QString(), QStringLiteral("NAMES")};
    QCommandLineOption digest{QStringLiteral("digest"), QString(), QStringLiteral("NAMES")};
    QCommandLineOption orfs{QStringLiteral("orfs")};
    QCommandLineOption minLength{QStringLiteral("min-length"), QString(), QStringLiteral("N")};
    QCommandLineOption table{QStringLiteral("table"), QString(), QStringLiteral("N")};
    QCommandLineOption alternativeStarts{QStringLiteral("alternative-starts")};
    QCommandLineOption nested{QStringLiteral("nested")};

    // Adds them all to `parser`.
    void AddTo(QCommandLineParser& parser) const;
    // One of them is given.
    bool Asked(const QCommandLineParser& parser) const;
};

// Runs what the options ask for over the positional FILEs; returns the exit
// code: 0 done, 1 a FILE could not be read (the reason on the error stream),
// or what `usage` returns for wrong usage (it prints the reason).
int RunAnalysis(const QCommandLineParser& parser, const AnalysisOptions& options,
                const std::function<int(const std::string&)>& usage);

}  // namespace cli
