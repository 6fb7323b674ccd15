#include "AnnotationInStep.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "forms/Text.h"

bool AnnotationFollowsLetters(const seq::SeqUnit& entry)
{
    return entry.Type != seq::Kind::Fasta && entry.FileFormat != seq::FileFormat::New
        && entry.FileFormat != seq::FileFormat::Seq;
}

namespace {

// Names shown in the question's text per group; all of them are in its details.
constexpr std::size_t kNamesShown = 8;

QString Names(const std::vector<seq::features::FeatureNote>& notes, std::size_t upTo)
{
    QStringList names;
    for (std::size_t i = 0; i < notes.size() && i < upTo; ++i)
        names << forms::FromBytes(notes[i].Text());
    QString text = names.join(QStringLiteral("\n  "));
    if (notes.size() > upTo)
        text += QStringLiteral("\n  and %1 more").arg(notes.size() - upTo);
    return QStringLiteral("  ") + text;
}

QString Details(const seq::features::AnnotationUpdate& update, std::size_t upTo)
{
    QStringList parts;
    if (update.moving == 1)
        parts << QStringLiteral("1 feature moves.");
    else
        parts << QStringLiteral("%1 features move.").arg(update.moving);
    auto group = [&](const std::vector<seq::features::FeatureNote>& notes, const QString& title) {
        if (!notes.empty())
            parts << title + QLatin1Char('\n') + Names(notes, upTo);
    };
    group(update.cut, QStringLiteral("Cut by the edits:"));
    group(update.removed, QStringLiteral("Removed with their letters:"));
    group(update.cdsChanged, QStringLiteral("CDS whose letters changed (/translation no longer fits):"));
    group(update.leftAsWritten, QStringLiteral("Left as written:"));
    return parts.join(QStringLiteral("\n\n"));
}

std::size_t Named(const seq::features::AnnotationUpdate& update)
{
    return std::max({update.cut.size(), update.removed.size(), update.cdsChanged.size(), update.leftAsWritten.size()});
}

}  // namespace

QString AnnotationQuestionDetails(const seq::features::AnnotationUpdate& update)
{
    return Details(update, kNamesShown);
}

AnnotationAnswer AskAnnotationUpdate(QWidget* parent, const seq::features::AnnotationUpdate& update)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(),
                    QStringLiteral("The letters changed. Bring the annotation in step with them?"),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("AnnotationQuestion"));
    box.setInformativeText(AnnotationQuestionDetails(update));
    if (Named(update) > kNamesShown)
        box.setDetailedText(Details(update, std::size_t(-1)));
    QPushButton* updateButton = box.addButton(QStringLiteral("Update annotation"), QMessageBox::AcceptRole);
    updateButton->setObjectName(QStringLiteral("UpdateAnnotationButton"));
    QPushButton* keep = box.addButton(QStringLiteral("Keep as written"), QMessageBox::DestructiveRole);
    keep->setObjectName(QStringLiteral("KeepAsWrittenButton"));
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    box.setDefaultButton(updateButton);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == updateButton)
        return AnnotationAnswer::Update;
    if (box.clickedButton() == keep)
        return AnnotationAnswer::Keep;
    return AnnotationAnswer::Cancel;
}
