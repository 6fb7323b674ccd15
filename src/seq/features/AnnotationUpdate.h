// Bringing an entry's annotation in step with its letters, and what the
// features view and the check show of it.
//
// The edit window records each change of the letters as an Edit; with the
// entry as it was read, its letters now and that list, UpdateAnnotation
// gives the lines to save and what the question at "Save" names, and
// ListFeatures the rows of the features view.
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

// A feature as the question names it.
struct FeatureNote {
    std::string key;
    std::string location;  // as written before the edits, blanks removed
    std::string name;      // the first of /gene, /locus_tag, /product; may be empty
    // "CDS complement(12..40) vtrA", the name left out when empty.
    std::string Text() const;
};

struct AnnotationUpdate {
    std::string name;               // the entry's Name (ID or LOCUS line), its length set
    std::vector<std::string> info;  // the annotation lines to save
    bool changed = false;           // `name` or a line of `info` differs from the entry's
    std::size_t moving = 0;         // features kept whose location changes (cut ones included)
    std::vector<FeatureNote> cut;       // kept, having lost letters
    std::vector<FeatureNote> removed;   // lost every letter: their lines are gone
    std::vector<FeatureNote> cdsChanged;  // CDS whose letters changed (/translation no longer fits)
    std::vector<FeatureNote> keptAsWritten;  // older forms and locations that do not read
};

// The annotation of `before` (the entry as it was, with its letters before
// the edits) moved through `edits` in order, for the letters `lettersAfter`:
// rewritten are only the lines of locations that change (and of
// /transl_except, /anticodon, /rpt_unit_range and /tag_peptide), wrapped
// within 80 columns; the ID line's length, the SQ line's counts, the LOCUS
// length and BASE COUNT are set from the letters when they have their
// standard layouts and the letters changed. Every other byte stays.
AnnotationUpdate UpdateAnnotation(const EntryView& before, std::string_view lettersAfter, const std::vector<Edit>& edits);

// The entry turned into its reverse complement with its annotation moved to
// match, as "Invers sequence" and "Update annotation" make it.
SeqUnit ReverseComplementEntry(const EntryView& entry);

// The entry with its ID length, SQ counts (an SQ line added to an
// EMBL-style entry that has none), LOCUS length and BASE COUNT set from the
// letters it holds, as an entry cut short is saved.
SeqUnit WithLengthsFromLetters(const EntryView& entry);

// One row of the features view.
struct FeatureRow {
    std::string key;
    std::string location;   // after the edits, as the update would write it
    std::string strand;     // "+", "-", "+/-" for mixed parts, "" when unknown
    Position length = 0;    // letters in this entry
    Position lowest = 0;    // the span to select; 0 when unknown
    Position highest = 0;
    std::string name;       // the first of /gene, /locus_tag, /label, /product, /note
    bool cut = false;       // an edit has removed letters of it
    bool removed = false;   // an edit has removed all of it
    bool readable = true;   // false: the location is kept as written
    bool isCds = false;
    CdsTranslation translation;  // for a CDS, over `lettersAfter`
};

std::vector<FeatureRow> ListFeatures(const EntryView& before, std::string_view lettersAfter,
                                     const std::vector<Edit>& edits = {});

// What the check finds in an entry, one finding a line: a location that does
// not read or reaches past the letters, a CDS whose translation differs from
// its /translation, an ID length, SQ counts, LOCUS length or BASE COUNT that
// disagree with the letters. A finding about a feature begins with its key
// and its location as written.
std::vector<std::string> CheckEntry(const EntryView& entry);

}  // namespace seq::features
