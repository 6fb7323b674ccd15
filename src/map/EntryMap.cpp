/*
 * Builds a map's input from an entry: the first word of its name, the features whose locations
 * survive the edits, carried edit by edit and cut down to letter spans, and then the single-cut
 * enzyme sites and long ORFs of the letters the entry has now. MapInputOf reads the feature table
 * of the entry as read and calls AddSitesAndOrfs last.
 */
#include "EntryMap.h"

#include <utility>

#include "Palette.h"
#include "seq/HeaderLines.h"
#include "seq/analysis/Enzymes.h"
#include "seq/analysis/Orfs.h"
#include "seq/analysis/SiteSearch.h"
#include "seq/features/FeatureTable.h"

namespace seqmap {

namespace sf = seq::features;

std::string ShownName(std::string_view identifier)
{
    // "  AB12;; more" gives "AB12"; an identifier of spaces and tabs only gives an empty name.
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
    input.circular = seq::IsCircular(before);
    const sf::FeatureTable table = sf::ReadFeatureTable(before.Info, before.Type);
    input.features.reserve(table.features.size());
    for (std::size_t row = 0; row < table.features.size(); ++row) {
        const sf::Feature& f = table.features[row];
        if (!f.location.Ok())
            continue;
        sf::Location location = f.location.location;
        // Edits apply in order, each to the location the one before left.
        for (const sf::Edit& e : edits)
            sf::MapLocation(location, e);
        if (location.Empty())
            continue;
        MapFeature m;
        m.key = f.key;
        m.name = f.Name();
        // The index in the full table, skipped rows included, not the index in input.features.
        m.row = row;
        // The original text is kept when the edits left the location unchanged.
        m.location = location == f.location.location ? f.locationText : sf::WriteLocation(location);
        for (const sf::Part& p : location.parts) {
            // Parts on other entries and those starting at 0 are left out; a feature with no part
            // left is dropped below.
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

void AddSitesAndOrfs(MapInput& input, std::string_view letters)
{
    namespace sa = seq::analysis;
    // The sold enzymes whose cut is known; their sites are compiled once.
    static const sa::SiteSearch search = [] {
        std::vector<const sa::Enzyme*> sold;
        for (const sa::Enzyme& e : sa::AllEnzymes())
            if (e.Sold() && e.CutKnown())
                sold.push_back(&e);
        return sa::SiteSearch(std::move(sold));
    }();
    // The search above is built on the first call only; a function-local static is initialised
    // once, even across threads.
    sa::SearchOptions options;
    options.circular = input.circular;
    // Only enzymes cutting exactly once are kept, their cut moved one down.
    for (const sa::EnzymeCuts& cuts : search.Run(letters, options))
        if (cuts.cuts.size() == 1)
            input.sites.push_back({std::string(cuts.enzyme->name), cuts.cuts.front() - 1});
    sa::OrfOptions orfs;
    orfs.minLength = kMapOrfLetters;
    orfs.circular = input.circular;
    for (const sa::Orf& orf : sa::FindOrfs(letters, orfs)) {
        const std::size_t first = orf.lowest + 1;
        std::size_t last = orf.lowest + orf.length;
        // On a circular entry an ORF may cross the origin: 5000 letters, lowest 4900 and length
        // 300 give first 4901 and last 200, so last < first.
        if (last > letters.size())
            last -= letters.size();
        input.orfs.push_back({first, last, orf.reverse});
    }
}

}  // namespace seqmap
