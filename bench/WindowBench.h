// What the window benchmarks share: their "--name N" options, and the
// windows made offscreen with the main one shown.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Vantrel.h"

namespace bench {

struct Count {
    const char* flag;  // "--runs"
    std::size_t* value;
};

// Reads "--runs N" into `runs` (at least 1) and "FLAG N" for the flags of
// `counts` into their values; on anything else prints `usage` to the error
// stream and returns false.
inline bool ReadCounts(int argc, char** argv, const char* usage, int& runs, std::initializer_list<Count> counts)
{
    std::size_t runCount = static_cast<std::size_t>(runs);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::size_t* value = a == "--runs" && i + 1 < argc ? &runCount : nullptr;
        for (const Count& c : counts)
            if (a == c.flag && i + 1 < argc)
                value = c.value;
        if (!value) {
            std::fprintf(stderr, "%s\n", usage);
            return false;
        }
        *value = static_cast<std::size_t>(std::strtoull(argv[++i], nullptr, 10));
    }
    runs = static_cast<int>(std::max<std::size_t>(1, runCount));
    return true;
}

// Draws offscreen unless QT_QPA_PLATFORM names a platform; before the
// QApplication is made.
inline void OffscreenByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The program's windows made and the main one shown, as at start-up.
inline void ShowWindows()
{
    CreateWindows();
    Form1->show();
    QApplication::processEvents();
}

// Presses the edit window's "Cancel" and, when it asks whether to discard
// the changes, "Discard".
inline void CancelEditing()
{
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* discard = modal->findChild<QAbstractButton*>(QStringLiteral("DiscardButton")))
                discard->click();
    });
    Form2->Button2->click();
}

}  // namespace bench
