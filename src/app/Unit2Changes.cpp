// The edit window's changes as a whole: whether there are any to lose, the
// question before "Cancel" or the close box drops them, and the annotation
// brought onto the letters as they now stand before a feature is made by
// hand.
#include <QCloseEvent>
#include <QLineEdit>

#include "DiscardQuestion.h"
#include "SequenceTools.h"
#include "Unit2.h"
#include "forms/Text.h"

bool TForm2::EntryChanged()
{
    const seq::SeqUnit* entry = EditedEntry;
    if (!entry || !openedLetters_ || !isVisible())
        return false;
    if (forms::ToBytesKeeping(Edit1->text(), entry->Name) != entry->Name)
        return true;
    if (memo2Lines(entry->Info) != entry->Info)
        return true;
    // Letters typed and taken back, or reversed twice, leave them as they were.
    return !index_.Edits().empty() && index_.Letters() != *openedLetters_;
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // The close box asks as "Cancel" does; "Save" and "Cancel" have decided.
    const bool decided = Saved || discardAnswered_;
    discardAnswered_ = false;
    if (!decided && EntryChanged() && !AskDiscardChanges(this)) {
        event->ignore();
        return;
    }
    forms::TForm::closeEvent(event);
}

bool TForm2::AnnotationOnLettersNow()
{
    seq::SeqUnit* entry = EditedEntry;
    if (!entry || !openedLetters_)
        return false;
    if (index_.Edits().empty())
        return true;
    std::string letters = index_.Letters();
    if (std::optional<AnnotationSource> source = AnnotationNow(); source && AnnotationFollowsLetters(*entry)) {
        seq::features::AnnotationUpdate update =
            seq::features::UpdateAnnotation(source->Before(), letters, source->Edits());
        if (update.changed) {
            switch (AskAnnotationUpdate(this, update)) {
            case AnnotationAnswer::Cancel: return false;
            case AnnotationAnswer::Keep: break;
            case AnnotationAnswer::Update: {
                QStringList lines;
                lines.reserve(static_cast<qsizetype>(update.info.size()));
                for (const std::string& line : update.info)
                    lines.append(forms::FromBytes(line));
                Memo2->SetLines(lines);
                Edit1->setText(forms::FromBytes(update.name));
                Edit1->setCursorPosition(0);
                break;
            }
            }
        }
    }
    // From here on the edits are counted from the letters as they stand.
    openedCleaned_ = std::move(letters);
    openedLetters_ = &openedCleaned_;
    index_.ClearEdits();
    Tools->AnnotationEdited();
    return true;
}
