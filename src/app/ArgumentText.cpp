#include "ArgumentText.h"

#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

#include "CommandLine.h"

namespace cli {

QString ArgText(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ArgBytes(const QString& text)
{
    return text.toLatin1().toStdString();
}

void WriteErr(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

int UsageError(const char* usage, const std::string& reason)
{
    WriteErr("vantrel: " + reason + "\n" + usage);
    return ExitUsage;
}

bool ParseArguments(QCommandLineParser& parser, const std::vector<std::string>& args)
{
    QStringList list;
    for (const std::string& a : args)
        list << ArgText(a);
    if (list.isEmpty())
        list << QStringLiteral("vantrel");
    return parser.parse(list);
}

}  // namespace cli
