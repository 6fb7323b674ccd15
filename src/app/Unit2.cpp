#include "Unit2.h"

#include "seq/Writers.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : forms::TForm(parent)
{
    setWindowTitle(QStringLiteral("Edit Window"));
}

TForm2::~TForm2() = default;

bool TForm2::EditEntry(seq::SeqUnit*)
{
    return false;
}

std::string TForm2::GroupByTen(const std::string& text)
{
    return seq::GroupByTen(text);
}
