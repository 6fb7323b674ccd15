/*
 * Lists the four layout units in the order of Layout and finds a unit either by its Layout value
 * or by the first-line tag that starts a line. It also holds the identity-line builder and the
 * 100-letter plain letter writer that the layouts share.
 */
#include "seq/formats/Layouts.h"

#include "seq/formats/Embl.h"
#include "seq/formats/Fasta.h"
#include "seq/formats/GenBank.h"
#include "seq/formats/Seq.h"

namespace seq {

namespace {
constexpr std::size_t kPlainLetters = 100;
}  // namespace

const std::array<const LayoutUnit*, 4> kLayouts = {&kEmblLayout, &kSeqLayout, &kFastaLayout, &kGenBankLayout};

const LayoutUnit* UnitOf(Layout layout)
{
    const auto i = static_cast<std::size_t>(layout);
    // None is 0, so each unit sits one below its value: Seq (2) is kLayouts[1].
    if (i == 0 || i > kLayouts.size())
        return nullptr;
    return kLayouts[i - 1];
}

const LayoutUnit* UnitBegunBy(std::string_view line, const Tags& tags)
{
    // Units without a firstTag, such as the seq layout, are skipped, and the first match in table
    // order wins.
    for (const LayoutUnit* unit : kLayouts)
        if (unit->firstTag && BeginsWith(line, unit->firstTag(tags)))
            return unit;
    return nullptr;
}

void IdentityLine(std::string& line, std::string_view tag, std::string_view gap, std::string_view name)
{
    line.clear();
    line.append(tag);
    line.append(gap);
    line.append(name);
}

void WritePlainLetters(std::string_view letters, LineSink& out)
{
    out.LetterLines(letters, kPlainLetters);
}

}  // namespace seq
