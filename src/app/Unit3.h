// The About box: the product name, the version and the contact lines.
#pragma once

#include "forms/TForm.h"

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public forms::TForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Controls, as laid out in Unit3Layout.cpp.
    QFrame* Panel1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;   // the rights holder and the year
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;
    QLabel* ProgramIcon = nullptr;  // an image; no picture is loaded
    QLabel* Label1 = nullptr;       // the programmers
    QLabel* Label2 = nullptr;       // "E-mail:"
    QLabel* Label3 = nullptr;       // the contact address
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;

protected:
    // The box opens centred on the screen each time it is shown.
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();  // Unit3Layout.cpp
};

extern TAboutBox* AboutBox;
