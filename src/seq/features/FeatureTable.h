// The feature table of an entry, read from its annotation lines: EMBL-style
// "FT" lines, or a GenBank entry's lines after "FEATURES" (the same columns,
// with five blanks in place of "FT   "). The key stands in columns 6-20, the
// location and the qualifiers from column 22, continuation lines below. Each
// feature remembers the lines it came from, so that only the lines of a
// location that changes need writing again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "seq/SeqUnit.h"
#include "seq/features/Location.h"

namespace seq::features {

// Column 22, where locations and qualifiers begin (0-based 21).
inline constexpr std::size_t kValueColumn = 21;
// The lines the layouts write are at most this long.
inline constexpr std::size_t kLineWidth = 80;

enum class TableLayout : std::uint8_t { Embl, GenBank };

struct Qualifier {
    std::string name;     // without the "/"
    std::string value;    // after "=", its lines joined by one blank; quotes kept
    bool hasValue = false;
    std::size_t line = 0;   // its first line in the annotation
    std::size_t lines = 1;  // the lines it takes

    // The value without its enclosing quotes, "" read as ".
    std::string Text() const;
    // Text() without any blank (a /translation wrapped over lines).
    std::string Compact() const;
};

// A qualifier whose value holds a location, which moves with the letters:
// /transl_except=(pos:213..215,aa:Trp), /anticodon=(pos:34..36,aa:Phe),
// /rpt_unit_range=20..22, /tag_peptide=100..130.
struct PlacedQualifier {
    std::size_t qualifier = 0;  // its index among the feature's qualifiers
    std::string value;          // the value without blanks
    std::size_t from = 0;       // where the location stands in `value`
    std::size_t to = 0;
    Location location;

    // The qualifier's text, "/name=value", with `moved` for its location.
    std::string TextWith(std::string_view name, const Location& moved) const;
    // What follows the location: ",aa:Trp)".
    std::string_view After() const { return std::string_view(value).substr(to); }
};

struct Feature {
    std::string key;
    std::string keyPrefix;          // the key line's bytes before its location
    std::size_t line = 0;           // the key line in the annotation
    std::size_t lines = 1;          // all its lines, qualifiers included
    std::size_t locationLines = 1;  // the lines of its location, from the key line
    std::string locationText;       // as written, blanks removed
    LocationRead location;
    std::vector<Qualifier> qualifiers;
    std::vector<PlacedQualifier> placed;  // those that read as locations

    const Qualifier* Find(std::string_view name) const;
    // The feature's name wherever it is shown: the first of /gene,
    // /locus_tag, /label, /product and /note; empty when it has none.
    std::string Name() const;
    bool IsCds() const { return key == "CDS"; }
};

struct FeatureTable {
    TableLayout layout = TableLayout::Embl;
    std::vector<Feature> features;
};

// Reads the features of an entry of `kind` (GenBank: the lines after
// FEATURES; otherwise the FT lines). Lines of any other kind are not looked
// at; a table that is not there gives no features.
FeatureTable ReadFeatureTable(const InfoLines& info, Kind kind);

// The lines a feature's location takes when written for `layout`: the first
// begins with `keyPrefix` (the key line's bytes before column 22), the
// others with the continuation margin; each is at most 80 columns, a long
// location broken after its commas.
std::vector<std::string> LocationLines(std::string_view keyPrefix, std::string_view location, TableLayout layout);

// The lines of a qualifier `/name=value` wrapped as above.
std::vector<std::string> QualifierLines(std::string_view text, TableLayout layout);

}  // namespace seq::features
