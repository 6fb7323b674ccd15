#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

#include "seq/EntryFile.h"
#include "seq/FileName.h"
#include "seq/OutputFile.h"
#include "seq/Reader.h"

namespace cli {

namespace {
const char kUsage[] =
    "Usage: vantrel [FILE...]\n"
    "       vantrel --convert FORMAT OUTPUT INPUT...\n"
    "       vantrel --help | --version\n";

const char kHelp[] =
    "Vantrel, an editor for nucleotide sequence files.\n"
    "\n"
    "Usage: vantrel [FILE...]\n"
    "       vantrel --convert FORMAT OUTPUT INPUT...\n"
    "\n"
    "Without options, starts the editor with each FILE added in order, as\n"
    "\"Add file\" adds it.\n"
    "\n"
    "With --convert, runs without a window: adds each INPUT as \"Add file\" does,\n"
    "then saves every entry into OUTPUT as \"Save\", \"All\" does.\n"
    "\n"
    "  --convert FORMAT  the layout to save in:\n"
    "                      embl    (or 1) EMBL-style\n"
    "                      seq     (or 2) seq\n"
    "                      fasta   (or 3) FASTA\n"
    "                      source  (or 4) each entry in the layout of the file\n"
    "                                     it came from\n"
    "  OUTPUT            the file to write, exactly as named (no extension is\n"
    "                    added); \"-\" writes to standard output\n"
    "  -h, --help        shows this help\n"
    "  -v, --version     shows the version\n"
    "\n"
    "Exit status: 0 done; 1 an INPUT could not be read completely or OUTPUT\n"
    "could not be written (OUTPUT is then left as it was); 2 wrong usage.\n";

void writeErr(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

int usageError(const std::string& reason)
{
    writeErr("vantrel: " + reason + "\n" + kUsage);
    return ExitUsage;
}

// The arguments reach the parser as Latin-1, one character per byte, so that
// file names come back byte for byte whatever their encoding.
QString argText(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string argBytes(const QString& text)
{
    return text.toLatin1().toStdString();
}
}  // namespace

bool WantsCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0)
            return false;
        if (std::strncmp(a, "--", 2) == 0)
            return true;
        if (std::strcmp(a, "-h") == 0 || std::strcmp(a, "-?") == 0 || std::strcmp(a, "-v") == 0)
            return true;
    }
    return false;
}

std::int16_t ChoiceForFormat(const std::string& format)
{
    static const struct {
        const char* name;
        std::int16_t choice;
    } kFormats[] = {
        {"embl", seq::ChoiceEmbl},     {"1", seq::ChoiceEmbl},  {"seq", seq::ChoiceSeq},
        {"2", seq::ChoiceSeq},         {"fasta", seq::ChoiceFasta}, {"3", seq::ChoiceFasta},
        {"source", seq::ChoiceSource}, {"4", seq::ChoiceSource},
    };
    for (const auto& f : kFormats)
        if (format == f.name)
            return f.choice;
    return 0;
}

int RunCommandLine(const std::vector<std::string>& args)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption convert(QStringLiteral("convert"), QString(), QStringLiteral("FORMAT"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(convert);

    QStringList list;
    for (const std::string& a : args)
        list << argText(a);
    if (list.isEmpty())
        list << QStringLiteral("vantrel");
    if (!parser.parse(list))
        return usageError(argBytes(parser.errorText()));

    if (parser.isSet(help)) {
        std::fputs(kHelp, stdout);
        return std::fflush(stdout) == 0 ? ExitOk : ExitFileError;
    }
    if (parser.isSet(version)) {
        std::fputs("Vantrel " VANTREL_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? ExitOk : ExitFileError;
    }
    if (!parser.isSet(convert))
        return usageError("nothing to do");

    const QStringList formats = parser.values(convert);
    if (formats.size() > 1)
        return usageError("--convert is given more than once");
    const std::string format = argBytes(formats.front());
    const std::int16_t choice = ChoiceForFormat(format);
    if (choice == 0)
        return usageError("unknown FORMAT '" + format + "': use embl, seq, fasta, source or 1 to 4");
    const QStringList positional = parser.positionalArguments();
    if (positional.size() < 2)
        return usageError(positional.isEmpty() ? "--convert needs OUTPUT and at least one INPUT"
                                               : "--convert needs at least one INPUT after OUTPUT");
    std::vector<std::string> inputs;
    for (qsizetype i = 1; i < positional.size(); ++i)
        inputs.push_back(argBytes(positional[i]));
    return Convert(choice, argBytes(positional.front()), inputs);
}

int Convert(std::int16_t choice, const std::string& output, const std::vector<std::string>& inputs)
{
    // Every input is read before OUTPUT is touched, so a bad input leaves it as it was.
    seq::EntryList entries;
    for (const std::string& path : inputs) {
        const std::uint8_t code = seq::FormatCodeForExtension(seq::FileExtension(path, -1));
        if (seq::ReadFile(path, code, entries) != seq::ReadStatus::Complete) {
            writeErr("Cannot read file correctly: " + path + "\n");
            return ExitFileError;
        }
    }

    // A reader that has gone away is a failed write, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    seq::OutputFile file;
    bool ok = true;
    if (output == "-")
        file.OpenDescriptor(STDOUT_FILENO);
    else
        ok = file.Open(output);
    if (ok) {
        try {
            seq::EntryFileWriter writer(file);
            // Each entry is released once written, so memory only shrinks from here.
            for (auto& entry : entries) {
                writer.Add(*entry, choice);
                entry.reset();
                if (!writer.Ok())
                    break;
            }
            ok = writer.Finish();
        } catch (const std::bad_alloc&) {
            file.Abandon();
            writeErr("Cannot save data to the file: " + output + ": " + std::strerror(ENOMEM) + "\n");
            return ExitFileError;
        }
    }
    if (!ok) {
        writeErr("Cannot save data to the file: " + output + ": " + file.Reason() + "\n");
        return ExitFileError;
    }
    return ExitOk;
}

}  // namespace cli
