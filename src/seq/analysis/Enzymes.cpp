#include "seq/analysis/Enzymes.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "seq/Motif.h"

namespace seq::analysis {

namespace {

struct SupplierRow {
    char code;
    std::string_view name;
};

struct LadderRow {
    std::string_view name;
    std::string_view source;
    std::initializer_list<std::size_t> sizes;
};


bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

BaseSet Complement(BaseSet set)
{
    // A 1 <-> T 8, C 2 <-> G 4.
    return static_cast<BaseSet>(((set & 1) << 3) | ((set & 2) << 1) | ((set & 4) >> 1) | ((set & 8) >> 3));
}

}  // namespace

int Enzyme::Overhang(bool second) const
{
    const int top = second ? scd5 : fst5;
    const int bottom = second ? scd3 : fst3;
    if (top == kNoCut || bottom == kNoCut)
        return 0;
    return top - static_cast<int>(site.size()) - bottom;
}

bool Enzyme::Palindromic() const
{
    const std::size_t n = site.size();
    for (std::size_t i = 0; i < n; ++i)
        if (MotifCodeSet(static_cast<unsigned char>(site[i]))
            != Complement(MotifCodeSet(static_cast<unsigned char>(site[n - 1 - i]))))
            return false;
    return true;
}

const std::vector<Enzyme>& AllEnzymes()
{
    static const std::vector<Enzyme> enzymes = {
#define VANTREL_ENZYME_ROWS
#include "seq/analysis/EnzymeData.inc"
#undef VANTREL_ENZYME_ROWS
    };
    return enzymes;
}

const Enzyme* FindEnzyme(std::string_view name)
{
    const Enzyme* folded = nullptr;
    std::size_t foldedCount = 0;
    for (const Enzyme& e : AllEnzymes()) {
        if (e.name == name)
            return &e;
        if (SameIgnoringCase(e.name, name)) {
            folded = &e;
            ++foldedCount;
        }
    }
    return foldedCount == 1 ? folded : nullptr;
}

std::string_view RebaseVersion()
{
    return VANTREL_REBASE_VERSION;
}

std::string_view SupplierName(char code)
{
    static const SupplierRow rows[] = {
#define VANTREL_SUPPLIER_ROWS
#include "seq/analysis/EnzymeData.inc"
#undef VANTREL_SUPPLIER_ROWS
    };
    for (const SupplierRow& row : rows)
        if (row.code == code)
            return row.name;
    return {};
}

const std::vector<MethylationSite>& MethylationSites()
{
    static const std::vector<MethylationSite> sites = [] {
        struct Row {
            std::string_view methylase, site, marked;
        };
        static const Row rows[] = {
#define VANTREL_METHYLATION_ROWS
#include "seq/analysis/EnzymeData.inc"
#undef VANTREL_METHYLATION_ROWS
        };
        std::vector<MethylationSite> out;
        for (const Row& row : rows)
            out.push_back({row.methylase, row.site});
        return out;
    }();
    return sites;
}

const std::vector<Ladder>& Ladders()
{
    static const std::vector<Ladder> ladders = [] {
        static const LadderRow rows[] = {
#define VANTREL_LADDER_ROWS
#include "seq/analysis/EnzymeData.inc"
#undef VANTREL_LADDER_ROWS
        };
        std::vector<Ladder> out;
        for (const LadderRow& row : rows)
            out.push_back({row.name, row.source, std::vector<std::size_t>(row.sizes)});
        return out;
    }();
    return ladders;
}

}  // namespace seq::analysis
