// The About box's layout: one line per control.
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "Unit3.h"
#include "forms/Fonts.h"

using forms::Place;

namespace {

const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);

// A label that sizes itself to its text, with its top-left corner at (left, top).
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

void TAboutBox::CreateControls()
{
    setWindowTitle(QStringLiteral("About"));
    // The substitute face runs about 5% wider than the designed one; narrowed
    // to match, the labels that share a line keep their gaps.
    QFont font = forms::DesignFont(QStringLiteral("MS Sans Serif"), 11);
    font.setStretch(95);
    setFont(font);
    // A fixed dialog frame: a close box, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(273, 244);

    //                                                                                     left top  w    h
    Panel1 = new QFrame(this);                                                             Place(Panel1, 8, 8, 257, 193);
    ProductName = NewLabel(Panel1, "ProductName", QStringLiteral("Product Name: Vantrel"), 88, 16);
    Version = NewLabel(Panel1, "Version", QStringLiteral("Version: 1.0"), 88, 40);
    Copyright = NewLabel(Panel1, "Copyright", QStringLiteral("Copyright (c) 2026 the Vantrel project"), 8, 80);
    Comments = NewLabel(Panel1, "Comments", QStringLiteral("Comments:"), 8, 104);
    OKButton = new QPushButton(QStringLiteral("OK"), this);                                Place(OKButton, 95, 212, 75, 25);
    ProgramIcon = new QLabel(Panel1);                                                      Place(ProgramIcon, 8, 8, 73, 65);
    Label1 = NewLabel(Panel1, "Label1", QStringLiteral("Written by the Vantrel developers"), 8, 144);
    Label2 = NewLabel(Panel1, "Label2", QStringLiteral("E-mail:"), 70, 160);
    Label3 = NewLabel(Panel1, "Label3", QStringLiteral("vantrel@example.org"), 104, 160);
    Label4 = NewLabel(Panel1, "Label4", QStringLiteral("Please, send your comments and "), 64, 104);
    Label5 = NewLabel(Panel1, "Label5", QStringLiteral("report for bugs."), 64, 120);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));

    // The panel: a lowered outer and a raised inner bevel, in the window's colour.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);
    ProgramIcon->setScaledContents(true);
    forms::SetTextColor(ProductName, kNavy);
    forms::SetTextColor(Version, kNavy);
    // "Comments:" wraps at word boundaries within its width.
    Comments->setWordWrap(true);
    Comments->adjustSize();
    // The address is plain text in blue, underlined: nothing happens on a click.
    QFont address = Label3->font();
    address.setUnderline(true);
    Label3->setFont(address);
    Label3->adjustSize();
    forms::SetTextColor(Label3, kBlue);

    // "OK" closes the box with the result OK, also when Enter is pressed.
    OKButton->setDefault(true);
    SetDefaultButton(OKButton);
    connect(OKButton, &QPushButton::clicked, this, [this] { SetModalResult(forms::mrOk); });

    // Tab order: the panel, then "OK".
    setTabOrder(Panel1, OKButton);
}
