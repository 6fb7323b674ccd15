/*
 * Sets Qt's wait pointer when constructed and restores the previous pointer when destroyed.
 */
#include "forms/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace forms {

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

}  // namespace forms
