/*
 * Turns `--map OUT.svg|OUT.png ... FILE` into a drawn map: WantsMap scans the raw arguments so the
 * caller can pick this command before any parsing, and RunMap parses and checks the options, reads
 * the one FILE, picks an entry and hands it to WriteMapFile. Every usage fault goes through
 * UsageError with kMapUsage. A file that cannot be read, a missing entry or an unwritten OUT
 * returns ExitFileError. Success returns ExitOk.
 */
#include "MapCommand.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <cstdio>
#include <cstring>

#include "ArgumentText.h"
#include "CommandLine.h"
#include "MapPainter.h"
#include "map/EntryMap.h"
#include "seq/EntryList.h"
#include "seq/FileName.h"
#include "seq/Reader.h"

namespace cli {

namespace {

const char kMapUsage[] = "Usage: vantrel --map OUT.svg|OUT.png [--linear|--circular] [--entry NAME] [--width PX] FILE\n";

int usage(const std::string& reason)
{
    return UsageError(kMapUsage, reason);
}

}  // namespace

bool WantsMap(int argc, char** argv)
{
    // Starts at 1 to skip the program name; a "--" ends the options, so a "--map" after it is a
    // file name and not this command.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        // Catches both the "--map OUT" and the "--map=OUT" forms; the 6 is the length of "--map=".
        if (std::strcmp(argv[i], "--map") == 0 || std::strncmp(argv[i], "--map=", 6) == 0)
            return true;
    }
    return false;
}

int RunMap(const std::vector<std::string>& args)
{
    QCommandLineParser parser;
    // Lets a single dash read as a long option, so "-map" means "--map".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption map(QStringLiteral("map"), QString(), QStringLiteral("OUT"));
    const QCommandLineOption linear(QStringLiteral("linear"));
    const QCommandLineOption circular(QStringLiteral("circular"));
    const QCommandLineOption entry(QStringLiteral("entry"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption width(QStringLiteral("width"), QString(), QStringLiteral("PX"));
    for (const QCommandLineOption* o : {&map, &linear, &circular, &entry, &width})
        parser.addOption(*o);
    if (!ParseArguments(parser, args))
        return usage(ArgBytes(parser.errorText()));
    // The parser keeps every value of a repeated option and value() would quietly take one of
    // them, so a repeat is refused instead.
    for (const QCommandLineOption* o : {&map, &entry, &width})
        if (parser.values(*o).size() > 1)
            return usage("--" + ArgBytes(o->names().front()) + " is given more than once");
    // When --map is absent its value is empty, so the suffix check below also catches a missing
    // --map.
    const std::string out = ArgBytes(parser.value(map));
    const QString outName = parser.value(map);
    if (!outName.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) &&
        !outName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return usage("--map writes OUT.svg or OUT.png, not '" + out + "'");
    if (parser.isSet(linear) && parser.isSet(circular))
        return usage("--linear and --circular exclude each other");
    // The default width when --width is not given; it reaches WriteMapFile as the layout's width.
    double px = 1000;
    if (parser.isSet(width)) {
        bool ok = false;
        // toInt fails on anything but a plain integer, so "1e3" or "800px" is refused like an
        // out-of-range number.
        const int value = parser.value(width).toInt(&ok);
        if (!ok || value < 100 || value > 20000)
            return usage("--width takes a number of pixels from 100 to 20000");
        px = value;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return usage(files.isEmpty() ? "--map needs a FILE" : "--map draws one FILE");

    const std::string path = ArgBytes(files.front());
    seq::EntryList entries;
    const seq::ReadResult read = seq::ReadFile(path, seq::FormatCodeForPath(path), entries);
    if (!read.Complete()) {
        WriteErr("Cannot read file correctly: " + path + (read.reason.empty() ? "" : ": " + read.reason) + "\n");
        return ExitFileError;
    }
    // entries.size() marks "none chosen yet"; the loop stops at the first match. Without --entry
    // that is the first entry; with it, the first whose stored or shown name equals NAME.
    std::size_t chosen = entries.size();
    const std::string wanted = ArgBytes(parser.value(entry));
    for (std::size_t i = 0; i < entries.size() && chosen == entries.size(); ++i) {
        const seq::EntryView e = entries.View(i);
        if (!parser.isSet(entry) || e.Name == wanted || seqmap::ShownName(e.Name) == wanted)
            chosen = i;
    }
    if (chosen == entries.size()) {
        WriteErr(parser.isSet(entry) ? "vantrel: " + path + " holds no entry named '" + wanted + "'\n"
                                     : "vantrel: " + path + " holds no entry\n");
        return ExitFileError;
    }
    const seq::EntryView e = entries.View(chosen);
    const seqmap::MapInput input = seqmap::MapInputOf(e);
    // An explicit --circular or --linear wins; with neither, the entry's own circular flag picks
    // the shape.
    const bool round = parser.isSet(circular) || (!parser.isSet(linear) && input.circular);
    QString error;
    if (!WriteMapFile(outName, input, round ? seqmap::Shape::Circular : seqmap::Shape::Linear, px, std::nullopt, &error)) {
        WriteErr("vantrel: cannot write " + out + ": " + ArgBytes(error) + "\n");
        return ExitFileError;
    }
    return ExitOk;
}

}  // namespace cli
