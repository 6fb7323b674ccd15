/*
 * Turns an entry's features and ORFs into parts measured in letter boundaries, finds each one's
 * extent and lane, and ranks and measures the labels that compete for room. spansOf converts and
 * filters the parts, extentOf orders them and picks the stretch they cover, and place runs both
 * and then hands the extents to AssignLanes. A feature left with no part is dropped, so a
 * DrawnFeature's position can differ from its input index, which it keeps in `feature`.
 */
#include "MapParts.h"

#include <algorithm>

#include "Ruler.h"

namespace seqmap {

namespace {

// The parts of one span list, as boundaries, each within one lap.
std::vector<PartSpan> spansOf(const std::vector<MapSpan>& parts, std::size_t length, bool circular)
{
    std::vector<PartSpan> out;
    const auto L = static_cast<double>(length);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const MapSpan& p = parts[i];
        // Parts starting at 0 or past the end are dropped; an end past the length is clamped to
        // it.
        if (p.first == 0 || p.first > length)
            continue;
        const std::size_t last = std::min(p.last, length);
        if (last == 0)
            continue;
        // Letters first..last become boundaries first-1..last: letters 5..10 give 4..10, and on a
        // circular entry of 100 letters 90..10 gives 89..110.
        double s = static_cast<double>(p.first - 1);
        double e = static_cast<double>(last);
        if (p.first > last) {
            if (!circular)
                continue;
            e += L;  // across the origin
        }
        out.push_back({s, e, p.reverse, i});
    }
    return out;
}

// Orders the parts along the shortest stretch that holds them all and gives
// that stretch: on a circle it begins after the widest gap between parts.
Extent extentOf(std::vector<PartSpan>& parts, double length, bool circular)
{
    std::stable_sort(parts.begin(), parts.end(), [](const PartSpan& a, const PartSpan& b) { return a.s < b.s; });
    if (!circular) {
        double end = 0;
        for (const PartSpan& p : parts)
            end = std::max(end, p.e);
        return {parts.front().s, end};
    }
    // The gap after part i: from the farthest reach so far to the next start.
    std::size_t after = parts.size() - 1;  // the gap across the origin
    double reach = 0;
    for (const PartSpan& p : parts)
        reach = std::max(reach, p.e);
    // Starts as the gap across the origin; only a strictly wider gap between parts replaces it.
    double widest = parts.front().s + length - reach;
    double sofar = parts.front().e;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        // The running farthest end keeps a part nested inside an earlier one from opening a false
        // gap.
        sofar = std::max(sofar, parts[i].e);
        const double gap = parts[i + 1].s - sofar;
        if (gap > widest) {
            widest = gap;
            after = i;
        }
    }
    if (after != parts.size() - 1) {
        // Example: length 100, parts 0..10 and 80..90: the origin gap is 10 and the inner gap 70,
        // so the order becomes 80..90, then 0..10 moved a lap on to 100..110, and the extent is
        // 80..110.
        std::rotate(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(after + 1), parts.end());
        const double start = parts.front().s;
        for (PartSpan& p : parts)
            if (p.s < start) {
                p.s += length;
                p.e += length;
            }
    }
    double end = 0;
    for (const PartSpan& p : parts)
        end = std::max(end, p.e);
    // The end is capped at one lap from the start.
    return {parts.front().s, std::min(end, parts.front().s + length)};
}

Features place(const std::vector<std::vector<MapSpan>>& lists, const std::vector<std::size_t>& which, const MapInput& input)
{
    Features out;
    out.drawn.reserve(lists.size());
    const auto L = static_cast<double>(input.length);
    for (std::size_t k = 0; k < lists.size(); ++k) {
        DrawnFeature d;
        d.feature = which[k];
        d.parts = spansOf(lists[k], input.length, input.circular);
        if (d.parts.empty())
            continue;
        d.extent = extentOf(d.parts, L, input.circular);
        out.drawn.push_back(std::move(d));
    }
    std::vector<Extent> extents;
    extents.reserve(out.drawn.size());
    for (const DrawnFeature& d : out.drawn)
        extents.push_back(d.extent);
    const std::vector<std::size_t> lanes = AssignLanes(extents, input.circular ? L : 0, 0);
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        out.drawn[i].lane = lanes[i];
        // The lane count is one more than the highest lane given.
        out.lanes = std::max(out.lanes, lanes[i] + 1);
    }
    return out;
}

}  // namespace

Features PlaceFeatures(const MapInput& input)
{
    std::vector<std::vector<MapSpan>> lists;
    std::vector<std::size_t> which;
    lists.reserve(input.features.size());
    which.reserve(input.features.size());
    for (std::size_t i = 0; i < input.features.size(); ++i) {
        // Only an exact, case-sensitive match on the key is left out.
        if (input.features[i].key == "source")
            continue;
        lists.push_back(input.features[i].parts);
        which.push_back(i);
    }
    return place(lists, which, input);
}

Features PlaceOrfs(const MapInput& input)
{
    std::vector<std::vector<MapSpan>> lists;
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < input.orfs.size(); ++i) {
        // Each ORF becomes a feature of one part, indexed by its place in input.orfs.
        lists.push_back({input.orfs[i]});
        which.push_back(i);
    }
    return place(lists, which, input);
}

int KeyRank(const std::string& key)
{
    static const char* const kOrder[] = {"CDS", "gene", "promoter", "rep_origin", "terminator", "primer_bind",
                                         "mRNA", "tRNA", "rRNA", "RBS", "regulatory", "protein_bind"};
    int rank = 0;
    for (const char* k : kOrder) {
        if (key == k)
            return rank;
        ++rank;
    }
    // Listed keys rank by their place, 0 for CDS up to 11; any other key gets 12 and misc_feature
    // 13, after every unlisted key.
    return key == "misc_feature" ? rank + 1 : rank;
}

bool MoreImportant(const LabelWish& a, const LabelWish& b)
{
    // Each test decides only on a difference: lower rank first, then the longer feature, then a
    // feature before a site, then input order.
    if (a.rank != b.rank)
        return a.rank < b.rank;
    if (a.letters != b.letters)
        return a.letters > b.letters;
    if (a.of != b.of)
        return a.of == LabelOf::Feature;
    return a.order < b.order;
}

std::string SiteText(const MapSite& site)
{
    return site.enzyme + " (" + Grouped(site.cut) + ")";
}

double TextWidthOf(const MapOptions& o, const std::string& text)
{
    // Without a measuring function each character is estimated at 0.6 of the line height: at 13 px
    // that is 7.8 px a character.
    return o.textWidth ? o.textWidth(text) : 0.6 * o.textHeight * static_cast<double>(text.size());
}

LabelWish SiteWish(const MapInput& input, std::size_t s, const MapOptions& options)
{
    std::string text = SiteText(input.sites[s]);
    const double width = TextWidthOf(options, text);
    // Sites carry no drawn feature and no length, so among themselves they are ordered by their
    // index.
    return {LabelOf::Site, s, 0, std::move(text), width, kSiteRank, 0, static_cast<double>(s)};
}

}  // namespace seqmap
