// The About box.
#pragma once

#include "forms/TForm.h"

class TAboutBox : public forms::TForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

extern TAboutBox* AboutBox;
