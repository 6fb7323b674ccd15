// The features of an entry as the features view lists them: each feature's
// location moved through the letter edits, its strand, span and name, and
// for a CDS its translation. The list follows the edits one at a time, so
// bringing it up to date costs only the edits made since the last time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "seq/SeqUnit.h"
#include "seq/features/Cds.h"
#include "seq/features/FeatureTable.h"
#include "seq/features/Location.h"

namespace seq::features {

// One row of the features view.
struct FeatureRow {
    std::string key;
    std::string written;    // the location as written, blanks removed
    Location location;      // moved through the edits; empty when it does not read
    std::string strand;     // "+", "-", "+/-" for mixed parts, "" when unknown
    Position length = 0;    // letters in this entry
    Position lowest = 0;    // the span to select; 0 when unknown
    Position highest = 0;
    std::string name;       // Feature::Name
    bool cut = false;       // an edit has removed letters of it
    bool removed = false;   // an edit has removed all of it
    bool readable = true;   // false: the location is kept as written
    bool leftAsWritten = false;  // an edit could not move it: kept as written
    bool moved = false;     // `location` is no longer the one written
    bool isCds = false;
    CdsTranslation translation;  // for a CDS, over the letters now

    // The location as "Update annotation" would write it.
    std::string LocationText() const;
};

class FeatureList {
public:
    // The features of `entry` over its letters, before any edit.
    void Reset(const EntryView& entry);
    // Moves the rows through `edits` from the first not yet followed on
    // (`edits` is the whole log since Reset); `letters` are the letters
    // after them. A CDS is translated again only when its letters changed.
    void Follow(const std::vector<Edit>& edits, std::string_view letters);
    // The edits followed so far.
    std::size_t Followed() const { return followed_; }
    const std::vector<FeatureRow>& Rows() const { return rows_; }
    std::vector<FeatureRow> TakeRows() { return std::move(rows_); }

private:
    void describe(FeatureRow& row, std::string_view letters) const;

    std::vector<Feature> features_;  // their qualifiers' locations moved as the rows' are
    std::vector<FeatureRow> rows_;
    std::size_t followed_ = 0;
    Position letters_ = 0;
};

// The rows of `before` (the entry as it was) moved through `edits`, over
// the letters `lettersAfter`.
std::vector<FeatureRow> ListFeatures(const EntryView& before, std::string_view lettersAfter,
                                     const std::vector<Edit>& edits = {});

}  // namespace seq::features
