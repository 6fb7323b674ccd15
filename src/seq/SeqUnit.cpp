#include "seq/SeqUnit.h"

namespace seq {

std::unique_ptr<SeqUnit> NewEntry()
{
    return std::make_unique<SeqUnit>();
}

}  // namespace seq
