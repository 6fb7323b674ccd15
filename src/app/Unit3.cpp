/*
 * Builds the About box's controls and centres the box on its screen each time the program shows
 * it.
 */
#include "Unit3.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : forms::TForm(parent)
{
    CreateControls();
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // Only shows the program asks for re-centre the box; spontaneous ones from the window system
    // leave it where it is.
    if (!event->spontaneous()) {
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->geometry();
            move(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2);
        }
    }
    forms::TForm::showEvent(event);
}
