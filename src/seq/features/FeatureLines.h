// The lines of a feature made or changed by hand, in the layout of the
// entry's own feature table, and where they go among its annotation lines.
//
// A key line holds the key in columns 6-20 and the location from column 22
// ("FT   CDS             12..40", or five blanks for "FT   " in a GenBank
// entry); each qualifier begins a line of its own at column 22. A line is
// at most 80 columns: a location is broken after a comma, a qualifier's
// value at a blank (the blank goes with the break, so a reader that joins
// the lines with one blank reads the value as it was), and a value without
// a blank to break at (a /translation) at the 80th column.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seq/SeqUnit.h"
#include "seq/features/FeatureTable.h"

namespace seq::features {

// A qualifier as written after its "/": its name and, unless it has none
// (/pseudo), its value as it stands after "=", quotes included.
struct QualifierText {
    std::string name;
    std::optional<std::string> value;

    bool operator==(const QualifierText& o) const { return name == o.name && value == o.value; }
};

// A feature as text: what a feature dialog edits.
struct FeatureText {
    std::string key;
    std::string location;  // as written, without blanks
    std::vector<QualifierText> qualifiers;
};

// The feature's own lines in `layout`.
std::vector<std::string> FeatureLines(const FeatureText& feature, TableLayout layout);

// `text` as a quoted value: in quotes, each quote inside doubled.
std::string QuotedValue(std::string_view text);
// The text of a value as written: its quotes taken off and doubled quotes
// read as one; a value without quotes as it stands.
std::string ValueText(std::string_view value);
// Whether the Feature Table Definition writes the values of qualifier
// `name` without quotes (/codon_start=1, /transl_table=11, /anticodon=(...)).
bool IsBareQualifier(std::string_view name);
// Whether qualifier `name` takes no value (/pseudo, /environmental_sample).
bool IsValuelessQualifier(std::string_view name);
// The feature keys of the Feature Table Definition, in its order.
const std::vector<std::string>& FeatureKeys();

// A feature of a table as text: its key, its location as written and its
// qualifiers' values as read (the lines of a long value joined by a blank).
FeatureText TextOf(const Feature& feature);

// One change of the annotation lines: `removed` lines from line `at` replaced
// by `inserted`. The changes of one command apply one after the other, each
// to the lines the one before left.
struct LineChange {
    std::size_t at = 0;
    std::vector<std::string> removed;
    std::vector<std::string> inserted;
};
std::vector<std::string> Applied(std::vector<std::string> lines, const std::vector<LineChange>& changes);
// The changes that take `changes` back, the last first.
std::vector<LineChange> Undone(const std::vector<LineChange>& changes);
// The number, as ReadFeatureTable counts them, of the feature whose key line
// is line `at` of `lines`, or of the next one after it.
std::size_t FeatureAtLine(const std::vector<std::string>& lines, Kind kind, std::size_t at);

// The changes that add `feature` to the annotation `lines` of an entry of
// `kind`: after any `source` feature, before the first feature that begins
// after it, or after the last one. An annotation without a feature table
// gets one: for an EMBL-style entry its FH lines and the FT lines before the
// SQ line (between XX lines), for a GenBank entry a FEATURES line before
// BASE COUNT or ORIGIN.
std::vector<LineChange> AddFeature(const std::vector<std::string>& lines, Kind kind, const FeatureText& feature);
// The changes that make feature number `index` of the table (counted as
// ReadFeatureTable counts them) `feature`. The lines of its key and location,
// and of each qualifier, that stay as they were keep their bytes; a feature
// whose first position moves goes to its place in position order.
std::vector<LineChange> ChangeFeature(const std::vector<std::string>& lines, Kind kind, std::size_t index,
                                      const FeatureText& feature);
// The changes that take feature number `index` out.
std::vector<LineChange> RemoveFeature(const std::vector<std::string>& lines, Kind kind, std::size_t index);

}  // namespace seq::features
