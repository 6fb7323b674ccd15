#include "AppTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <memory>

#include "Unit1.h"
#include "Vantrel.h"

namespace apptest {

namespace {
bool g_ran = false;
}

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
    Form1->Entries.clear();
    Form1->Marks.clear();
    Form1->RefreshGrid();
}

void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs)
{
    g_ran = false;
    auto timer = new QTimer;
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, elapsed, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        *elapsed += 10;
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            g_ran = true;
            action(modal);
        } else if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

bool ModalActionRan()
{
    return g_ran;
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

}  // namespace apptest
