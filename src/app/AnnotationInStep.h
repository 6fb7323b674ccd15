// Bringing an entry's annotation in step with its letters from the edit
// window: what the annotation is moved from, and the question asked at
// "Save".
#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "seq/SeqUnit.h"
#include "seq/features/AnnotationUpdate.h"
#include "seq/features/Location.h"

class QWidget;

// The entry as the user has it in the edit window, seen from before the
// letters changed: the identifier and the annotation lines as they stand
// now, with the letters the window opened with, and the letter index's log
// of the edits made since.
struct AnnotationSource {
    seq::SeqUnit annotation;  // Name, Type, FileFormat and Info; no letters
    std::string_view openedLetters;
    const std::vector<seq::features::Edit>* edits = nullptr;

    const std::vector<seq::features::Edit>& Edits() const
    {
        static const std::vector<seq::features::Edit> none;
        return edits ? *edits : none;
    }

    seq::EntryView Before() const
    {
        seq::EntryView view(annotation);
        view.Sequence = openedLetters;
        return view;
    }
};

// Whether an entry's annotation is moved with its letters at all: not for a
// FASTA or "seq" entry, nor for one made with New.
bool AnnotationFollowsLetters(const seq::SeqUnit& entry);

enum class AnnotationAnswer { Update, Keep, Cancel };

// What the question says under its title: how many features move, and the
// features cut or removed, the CDS whose letters changed and the locations
// left as written.
QString AnnotationQuestionDetails(const seq::features::AnnotationUpdate& update);

// Asks "The letters changed. Bring the annotation in step with them?";
// Escape is "Cancel".
AnnotationAnswer AskAnnotationUpdate(QWidget* parent, const seq::features::AnnotationUpdate& update);
