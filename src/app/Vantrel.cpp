#include "Vantrel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QIcon>
#include <exception>

#include "CommandLine.h"
#include "MapCommand.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "forms/Dialogs.h"
#include "forms/Fonts.h"

void CreateWindows()
{
    forms::InstallFontSubstitutes();
    Q_INIT_RESOURCE(vantrel);  // the resources live in a static library
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vantrel16.png")));
    Form1 = new TForm1;
    Form2 = new TForm2;
    AboutBox = new TAboutBox;
}

int VantrelMain(int argc, char** argv)
{
    if (cli::WantsMap(argc, argv)) {
        // Drawn offscreen: the map needs fonts, not a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const std::vector<std::string> args(argv, argv + argc);
        QGuiApplication app(argc, argv);
        return cli::RunMap(args);
    }
    if (cli::WantsCommandLine(argc, argv)) {
        // No window: a core application needs no display.
        const std::vector<std::string> args(argv, argv + argc);
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
        QCoreApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));
        return cli::RunCommandLine(args);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantrel"));
    QApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));
    try {
        CreateWindows();
        QStringList files = QApplication::arguments();
        files.removeFirst();
        files.removeOne(QStringLiteral("--"));  // what follows it is file names
        Form1->show();
        // The files are read once the window is up, so that the busy pointer
        // and any message show over it.
        if (!files.isEmpty())
            QTimer::singleShot(0, Form1, [files] { forms::RunHandler([&] { Form1->AddFiles(files); }); });
        QApplication::exec();
    } catch (const std::exception& e) {
        forms::ShowException(e);
    } catch (...) {
        forms::ShowException(std::runtime_error(""));
    }
    return 0;
}
