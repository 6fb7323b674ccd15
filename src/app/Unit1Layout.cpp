// The main window's layout: one line per control.
#include <QPushButton>

#include "Unit1.h"
#include "EntryModel.h"
#include "forms/Fonts.h"

using forms::Place;

void TForm1::CreateControls()
{
    setWindowTitle(QStringLiteral("Vantrel"));
    setFont(forms::DesignFont(QStringLiteral("MS Sans Serif"), 11));

    //                                        control                                     left top  w    h
    BitBtn1 = new QPushButton(QStringLiteral("Add file"), this);                Place(BitBtn1, 16, 16, 75, 25);
    BitBtn2 = new QPushButton(QStringLiteral("Save"), this);                    Place(BitBtn2, 96, 16, 75, 25);
    StringGrid1 = new forms::TStringGrid(this);                                 Place(StringGrid1, 16, 56, 305, 401);
    OpenDialog1 = new forms::TOpenDialog;
    SaveDialog1 = new forms::TSaveDialog;
    BitBtn3 = new QPushButton(QStringLiteral("Edit"), this);                    Place(BitBtn3, 336, 56, 75, 25);
    BitBtn4 = new QPushButton(QStringLiteral("New"), this);                     Place(BitBtn4, 336, 88, 75, 25);
    BitBtn5 = new QPushButton(QStringLiteral("Delete"), this);                  Place(BitBtn5, 336, 120, 75, 25);
    PopupMenu1 = new forms::TPopupMenu(this);
    All1 = PopupMenu1->AddItem(QStringLiteral("All"), [this] { All1Click(All1); });
    Selected1 = PopupMenu1->AddItem(QStringLiteral("Selected"), [this] { Selected1Click(Selected1); });
    Current1 = PopupMenu1->AddItem(QStringLiteral("Current"), [this] { Current1Click(Current1); });
    PopupMenu2 = new forms::TPopupMenu(this);
    All2 = PopupMenu2->AddItem(QStringLiteral("All"), [this] { All2Click(All2); });
    Selected2 = PopupMenu2->AddItem(QStringLiteral("Selected"), [this] { Selected2Click(Selected2); });
    Button1 = new QPushButton(QStringLiteral("About"), this);                   Place(Button1, 176, 16, 41, 25);

    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    Button1->setObjectName(QStringLiteral("Button1"));

    // The grid: its rows over the list (the header, the entries and the
    // trailing empty row), columns 15, 223 and 42 wide, rows 20 high. After
    // every change of the list the cursor goes where a rebuild leaves it.
    StringGrid1->SetModel(EntryRows);
    connect(EntryRows, &EntryModel::EntriesChanged, this, [this] { RefreshGrid(); });
    StringGrid1->SetColWidth(0, 15);
    StringGrid1->SetColWidth(1, 223);
    StringGrid1->SetColWidth(2, 42);
    StringGrid1->SetDefaultRowHeight(20);

    // The dialogs' filters.
    // The designed three, then GenBank and compressed files.
    OpenDialog1->Filter = QStringLiteral("*.embl, *.seq|*.embl; *.seq|*.fasta|*.fasta|*.*|*.*"
                                         "|GenBank files (*.gb *.gbk *.gbff *.genbank)|*.gb; *.gbk; *.gbff; *.genbank"
                                         "|Compressed files (*.gz)|*.gz");
    OpenDialog1->FilterIndex = 1;
    // The designed four, then every entry as GenBank.
    SaveDialog1->Filter = QStringLiteral("*.embl|*.embl| *.seq| *.seq|*.fasta|*.fasta|*.txt|*.txt|*.gb|*.gb");
    SaveDialog1->FilterIndex = 1;

    // Tab order: Add file, Save, grid, Edit, New, Delete, About.
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, StringGrid1);
    setTabOrder(StringGrid1, BitBtn3);
    setTabOrder(BitBtn3, BitBtn4);
    setTabOrder(BitBtn4, BitBtn5);
    setTabOrder(BitBtn5, Button1);

    // Events.
    auto click = [this](QPushButton* button, void (TForm1::*handler)(QObject*)) {
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { forms::RunHandler([&] { (this->*handler)(button); }); });
    };
    click(BitBtn1, &TForm1::BitBtn1Click);
    click(BitBtn2, &TForm1::BitBtn2Click);
    click(BitBtn3, &TForm1::BitBtn3Click);
    click(BitBtn4, &TForm1::BitBtn4Click);
    click(BitBtn5, &TForm1::BitBtn5Click);
    click(Button1, &TForm1::Button1Click);
    StringGrid1->OnSelectCell = [this](int col, int row, bool& canSelect) {
        forms::RunHandler([&] { StringGrid1SelectCell(StringGrid1, col, row, canSelect); });
    };
    StringGrid1->OnDblClick = [this] { forms::RunHandler([&] { StringGrid1DblClick(StringGrid1); }); };
    connect(this, &forms::TForm::Resized, this, [this] { forms::RunHandler([&] { FormResize(this); }); });

    // The window: outer 429 x 501 at (367, 131), no wider than 438.
    SetBounds(367, 131, 429, 501);
    SetMaxWidth(438);
}
