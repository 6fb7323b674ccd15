// The restriction enzymes, the methylation sites and the gel ladders: facts
// of REBASE and of EMBOSS's methylation table, compiled in from
// EnzymeData.inc (written by scripts/make-enzymes).
#pragma once

#include <climits>
#include <cstddef>
#include <string_view>
#include <vector>

namespace seq::analysis {

// An offset REBASE does not know.
inline constexpr int kNoCut = INT_MIN;

struct Enzyme {
    std::string_view name;
    std::string_view site;  // IUPAC letters, 5' to 3'
    // Where it cuts, as REBASE counts: fst5 from the site's first letter on
    // its own strand (the cut falls before letter first+fst5), fst3 from the
    // site's end on the other strand; scd5 and scd3 the second cut of an
    // enzyme that cuts twice. kNoCut when not known.
    int fst5 = kNoCut;
    int fst3 = kNoCut;
    int scd5 = kNoCut;
    int scd3 = kNoCut;
    std::string_view suppliers;  // supplier codes; empty when none sells it

    bool Sold() const { return !suppliers.empty(); }
    bool CutKnown() const { return fst5 != kNoCut; }
    bool CutsTwice() const { return scd5 != kNoCut; }
    // The overhang of the first or the second cut: the top strand's cut
    // less the bottom strand's, both counted on the top strand; negative for
    // a 5' overhang, 0 for blunt ends.
    int Overhang(bool second = false) const;
    // The site is its own reverse complement.
    bool Palindromic() const;
};

// Every enzyme, in the order of their names (case aside).
const std::vector<Enzyme>& AllEnzymes();
// The enzyme named `name` (exactly, else ignoring case when only one fits);
// null when none is.
const Enzyme* FindEnzyme(std::string_view name);
// The REBASE version the table comes from, such as "205 (2022)".
std::string_view RebaseVersion();
// The name of a supplier code; empty for an unknown code.
std::string_view SupplierName(char code);

struct MethylationSite {
    std::string_view methylase;  // "Dam" or "Dcm"
    std::string_view site;       // IUPAC letters
};
const std::vector<MethylationSite>& MethylationSites();

struct Ladder {
    std::string_view name;
    std::string_view source;
    std::vector<std::size_t> sizes;  // base pairs, largest first
};
const std::vector<Ladder>& Ladders();

}  // namespace seq::analysis
