#include "EntryMap.h"

#include "Palette.h"
#include "seq/features/FeatureTable.h"

namespace seqmap {

namespace sf = seq::features;

bool IsCircular(const seq::EntryView& entry)
{
    const std::string_view name = entry.Name;
    if (entry.Type == seq::Kind::GenBank) {
        // LOCUS fields are blank-separated words.
        std::size_t at = 0;
        while ((at = name.find("circular", at)) != std::string_view::npos) {
            const bool before = at == 0 || name[at - 1] == ' ' || name[at - 1] == '\t';
            const std::size_t end = at + 8;
            const bool after = end == name.size() || name[end] == ' ' || name[end] == '\t';
            if (before && after)
                return true;
            at = end;
        }
        return false;
    }
    return entry.Type == seq::Kind::Embl && name.find("; circular;") != std::string_view::npos;
}

std::string ShownName(std::string_view identifier)
{
    const std::size_t start = identifier.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    identifier.remove_prefix(start);
    identifier = identifier.substr(0, identifier.find_first_of(" \t"));
    while (!identifier.empty() && identifier.back() == ';')
        identifier.remove_suffix(1);
    return std::string(identifier);
}

MapInput MapInputOf(const seq::EntryView& before, std::string_view letters, const std::vector<sf::Edit>& edits)
{
    MapInput input;
    input.name = ShownName(before.Name);
    input.length = letters.size();
    input.circular = IsCircular(before);
    const sf::FeatureTable table = sf::ReadFeatureTable(before.Info, before.Type);
    input.features.reserve(table.features.size());
    for (std::size_t row = 0; row < table.features.size(); ++row) {
        const sf::Feature& f = table.features[row];
        if (!f.location.Ok())
            continue;
        sf::Location location = f.location.location;
        for (const sf::Edit& e : edits)
            sf::MapLocation(location, e);
        if (location.Empty())
            continue;
        MapFeature m;
        m.key = f.key;
        m.name = f.Name();
        m.row = row;
        m.location = location == f.location.location ? f.locationText : sf::WriteLocation(location);
        for (const sf::Part& p : location.parts) {
            if (p.IsRemote() || p.first == 0)
                continue;
            // A site between two letters is drawn as the letter before it.
            const sf::Position last = p.kind == sf::Part::Kind::Between ? p.first : p.last;
            m.parts.push_back({static_cast<std::size_t>(p.first), static_cast<std::size_t>(last), p.reverse});
        }
        if (m.parts.empty())
            continue;
        if (const sf::Qualifier* q = f.Find("ApEinfo_fwdcolor"))
            m.forwardColour = ReadColour(q->Text());
        if (const sf::Qualifier* q = f.Find("ApEinfo_revcolor"))
            m.reverseColour = ReadColour(q->Text());
        input.features.push_back(std::move(m));
    }
    AddSitesAndOrfs(input, letters);
    return input;
}

void AddSitesAndOrfs(MapInput&, std::string_view)
{
}

}  // namespace seqmap
