// The map's input for an entry: its name, length and shape, its features
// with their locations as they stand after the edits made to its letters,
// and the sites and ORFs of its letters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "MapInput.h"
#include "seq/SeqUnit.h"
#include "seq/features/Location.h"

namespace seqmap {

// The shortest open reading frame a map draws, in letters, the stop codon
// included.
inline constexpr std::size_t kMapOrfLetters = 300;

// The name a map shows: the first word of the identifier, without the ';'
// that ends it on an ID line.
std::string ShownName(std::string_view identifier);

// The map of `before` (the entry as read, with the letters it had) after
// `edits`, over `letters`, the letters it has now. Sites and ORFs come from
// AddSitesAndOrfs.
MapInput MapInputOf(const seq::EntryView& before, std::string_view letters,
                    const std::vector<seq::features::Edit>& edits = {});

// The entry as it is, without edits.
inline MapInput MapInputOf(const seq::EntryView& entry) { return MapInputOf(entry, entry.Sequence); }

// Adds the sold enzymes of known cut that cut `letters` once, and the open
// reading frames of kMapOrfLetters or more, across the origin of a circular
// entry.
void AddSitesAndOrfs(MapInput& input, std::string_view letters);

}  // namespace seqmap
