#include "Unit3.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : forms::TForm(parent)
{
    setWindowTitle(QStringLiteral("About"));
}
