// The edit window: one entry's identifier, annotation and letters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/TForm.h"
#include "seq/SeqUnit.h"

class TForm2 : public forms::TForm {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Shows the window modally for `entry`, which it changes only on "Save";
    // returns whether the user saved.
    bool EditEntry(seq::SeqUnit* entry);

    // Inserts a blank after every ten letters (see seq::GroupByTen).
    std::string GroupByTen(const std::string& text);
};

extern TForm2* Form2;
