// The commands on the list of entries, and the About button.
#include "Unit1.h"

void TForm1::BitBtn3Click(QObject*) {}
void TForm1::StringGrid1DblClick(QObject* Sender) { BitBtn3Click(Sender); }
void TForm1::BitBtn4Click(QObject*) {}
void TForm1::BitBtn5Click(QObject*) {}
void TForm1::All1Click(QObject*) {}
void TForm1::Selected1Click(QObject*) {}
void TForm1::Current1Click(QObject*) {}
void TForm1::Button1Click(QObject*) {}
