// Bringing an entry's annotation in step with its letters.
//
// The edit window's letter index logs each change of the letters as an
// Edit; with the entry as it was read, its letters now and that log,
// UpdateAnnotation gives the lines to save and what the question at "Save"
// names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "seq/SeqUnit.h"
#include "seq/features/FeatureTable.h"
#include "seq/features/Location.h"

namespace seq::features {

// A feature as the question names it.
struct FeatureNote {
    std::string key;
    std::string location;  // as written before the edits, blanks removed
    std::string name;      // Feature::Name; may be empty
    // "CDS complement(12..40) vtrA", the name left out when empty.
    std::string Text() const;
};
FeatureNote NoteOf(const Feature& feature);

struct AnnotationUpdate {
    std::string name;               // the entry's Name (ID or LOCUS line), its length set
    std::vector<std::string> info;  // the annotation lines to save
    bool changed = false;           // `name` or a line of `info` differs from the entry's
    std::size_t moving = 0;         // features kept whose location changes (cut ones included)
    std::vector<FeatureNote> cut;       // kept, having lost letters
    std::vector<FeatureNote> removed;   // lost every letter: their lines are gone
    std::vector<FeatureNote> cdsChanged;  // CDS whose letters changed (/translation no longer fits)
    // Locations that do not read, or that the edits could not move (see
    // MapEffect::leftAsWritten): their lines stay as they were.
    std::vector<FeatureNote> leftAsWritten;
};

// The annotation of `before` (the entry as it was, with its letters before
// the edits) moved through `edits` in order, for the letters `lettersAfter`:
// rewritten are only the lines of locations that change (and of
// /transl_except, /anticodon, /rpt_unit_range and /tag_peptide), wrapped
// within 80 columns; the ID line's length, the SQ line's counts, the LOCUS
// length and BASE COUNT are set from the letters when they have their
// standard layouts and the letters changed. Every other byte stays.
AnnotationUpdate UpdateAnnotation(const EntryView& before, std::string_view lettersAfter, const std::vector<Edit>& edits);

// The entry with its ID length, SQ counts (an SQ line added to an
// EMBL-style entry that has none), LOCUS length and BASE COUNT set from the
// letters it holds, as an entry cut short is saved.
SeqUnit WithLengthsFromLetters(const EntryView& entry);

}  // namespace seq::features
