#include "seq/features/EntryCheck.h"

#include "seq/HeaderLines.h"
#include "seq/features/Cds.h"
#include "seq/features/FeatureTable.h"

namespace seq::features {

namespace {

// What the check says of a feature's location; empty when it reads and lies
// within the letters.
std::string locationFinding(const Feature& f, std::size_t letters, bool circular)
{
    if (f.location.status == LocationRead::Status::OlderForm)
        return "location in an older form, kept as written";
    if (!f.location.Ok())
        return "location does not parse";
    const Location& l = f.location.location;
    if (l.Highest() > letters)
        return "location reaches past the letters (" + std::to_string(letters) + ")";
    if (!circular && l.Wraps())
        return "runs backwards";
    return {};
}

}  // namespace

std::vector<std::string> CheckEntry(const EntryView& entry)
{
    std::vector<std::string> findings;
    const std::string_view letters = entry.Sequence;
    const bool circular = IsCircular(entry);
    // An entry cut short is said to be so once: the locations past its
    // letters and its lengths and counts tell of the part the file lost.
    if (entry.CutShort)
        findings.emplace_back("cut short: the file ends inside this entry");
    for (const Feature& f : ReadFeatureTable(entry.Info, entry.Type).features) {
        const std::string head = f.key + " " + f.locationText + ": ";
        if (std::string finding = locationFinding(f, letters.size(), circular); !finding.empty()) {
            if (!entry.CutShort || f.location.location.Highest() <= letters.size())
                findings.push_back(head + finding);
            continue;
        }
        if (!f.IsCds())
            continue;
        const CdsTranslation t = TranslateCds(f, f.location.location, letters);
        if (t.status == CdsTranslation::Status::NoSuchCode)
            findings.push_back(head + t.verdict);
        else if (t.status == CdsTranslation::Status::Done && t.hasTranslation && !t.matches)
            findings.push_back(head + t.verdict);
    }
    if (entry.CutShort)
        return findings;
    for (std::string& finding : HeaderFindings(entry))
        findings.push_back(std::move(finding));
    return findings;
}

}  // namespace seq::features
