#include "AppTestSupport.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>

#include "EntryModel.h"
#include "Unit1.h"
#include "Vantrel.h"

namespace apptest {

void EnsureWindows()
{
    if (!Form1) {
        CreateWindows();
        Form1->show();
    }
}

void ResetMainWindow()
{
    EnsureWindows();
    // The removal puts the grid's cursor in row 1, as every change of the list does.
    Form1->EntryRows->RemoveAll();
    Form1->EntryRows->ForgetRemoved();
}

QString MessageText(QWidget* box)
{
    if (auto* m = qobject_cast<QMessageBox*>(box))
        return m->text();
    return {};
}

void CloseMessage(QWidget* box)
{
    if (auto* m = qobject_cast<QMessageBox*>(box))
        m->accept();
    else
        box->close();
}

void WriteFile(const QString& path, const std::string& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

QByteArray Bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

QStringList QtTempFolder::Names(const QString& sub) const
{
    return QDir(sub.isEmpty() ? path() : Path(sub))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace apptest
