#include "seq/features/ReverseEntry.h"

#include "seq/Letters.h"
#include "seq/features/AnnotationUpdate.h"

namespace seq::features {

SeqUnit ReverseComplementEntry(const EntryView& entry, std::vector<std::string>* leftAsWritten)
{
    SeqUnit out;
    out.Type = entry.Type;
    out.FileFormat = entry.FileFormat;
    out.Sequence = ReverseComplement(entry.Sequence);
    AnnotationUpdate update = UpdateAnnotation(entry, out.Sequence, {Edit::Reversal(entry.Sequence.size())});
    out.Name = std::move(update.name);
    out.Info = std::move(update.info);
    if (leftAsWritten)
        for (const FeatureNote& note : update.leftAsWritten)
            leftAsWritten->push_back(note.key + " " + note.location);
    return out;
}

}  // namespace seq::features
