// The writers and the Save commands.
#include "Unit1.h"

std::unique_ptr<forms::TStringList> TForm1::BuildFileText(const SeqUnit*, std::int16_t) { return std::make_unique<forms::TStringList>(); }
std::unique_ptr<forms::TStringList> TForm1::WriteEmbl(const SeqUnit*) { return std::make_unique<forms::TStringList>(); }
std::unique_ptr<forms::TStringList> TForm1::WriteSeq(const SeqUnit*) { return std::make_unique<forms::TStringList>(); }
std::unique_ptr<forms::TStringList> TForm1::WriteFasta(const SeqUnit*) { return std::make_unique<forms::TStringList>(); }
void TForm1::SaveTextToFile(const forms::TStringList&, const QString&, std::int16_t) {}
void TForm1::BitBtn2Click(QObject*) {}
void TForm1::All2Click(QObject*) {}
void TForm1::Selected2Click(QObject*) {}
void TForm1::saveEntries(bool) {}
