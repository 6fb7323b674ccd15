#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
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

namespace {
std::uint8_t formatOf(const std::string& path)
{
    return seq::FormatCodeForExtension(seq::FileExtension(path, -1));
}

int cannotRead(const std::string& path)
{
    writeErr("Cannot read file correctly: " + path + "\n");
    return ExitFileError;
}

int cannotSave(const std::string& output, const std::string& reason)
{
    writeErr("Cannot save data to the file: " + output + ": " + reason + "\n");
    return ExitFileError;
}
}  // namespace

namespace {

// Batches of entries on their way from the reading thread to the writing one.
// The queue holds a few at most, so memory stays near what one block of
// input holds, however large the input.
class BatchQueue {
public:
    void Push(seq::EntryList&& batch)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return queue_.size() < kMaxBatches || stopped_; });
        if (stopped_)
            return;  // the writer has given up: the entries are let go here
        queue_.push_back(std::move(batch));
        changed_.notify_all();
    }
    bool Pop(seq::EntryList& batch)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return !queue_.empty() || done_; });
        if (queue_.empty())
            return false;
        batch = std::move(queue_.front());
        queue_.pop_front();
        changed_.notify_all();
        return true;
    }
    void Done()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }
    void Stop()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        queue_.clear();
        changed_.notify_all();
    }

private:
    static constexpr std::size_t kMaxBatches = 16;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<seq::EntryList> queue_;
    bool done_ = false;
    bool stopped_ = false;
};

// A file target is written to a temporary file beside it, which replaces it
// only at the end: so the entries can go out as they are read, one thread
// reading and the other rendering and writing, and are let go at once; a bad
// input still leaves OUTPUT as it was.
int convertStreaming(std::int16_t choice, const std::string& output, const std::vector<std::string>& inputs,
                     seq::OutputFile& file)
{
    BatchQueue queue;
    std::string unreadable;
    bool readerFailed = false;
    std::thread reader([&] {
        try {
            for (const std::string& path : inputs) {
                const seq::ReadStatus status = seq::ReadFileStreaming(
                    path, formatOf(path), [&](seq::EntryList& batch) { queue.Push(std::move(batch)); });
                if (status != seq::ReadStatus::Complete) {
                    unreadable = path;
                    readerFailed = true;
                    break;
                }
            }
        } catch (const std::exception&) {
            readerFailed = true;  // out of memory while queueing
        }
        queue.Done();
    });

    bool outOfMemory = false;
    seq::EntryFileWriter writer(file);
    try {
        seq::EntryList batch;
        while (queue.Pop(batch)) {
            for (auto& entry : batch) {
                if (writer.Ok())
                    writer.Add(*entry, choice);
                entry.reset();
            }
            batch.clear();
            if (!writer.Ok())
                queue.Stop();
        }
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
        queue.Stop();
    }
    reader.join();

    if (readerFailed) {
        file.Abandon();
        if (unreadable.empty())
            return cannotSave(output, std::strerror(ENOMEM));
        return cannotRead(unreadable);
    }
    if (outOfMemory) {
        file.Abandon();
        return cannotSave(output, std::strerror(ENOMEM));
    }
    if (!writer.Finish())
        return cannotSave(output, file.Reason());
    return ExitOk;
}

}  // namespace

int Convert(std::int16_t choice, const std::string& output, const std::vector<std::string>& inputs)
{
    // A reader that has gone away is a failed write, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    seq::OutputFile file;
    bool opened = true;
    if (output == "-")
        file.OpenDescriptor(STDOUT_FILENO);
    else
        opened = file.Open(output);

    try {
        if (opened && !file.WritesInPlace())
            return convertStreaming(choice, output, inputs, file);

        // Standard output, a device or a pipe takes what is written at once:
        // every input is read before anything goes out. A target that cannot
        // be opened is reported after the inputs, as when it is reached.
        seq::EntryList entries;
        for (const std::string& path : inputs)
            if (seq::ReadFile(path, formatOf(path), entries) != seq::ReadStatus::Complete)
                return cannotRead(path);
        if (!opened)
            return cannotSave(output, file.Reason());
        seq::EntryFileWriter writer(file);
        // Each entry is released once written, so memory only shrinks from here.
        for (auto& entry : entries) {
            writer.Add(*entry, choice);
            entry.reset();
            if (!writer.Ok())
                break;
        }
        if (!writer.Finish())
            return cannotSave(output, file.Reason());
        return ExitOk;
    } catch (const std::bad_alloc&) {
        file.Abandon();
        return cannotSave(output, std::strerror(ENOMEM));
    }
}

}  // namespace cli
