#include "seq/SeqUnit.h"

namespace seq {

std::unique_ptr<SeqUnit> NewEntry()
{
    return std::make_unique<SeqUnit>();
}

std::string_view ShortName(std::string_view name)
{
    name = name.substr(0, name.find_first_of(" \t"));
    while (!name.empty() && name.back() == ';')
        name.remove_suffix(1);
    return name;
}

std::string_view KindName(Kind kind)
{
    switch (kind) {
    case Kind::Embl:
        return "embl";
    case Kind::Fasta:
        return "fasta";
    case Kind::GenBank:
        return "genbank";
    }
    return {};
}

std::optional<SaveChoice> ToSaveChoice(std::int16_t number)
{
    if (number < static_cast<std::int16_t>(SaveChoice::Embl) || number > static_cast<std::int16_t>(SaveChoice::Source))
        return std::nullopt;
    return static_cast<SaveChoice>(number);
}

}  // namespace seq
