/*
 * Edits one feature's key, location and qualifiers in a modal form and, on OK, hands them back as
 * a FeatureText read through Result(). The constructor lays out the widgets, connects their
 * signals, then calls fill, which adds one table row per qualifier and runs keyEdited so the
 * translation controls show only for a CDS key. The location field and the reverse-strand box keep
 * each other in step, and settingLocation_ keeps the field's own write from being read back.
 * Either one refreshes the translation preview through readQualifiers and translation while its
 * box is checked. accept checks the key, the location and the qualifiers in that order and sends
 * any problem to refuse, which leaves the dialog open.
 */
#include "FeatureDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forms/Text.h"
#include "seq/features/Cds.h"

using seq::features::FeatureText;
using seq::features::QualifierText;

namespace {

// A value cell remembers the value as it was written, so that one left as
// it was is written back byte for byte.
constexpr int kWrittenRole = Qt::UserRole;      // QByteArray, the value after "="
// Set on every value cell from a qualifier read in, so readQualifiers can tell a qualifier written
// without "=" from one with a value; cells made by addQualifier lack it and read as false.
constexpr int kHadValueRole = Qt::UserRole + 1;  // bool: the qualifier came with one
// readQualifiers compares it with the cell's text: equal means the cell was left as it was, and
// the kWrittenRole bytes go back instead of a value quoted afresh.
constexpr int kShownRole = Qt::UserRole + 2;     // the text first shown

// The Value cell's text for a written value, as ValueText renders it; for /translation every blank
// is then removed, so "MKV LAR" shows as "MKVLAR".
QString Shown(const std::string& name, const std::string& value)
{
    std::string text = seq::features::ValueText(value);
    // A /translation wrapped over lines reads with blanks that are no part of it.
    if (name == "translation")
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return forms::FromBytes(text);
}

// A location counts as reverse only when its trimmed text starts with this and also ends with ")",
// the test shared by locationEdited and reverseToggled.
const QString kReverseOpen = QStringLiteral("complement(");

}  // namespace

// originalLocation_ keeps the location as it came in; both showTranslation and accept pass it to
// CheckLocation along with the typed text.
FeatureDialog::FeatureDialog(QWidget* parent, const FeatureText& feature, Entry entry)
    : QDialog(parent), entry_(entry), originalLocation_(feature.location)
{
    setObjectName(QStringLiteral("FeatureDialog"));
    setWindowTitle(QStringLiteral("Feature"));

    keyBox_ = new QComboBox(this);
    keyBox_->setObjectName(QStringLiteral("KeyBox"));
    // Any text can be typed, but NoInsert keeps a typed key out of the list; accept asks before
    // keeping a key that is not listed.
    keyBox_->setEditable(true);
    keyBox_->setInsertPolicy(QComboBox::NoInsert);
    QStringList keys;
    for (const std::string& key : seq::features::FeatureKeys())
        keys << QString::fromStdString(key);
    keyBox_->addItems(keys);
    auto* completer = new QCompleter(keys, keyBox_);
    // The popup completes from the same key list whatever the case of the typed letters.
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    keyBox_->setCompleter(completer);
    auto* keyLabel = new QLabel(QStringLiteral("&Key:"), this);
    keyLabel->setBuddy(keyBox_);

    locationEdit_ = new QLineEdit(this);
    locationEdit_->setObjectName(QStringLiteral("LocationEdit"));
    locationEdit_->setMinimumWidth(360);
    auto* locationLabel = new QLabel(QStringLiteral("&Location:"), this);
    locationLabel->setBuddy(locationEdit_);
    reverseBox_ = new QCheckBox(QStringLiteral("&Reverse strand"), this);
    reverseBox_->setObjectName(QStringLiteral("ReverseStrandBox"));

    translationBox_ = new QCheckBox(QStringLiteral("Add /&translation"), this);
    translationBox_->setObjectName(QStringLiteral("TranslationBox"));
    translationView_ = new QLineEdit(this);
    translationView_->setObjectName(QStringLiteral("TranslationPreview"));
    translationView_->setReadOnly(true);
    // The fixed-width font keeps residues in even columns along the preview.
    translationView_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    translationView_->setAccessibleName(QStringLiteral("Translation"));

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("FeatureMessage"));
    message_->setWordWrap(true);
    // Problems from refuse show in dark red; the label stays empty until a check on OK fails.
    QPalette red = message_->palette();
    red.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    message_->setPalette(red);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    // accepted goes to the overridden accept, which returns without closing while a check fails.
    connect(buttons, &QDialogButtonBox::accepted, this, &FeatureDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FeatureDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(keyLabel, keyBox_);
    form->addRow(locationLabel, locationEdit_);
    form->addRow(QString(), reverseBox_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // The stretch factor 1 gives the qualifier table any height the dialog gains.
    layout->addWidget(createQualifiers(), 1);
    layout->addWidget(translationBox_);
    layout->addWidget(translationView_);
    layout->addWidget(message_);
    layout->addWidget(buttons);

    // The signals are connected before fill, so fill's setText already runs locationEdited and
    // sets the reverse box from the location read in.
    connect(locationEdit_, &QLineEdit::textChanged, this, &FeatureDialog::locationEdited);
    connect(reverseBox_, &QCheckBox::toggled, this, &FeatureDialog::reverseToggled);
    connect(keyBox_, &QComboBox::currentTextChanged, this, &FeatureDialog::keyEdited);
    connect(translationBox_, &QCheckBox::toggled, this, &FeatureDialog::showTranslation);
    // fill runs after every widget it touches exists.
    fill(feature);
    resize(560, 440);
}

// Builds the two-column qualifier table, name and value, with its add and remove buttons in one
// margin-free widget that the constructor places.
QWidget* FeatureDialog::createQualifiers()
{
    auto* box = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("&Qualifiers"), box);
    qualifiers_ = new QTableWidget(0, 2, box);
    qualifiers_->setObjectName(QStringLiteral("QualifierTable"));
    qualifiers_->setHorizontalHeaderLabels({QStringLiteral("Qualifier"), QStringLiteral("Value")});
    qualifiers_->horizontalHeader()->setStretchLastSection(true);
    qualifiers_->setColumnWidth(0, 140);
    qualifiers_->verticalHeader()->hide();
    qualifiers_->setSelectionBehavior(QAbstractItemView::SelectRows);
    qualifiers_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Edited in place: F2, a double click, or typing over a cell.
    qualifiers_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    // Tab leaves the table for the next control rather than stepping from cell to cell.
    qualifiers_->setTabKeyNavigation(false);
    label->setBuddy(qualifiers_);
    addQualifierButton_ = new QPushButton(QStringLiteral("&Add qualifier"), box);
    addQualifierButton_->setObjectName(QStringLiteral("AddQualifierButton"));
    removeQualifierButton_ = new QPushButton(QStringLiteral("Re&move qualifier"), box);
    removeQualifierButton_->setObjectName(QStringLiteral("RemoveQualifierButton"));
    // Not auto-default, so a focused button never takes Enter away from OK.
    for (QPushButton* b : {addQualifierButton_, removeQualifierButton_})
        b->setAutoDefault(false);
    connect(addQualifierButton_, &QPushButton::clicked, this, &FeatureDialog::addQualifier);
    connect(removeQualifierButton_, &QPushButton::clicked, this, &FeatureDialog::removeQualifier);
    auto* row = new QHBoxLayout;
    row->addWidget(addQualifierButton_);
    row->addWidget(removeQualifierButton_);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(qualifiers_, 1);
    layout->addLayout(row);
    return box;
}

void FeatureDialog::fill(const FeatureText& feature)
{
    keyBox_->setCurrentText(forms::FromBytes(feature.key));
    locationEdit_->setText(forms::FromBytes(feature.location));
    // Shows the start of a long location rather than its end, where setText leaves the cursor.
    locationEdit_->setCursorPosition(0);
    for (const QualifierText& q : feature.qualifiers)
        addQualifierRow(forms::FromBytes(q.name), q.value);
    // Called directly since setCurrentText emits no currentTextChanged when the key equals the
    // text already current, such as the first listed key.
    keyEdited(keyBox_->currentText());
}

// Appends one row for a qualifier read in; a nullopt value leaves the value cell empty with
// kHadValueRole false, so an untouched bare qualifier stays bare.
void FeatureDialog::addQualifierRow(const QString& name, const std::optional<std::string>& value)
{
    const int row = qualifiers_->rowCount();
    qualifiers_->insertRow(row);
    qualifiers_->setItem(row, 0, new QTableWidgetItem(name));
    auto* cell = new QTableWidgetItem;
    if (value) {
        // Shown takes the name as bytes, the form in which /translation is recognised.
        const QString shown = Shown(forms::ToBytes(name), *value);
        cell->setText(shown);
        cell->setData(kShownRole, shown);
        cell->setData(kWrittenRole, QByteArray::fromStdString(*value));
    }
    cell->setData(kHadValueRole, value.has_value());
    qualifiers_->setItem(row, 1, cell);
}

// Appends an empty row and opens its name cell for typing; both cells get items so readQualifiers
// finds them.
void FeatureDialog::addQualifier()
{
    const int row = qualifiers_->rowCount();
    qualifiers_->insertRow(row);
    qualifiers_->setItem(row, 0, new QTableWidgetItem);
    qualifiers_->setItem(row, 1, new QTableWidgetItem);
    qualifiers_->setCurrentCell(row, 0);
    // The table takes focus first so the cell editor opens in a focused view.
    qualifiers_->setFocus(Qt::OtherFocusReason);
    qualifiers_->editItem(qualifiers_->item(row, 0));
}

void FeatureDialog::removeQualifier()
{
    // With no current row this is -1 and nothing is removed.
    const int row = qualifiers_->currentRow();
    if (row >= 0)
        qualifiers_->removeRow(row);
}

// The check box follows what is typed: a location within complement() is on
// the reverse strand.
void FeatureDialog::locationEdited(const QString& text)
{
    // Set while reverseToggled writes the field; that method refreshes the preview itself.
    if (settingLocation_)
        return;
    const QString t = text.trimmed();
    // Trimmed first, so blanks around the text do not matter; "complement(10..40)" counts as
    // reverse, "join(complement(1..5),8..9)" does not.
    const bool reverse = t.startsWith(kReverseOpen) && t.endsWith(QLatin1Char(')'));
    // Blocked so setChecked does not call reverseToggled, which would rewrite the text being
    // typed.
    const QSignalBlocker quiet(reverseBox_);
    reverseBox_->setChecked(reverse);
    if (translationBox_->isChecked())
        showTranslation();
}

// Wraps or unwraps the whole trimmed location: "10..40" checked becomes "complement(10..40)";
// unchecked, mid(11, 18 - 11 - 1) gives "10..40" back. Text already in the wanted form is written
// back trimmed.
void FeatureDialog::reverseToggled(bool reverse)
{
    QString t = locationEdit_->text().trimmed();
    const bool wrapped = t.startsWith(kReverseOpen) && t.endsWith(QLatin1Char(')'));
    if (reverse && !wrapped)
        t = kReverseOpen + t + QLatin1Char(')');
    else if (!reverse && wrapped)
        t = t.mid(kReverseOpen.size(), t.size() - kReverseOpen.size() - 1);
    // settingLocation_ around setText keeps locationEdited from handling this write.
    settingLocation_ = true;
    locationEdit_->setText(t);
    settingLocation_ = false;
    if (translationBox_->isChecked())
        showTranslation();
}

void FeatureDialog::keyEdited(const QString& key)
{
    // Only the exact key "CDS", blanks aside, shows the translation controls; "cds" does not.
    const bool cds = key.trimmed() == QLatin1String("CDS");
    translationBox_->setVisible(cds);
    // The preview stays hidden until the box is checked, and hides with the box for other keys.
    translationView_->setVisible(cds && translationBox_->isChecked());
}

// Builds a CDS feature from the given qualifiers and the parsed location and translates it over
// the entry's letters; an empty result means no translation, whether the location does not parse
// or the translation ends in any status but Done.
std::string FeatureDialog::translation(const std::string& location, const std::vector<QualifierText>& qualifiers) const
{
    seq::features::Feature f;
    f.key = "CDS";
    bool table = false;
    for (const QualifierText& q : qualifiers) {
        seq::features::Qualifier read;
        read.name = q.name;
        read.hasValue = q.value.has_value();
        read.value = q.value.value_or(std::string());
        // Any transl_table row counts, even one without a value, and then the entry's table is not
        // added.
        table = table || q.name == "transl_table";
        f.qualifiers.push_back(std::move(read));
    }
    if (!table) {
        seq::features::Qualifier code;
        code.name = "transl_table";
        code.hasValue = true;
        // Without one, the entry's table is added, so the preview uses the same code as the entry.
        code.value = std::to_string(entry_.translTable);
        f.qualifiers.push_back(std::move(code));
    }
    const seq::features::LocationRead read = seq::features::ReadLocation(location);
    if (!read.Ok())
        return {};
    const seq::features::CdsTranslation t = seq::features::TranslateCds(f, read.location, entry_.letters);
    return t.status == seq::features::CdsTranslation::Status::Done ? t.protein : std::string();
}

void FeatureDialog::showTranslation()
{
    // The box is not visible under a key other than CDS, so the preview shows only for a checked
    // box under a CDS key.
    translationView_->setVisible(translationBox_->isChecked() && translationBox_->isVisible());
    if (!translationBox_->isChecked())
        return;
    std::vector<QualifierText> qualifiers;
    QString problem;
    // The result is ignored: on a bad row the preview uses the rows read before it, and the
    // problem shows only when OK is pressed.
    readQualifiers(qualifiers, problem);
    // The same check as accept; a location it refuses leaves the preview empty.
    const seq::features::LocationCheck check =
        seq::features::CheckLocation(forms::ToBytes(locationEdit_->text()), entry_.letters.size(), entry_.circular,
                                     originalLocation_);
    const std::string protein = check.Ok() ? translation(check.location, qualifiers) : std::string();
    translationView_->setText(QString::fromStdString(protein));
    translationView_->setCursorPosition(0);
}

// Reads the table rows into out, cleared first, and returns false with problem set at the first
// bad row, leaving out with the rows before it. A name is trimmed and loses one leading "/", and a
// row with both cells empty is skipped.
bool FeatureDialog::readQualifiers(std::vector<QualifierText>& out, QString& problem) const
{
    out.clear();
    for (int row = 0; row < qualifiers_->rowCount(); ++row) {
        const QTableWidgetItem* nameItem = qualifiers_->item(row, 0);
        const QTableWidgetItem* valueItem = qualifiers_->item(row, 1);
        QString name = nameItem ? nameItem->text().trimmed() : QString();
        if (name.startsWith(QLatin1Char('/')))
            name.remove(0, 1);
        const QString value = valueItem ? valueItem->text() : QString();
        if (name.isEmpty()) {
            if (value.isEmpty())
                continue;  // a row left empty
            // Rows count from 1 in the message, as the user sees them.
            problem = QStringLiteral("The qualifier in row %1 has no name").arg(row + 1);
            return false;
        }
        // Only blanks, "=" and quotes are refused here; other characters pass.
        if (name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char('"'))) {
            problem = QStringLiteral("\"%1\" is no qualifier name: use letters, digits and _").arg(name);
            return false;
        }
        QualifierText q{forms::ToBytes(name), std::nullopt};
        // True only for a value cell that came with a value and still shows its first text.
        const bool asShown = valueItem && valueItem->data(kHadValueRole).toBool()
                             && value == valueItem->data(kShownRole).toString();
        // A changed or new value is written bare for a name IsBareQualifier accepts and through
        // QuotedValue otherwise, so "note" with "a b" gets QuotedValue("a b"); an emptied cell
        // gives a qualifier with no value.
        if (asShown)
            q.value = valueItem->data(kWrittenRole).toByteArray().toStdString();
        else if (!value.isEmpty())
            q.value = seq::features::IsBareQualifier(q.name) ? forms::ToBytes(value)
                                                             : seq::features::QuotedValue(forms::ToBytes(value));
        out.push_back(std::move(q));
    }
    return true;
}

// Shows the problem under the form and moves focus to the field to correct; the dialog stays open.
void FeatureDialog::refuse(const QString& problem, QWidget* field)
{
    message_->setText(problem);
    field->setFocus(Qt::OtherFocusReason);
}

// Checks in order the key, the location, the qualifiers, an unlisted key, then the translation;
// the first failure goes to refuse and returns before result_ changes or the dialog closes.
void FeatureDialog::accept()
{
    FeatureText result;
    const QString key = keyBox_->currentText().trimmed();
    // A key is one word; a blank inside it is refused.
    if (key.isEmpty() || key.contains(QLatin1Char(' '))) {
        refuse(QStringLiteral("Type a key, such as misc_feature or CDS"), keyBox_);
        return;
    }
    result.key = forms::ToBytes(key);
    const seq::features::LocationCheck check = seq::features::CheckLocation(
        forms::ToBytes(locationEdit_->text()), entry_.letters.size(), entry_.circular, originalLocation_);
    if (!check.Ok()) {
        refuse(forms::FromBytes(check.problem), locationEdit_);
        return;
    }
    // The location kept is the one CheckLocation gives back, not the raw field text.
    result.location = check.location;
    QString problem;
    if (!readQualifiers(result.qualifiers, problem)) {
        refuse(problem, qualifiers_);
        return;
    }
    const auto& keys = seq::features::FeatureKeys();
    if (std::find(keys.begin(), keys.end(), result.key) == keys.end()) {
        // The answer defaults to No, and No keeps the dialog open on the key.
        const auto answer = QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("\"%1\" is not a key of the Feature Table Definition. Use it all the same?").arg(key),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            refuse(QStringLiteral("Choose a key of the list, or keep \"%1\" by answering Yes").arg(key), keyBox_);
            return;
        }
    }
    // translationBox_ may stay checked after the key changes, so the key itself is tested again.
    if (result.key == "CDS" && translationBox_->isChecked()) {
        const std::string protein = translation(result.location, result.qualifiers);
        if (protein.empty()) {
            refuse(QStringLiteral("The letters of this location give no translation"), locationEdit_);
            return;
        }
        auto& qs = result.qualifiers;
        // Every /translation already there is dropped before the new one is appended, so the
        // feature ends with exactly one.
        qs.erase(std::remove_if(qs.begin(), qs.end(), [](const QualifierText& q) { return q.name == "translation"; }),
                 qs.end());
        const bool hasTable =
            std::any_of(qs.begin(), qs.end(), [](const QualifierText& q) { return q.name == "transl_table"; });
        // The translation says which code made it.
        if (!hasTable && entry_.translTable != 1)
            qs.push_back({"transl_table", std::to_string(entry_.translTable)});
        qs.push_back({"translation", seq::features::QuotedValue(protein)});
    }
    // result_ is set only here, so Result() gives a default FeatureText unless OK succeeded.
    result_ = std::move(result);
    message_->clear();
    QDialog::accept();
}
