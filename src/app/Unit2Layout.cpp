// The edit window's layout: one line per control.
#include <QGroupBox>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Unit2.h"
#include "forms/Dialogs.h"
#include "forms/Fonts.h"

using forms::Place;

namespace {
const QColor kNavy(0x00, 0x00, 0x80);

// Widens a label to its text within its parent, keeping its top.
void fitInside(QLabel* label, QWidget* parent)
{
    const int frame = 2;  // the box's line on each side
    const int need = label->fontMetrics().horizontalAdvance(label->text()) + 1;
    QRect r = label->geometry();
    if (need <= r.width())
        return;
    const int right = parent->width() - frame;
    r.setWidth(std::min(need, right - r.left()));
    if (r.width() < need)
        r.moveLeft(std::max(frame, right - need));
    r.setWidth(std::min(need, right - r.left()));
    label->setGeometry(r);
}
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kFuchsia(0xFF, 0x00, 0xFF);
}  // namespace

void TForm2::CreateControls()
{
    setWindowTitle(QStringLiteral("Edit Window"));
    setFont(forms::DesignFont(QStringLiteral("MS Sans Serif"), 11));

    //                                                            control                left top  w    h
    Label3 = new QLabel(QStringLiteral("Sequence"), this);        Place(Label3,    8,   8,   49,  13);
    Memo1 = new forms::TMemo(this);                               Place(Memo1,     8,   24,  569, 361);
    Label1 = new QLabel(QStringLiteral("ID"), this);              Place(Label1,    592, 8,   11,  13);
    Edit1 = new QLineEdit(this);                                  Place(Edit1,     592, 24,  305, 21);
    Label2 = new QLabel(QStringLiteral("Info"), this);            Place(Label2,    592, 48,  18,  13);
    Memo2 = new forms::TMemo(this);                               Place(Memo2,     592, 64,  305, 233);
    Button3 = new QPushButton(QStringLiteral("Invers sequence"), this);  Place(Button3, 592, 304, 145, 17);
    Label5 = new QLabel(QString(), this);                         Place(Label5,    744, 304, 3,   13);
    GroupBox1 = new QGroupBox(QStringLiteral("Riziva counter"), this);   Place(GroupBox1, 592, 328, 145, 57);
    Label4 = new QLabel(QStringLiteral("Click on Sequence window"), GroupBox1);  Place(Label4, 8, 28, 129, 13);
    // The substitute face sets the caption wider than the designed 129
    // pixels: the label takes the room up to the box's right edge, and moves
    // left into the margin only as far as the caption still needs.
    fitInside(Label4, GroupBox1);
    Button1 = new QPushButton(QStringLiteral("Save"), this);      Place(Button1,   824, 328, 75,  25);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);    Place(Button2,   824, 360, 75,  25);

    // Colours (the rest is black).
    forms::SetTextColor(Label3, kNavy);
    forms::SetTextColor(Label1, kNavy);
    forms::SetTextColor(Label2, kNavy);
    forms::SetTextColor(Label5, kFuchsia);
    forms::SetTextColor(GroupBox1, kNavy);
    forms::SetTextColor(Label4, kBlue);
    forms::SetTextColor(Button1, kNavy);
    forms::SetTextColor(Button2, kNavy);

    // The sequence view: a fixed-pitch face 13 pixels high, wrapped at the
    // box's width (a laid-out line of 60 letters fits), a vertical scroll bar.
    Memo1->setFont(forms::DesignFont(QStringLiteral("Lucida Console"), 13));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The annotation lines: both scroll bars, no wrapping.
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The status text grows with what it shows.
    Label5->setMinimumWidth(3);
    Label5->setWordWrap(false);

    Label3->setObjectName(QStringLiteral("Label3"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Button3->setObjectName(QStringLiteral("Button3"));
    Label5->setObjectName(QStringLiteral("Label5"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));

    // Tab order: Memo1, Memo2, Edit1, Save, Cancel, the counter box (which
    // holds nothing that takes the focus), Invers sequence.
    Label3->setBuddy(Memo1);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Memo2);
    setTabOrder(Memo1, Memo2);
    setTabOrder(Memo2, Edit1);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);

    // No default and no cancel button: Enter and Escape press neither.
    for (QPushButton* button : {Button1, Button2, Button3}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    SetWindowBounds();
    InitialHeight = Height();
    LastHeight = InitialHeight;

    // Events (bound once the window has its size).
    auto click = [this](QPushButton* button, void (TForm2::*handler)(QObject*)) {
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { forms::RunHandler([&] { (this->*handler)(button); }); });
    };
    click(Button1, &TForm2::Button1Click);
    click(Button2, &TForm2::Button2Click);
    click(Button3, &TForm2::Button3Click);
    Memo1->OnClick = [this] { forms::RunHandler([&] { Memo1Click(Memo1); }); };
    Memo1->OnKeyUp = [this](std::uint16_t& key, Qt::KeyboardModifiers shift) {
        forms::RunHandler([&] { Memo1KeyUp(Memo1, key, shift); });
    };
    connect(this, &forms::TForm::Closing, this, [this] { forms::RunHandler([&] { FormClose(this); }); });
    connect(this, &forms::TForm::Resized, this, [this] { forms::RunHandler([&] { FormResize(this); }); });
}

void TForm2::SetWindowBounds()
{
    // The window: outer 917 x 432 at (53, 130), no wider than 917, no lower
    // than 300.
    SetBounds(53, 130, 917, 432);
    SetMaxWidth(917);
    SetMinHeight(300);
}
