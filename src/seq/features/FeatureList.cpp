/*
 * Builds the rows of the features view from an entry's feature table and keeps them current as
 * letter edits arrive. Reset reads the table, fills one row per feature and translates each CDS
 * over the entry's letters. Follow then moves each readable row's location, and the locations
 * inside its qualifiers, through the edits not yet followed, recomputes strand and span with
 * describe, and translates a CDS again only when an edit touched it or could not move it.
 * features_ and rows_ stay index-aligned, and followed_ marks where in the edit log the next
 * Follow starts.
 */
#include "seq/features/FeatureList.h"

namespace seq::features {

namespace {

// Only local parts count: a join of 5..10 and complement(20..30) gives "+/-", and a location with
// no local part gives "".
std::string strandOf(const Location& location)
{
    bool forward = false;
    bool reverse = false;
    for (const Part& p : location.parts)
        if (p.IsLocal())
            (p.reverse ? reverse : forward) = true;
    return forward && reverse ? "+/-" : reverse ? "-" : forward ? "+" : "";
}

}  // namespace

std::string FeatureRow::LocationText() const
{
    // A row that no edit moved keeps its written text byte for byte; only a moved location is
    // written anew.
    return moved ? WriteLocation(location) : written;
}

void FeatureList::Reset(const EntryView& entry)
{
    features_ = ReadFeatureTable(entry.Info, entry.Type).features;
    rows_.clear();
    rows_.reserve(features_.size());
    followed_ = 0;
    letters_ = entry.Sequence.size();
    for (const Feature& f : features_) {
        FeatureRow row;
        row.key = f.key;
        row.written = f.locationText;
        row.name = f.Name();
        row.isCds = f.IsCds();
        row.readable = f.location.Ok();
        if (row.readable)
            row.location = f.location.location;
        describe(row, entry.Sequence);
        if (row.isCds)
            row.translation = TranslateCds(f, row.location, entry.Sequence);
        rows_.push_back(std::move(row));
    }
}

void FeatureList::describe(FeatureRow& row, std::string_view letters) const
{
    // Only a readable location that edits have emptied counts as removed, since an unreadable
    // row's location is never set.
    row.removed = row.readable && row.location.Empty();
    row.strand = strandOf(row.location);
    row.length = row.location.Length(letters.size());
    row.lowest = row.location.Lowest();
    row.highest = row.location.Highest();
    // A range over the origin is selected from its start to the end.
    for (const Part& p : row.location.parts)
        if (p.Wraps()) {
            row.lowest = p.first;
            // For example, a part from 90 over the origin of 100 letters selects 90..100.
            row.highest = letters.size();
            break;
        }
}

void FeatureList::Follow(const std::vector<Edit>& edits, std::string_view letters)
{
    // Nothing new since the last call, so the rows stay as they are.
    if (followed_ >= edits.size())
        return;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        FeatureRow& row = rows_[i];
        Feature& f = features_[i];
        // Rows kept as written or wholly removed are not moved again; once either flag is set it
        // stays.
        if (!row.readable || row.leftAsWritten || row.removed)
            continue;
        // Starting at followed_ applies each edit to a row only once over successive calls.
        const Moved m = MoveThrough(row.location, edits, followed_);
        if (m.effect.leftAsWritten) {
            row.leftAsWritten = true;
            row.location = f.location.location;
        } else {
            row.location = m.location;
            row.cut = row.cut || m.effect.cut;
        }
        for (PlacedQualifier& p : f.placed)
            p.location = MoveThrough(p.location, edits, followed_).location;
        // Compared with the location as read, so edits that cancel out leave `moved` false and
        // LocationText gives the written text.
        row.moved = !row.leftAsWritten && row.location != f.location.location;
        describe(row, letters);
        if (row.isCds && !row.removed && (m.effect.touched || m.effect.leftAsWritten))
            row.translation = TranslateCds(f, row.location, letters);
    }
    followed_ = edits.size();
    letters_ = letters.size();
}

std::vector<FeatureRow> ListFeatures(const EntryView& before, std::string_view lettersAfter, const std::vector<Edit>& edits)
{
    FeatureList list;
    list.Reset(before);
    list.Follow(edits, lettersAfter);
    // With no edit log, Reset over the new letters drops the rows built from the old letters, so
    // every CDS is translated again over `lettersAfter`.
    if (edits.empty() && lettersAfter != before.Sequence) {
        // Letters given without their edits: every CDS over them.
        EntryView after = before;
        after.Sequence = lettersAfter;
        list.Reset(after);
    }
    return list.TakeRows();
}

}  // namespace seq::features
