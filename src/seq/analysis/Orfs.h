// Open reading frames: from a start codon to the next stop codon in frame,
// in all six frames, across the origin of a circular sequence.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "seq/SeqUnit.h"
#include "seq/features/GeneticCode.h"

namespace seq::analysis {

struct OrfOptions {
    std::size_t minLength = 75;  // letters, the stop codon included
    int table = 1;               // the NCBI genetic code
    bool alternativeStarts = false;  // every start of the code, not ATG alone
    bool nested = false;         // also the shorter ORFs that share a stop
    bool circular = false;
    // Set from elsewhere to stop the search, which then gives nothing.
    const std::atomic<bool>* cancel = nullptr;
};

struct Orf {
    // 0-based index of its lowest letter on the upper strand; on a circle the
    // letters may run on past the last one to the first.
    std::size_t lowest = 0;
    std::size_t length = 0;  // letters, the stop codon included
    bool reverse = false;    // on the lower strand
    int frame = 1;           // +1, +2, +3, -1, -2, -3

    std::size_t AminoAcids() const { return length / 3 - 1; }
    // 1-based number of the first letter of its start codon on the upper
    // strand (on the lower strand its highest letter).
    std::size_t StartLetter(std::size_t sequenceLength) const;
};

// The genetic codes offered: the 27 NCBI codes, by number.
const std::vector<int>& GeneticCodeNumbers();

// The ORFs of `letters`, ordered by lowest letter, upper strand first at the
// same letter. A codon with a letter other than A, C, G, T stops an ORF only
// when every codon it may stand for is a stop, and starts one only when each
// is a start. Nothing when `options.table` is no code.
std::vector<Orf> FindOrfs(std::string_view letters, const OrfOptions& options);

// The location in the feature table's form: "a..b", "join(a..N,1..b)"
// across the origin, "complement(...)" on the lower strand.
std::string OrfLocation(const Orf& orf, std::size_t sequenceLength);

// Its letters as read (complemented on the lower strand).
std::string OrfLetters(const Orf& orf, std::string_view letters);

// Its translation, without the stop; the start codon as M. A codon with
// other letters than A, C, G, T is X unless all it may stand for agree.
std::string OrfTranslation(const Orf& orf, std::string_view letters, int table);

// The genetic code an entry's CDS features agree on (/transl_table, 1 for
// a CDS without one); 1 when they do not agree or there is none.
int EntryGeneticCode(const EntryView& entry);

}  // namespace seq::analysis
