#include "seq/features/AnnotationUpdate.h"

#include <algorithm>
#include <map>
#include <memory>

#include "seq/HeaderLines.h"
#include "seq/features/Cds.h"

namespace seq::features {

namespace {

// The lines that replace a run of the annotation's lines.
struct Replacement {
    std::size_t count = 0;  // lines replaced from the first
    std::vector<std::string> lines;
};
using Replacements = std::map<std::size_t, Replacement>;  // by first line

// Whether the CDS's letters changed under its /translation.
bool cdsChanged(const Feature& f, const Moved& m, const EntryView& before, std::string_view lettersAfter,
                const std::vector<Edit>& edits)
{
    if (!f.IsCds())
        return false;
    if (m.effect.touched)
        return true;
    if (!f.Find("translation") || lettersAfter == before.Sequence)
        return false;
    const CdsTranslation was = TranslateCds(f, f.location.location, before.Sequence);
    // Its /transl_except moved with it.
    Feature moved = f;
    for (PlacedQualifier& p : moved.placed)
        p.location = MoveThrough(p.location, edits).location;
    const CdsTranslation now = TranslateCds(moved, m.location, lettersAfter);
    return was.matches && !now.matches;
}

// The qualifiers that hold locations, moved with the feature.
void moveQualifiers(const Feature& f, const std::vector<Edit>& edits, TableLayout layout, Replacements& replace)
{
    for (const PlacedQualifier& p : f.placed) {
        const Moved qm = MoveThrough(p.location, edits);
        if (qm.effect.leftAsWritten || qm.location == p.location)
            continue;
        const Qualifier& q = f.qualifiers[p.qualifier];
        std::vector<std::string> lines;
        if (!qm.location.Empty())
            lines = QualifierLines(p.TextWith(q.name, qm.location), layout);
        replace[q.line] = Replacement{q.lines, std::move(lines)};
    }
}

// The annotation lines with the replacements made and the count lines set
// (when the letters changed, or always with `setCounts`).
std::vector<std::string> rewritten(const EntryView& before, std::string_view lettersAfter, Replacements& replace,
                                   bool setCounts = false)
{
    const bool lettersChanged = setCounts || lettersAfter != before.Sequence;
    std::vector<std::string> info;
    info.reserve(before.Info.size());
    std::size_t index = 0;
    for (auto it = before.Info.begin(); it != before.Info.end();) {
        const auto found = replace.find(index);
        if (found != replace.end() && found->second.count > 0) {
            for (std::string& line : found->second.lines)
                info.push_back(std::move(line));
            for (std::size_t k = 0; k < found->second.count && it != before.Info.end(); ++k, ++it, ++index) {
            }
            continue;
        }
        const std::string_view line = *it;
        std::optional<std::string> counts;
        if (lettersChanged)
            counts = CountLineFor(line, before.Type, lettersAfter);
        if (counts)
            info.push_back(std::move(*counts));
        else
            info.emplace_back(line);
        ++it;
        ++index;
    }
    return info;
}

}  // namespace

std::string FeatureNote::Text() const
{
    return key + " " + location + (name.empty() ? "" : " " + name);
}

FeatureNote NoteOf(const Feature& f)
{
    return FeatureNote{f.key, f.locationText, f.Name()};
}

AnnotationUpdate UpdateAnnotation(const EntryView& before, std::string_view lettersAfter, const std::vector<Edit>& edits)
{
    AnnotationUpdate update;
    const FeatureTable table = ReadFeatureTable(before.Info, before.Type);
    Replacements replace;

    for (const Feature& f : table.features) {
        if (!f.location.Ok()) {
            update.leftAsWritten.push_back(NoteOf(f));
            continue;
        }
        const Moved m = MoveThrough(f.location.location, edits);
        if (m.effect.leftAsWritten) {
            update.leftAsWritten.push_back(NoteOf(f));
            continue;
        }
        if (m.location.Empty()) {
            update.removed.push_back(NoteOf(f));
            replace[f.line] = Replacement{f.lines, {}};
            continue;
        }
        if (m.effect.cut)
            update.cut.push_back(NoteOf(f));
        if (m.location != f.location.location) {
            ++update.moving;
            replace[f.line] =
                Replacement{f.locationLines, LocationLines(f.keyPrefix, WriteLocation(m.location), table.layout)};
        }
        if (cdsChanged(f, m, before, lettersAfter, edits))
            update.cdsChanged.push_back(NoteOf(f));
        moveQualifiers(f, edits, table.layout, replace);
    }

    update.info = rewritten(before, lettersAfter, replace);
    update.name = lettersAfter != before.Sequence ? NameWithLength(before, lettersAfter.size()) : std::string(before.Name);
    update.changed = update.name != before.Name || update.info.size() != before.Info.size();
    for (std::size_t i = 0; !update.changed && i < update.info.size(); ++i)
        update.changed = update.info[i] != before.Info[i];
    return update;
}

SeqUnit WithLengthsFromLetters(const EntryView& entry)
{
    std::unique_ptr<SeqUnit> out = entry.Copy();
    out->Name = NameWithLength(entry, entry.Sequence.size());
    Replacements none;
    out->Info = rewritten(entry, entry.Sequence, none, true);
    // An EMBL-style entry cut before its SQ line gets one, after an XX line.
    const bool hasSq = std::any_of(out->Info.begin(), out->Info.end(),
                                   [](const std::string& line) { return BeginsWith(line, "SQ"); });
    if (entry.Type == Kind::Embl && !hasSq) {
        if (out->Info.empty() || out->Info.back() != "XX")
            out->Info.emplace_back("XX");
        out->Info.push_back(SqLine(SqFiguresOf(entry.Sequence)));
    }
    return std::move(*out);
}

}  // namespace seq::features
