// The dialog "Feature": the key, the location and the qualifiers of one
// feature, made from the selected letters or filled with a feature of the
// table. The location field takes any text; OK checks it by the location
// grammar and against the entry's letters and waits, saying what is wrong,
// until it is right. Its controls are found by their object names.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <string_view>

#include "seq/features/FeatureLines.h"
#include "seq/features/LocationCheck.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class FeatureDialog : public QDialog {
    Q_OBJECT
public:
    // What the dialog knows of the entry the feature belongs to.
    struct Entry {
        std::string_view letters;  // for the CDS translation
        bool circular = false;
        int translTable = 1;  // the entry's /transl_table, else the standard code
    };
    FeatureDialog(QWidget* parent, const seq::features::FeatureText& feature, Entry entry);

    // The feature as OK took it.
    const seq::features::FeatureText& Result() const { return result_; }

    void accept() override;

private:
    QWidget* createQualifiers();
    void fill(const seq::features::FeatureText& feature);
    void addQualifierRow(const QString& name, const std::optional<std::string>& value);
    void addQualifier();
    void removeQualifier();
    void locationEdited(const QString& text);
    void reverseToggled(bool reverse);
    void keyEdited(const QString& key);
    void showTranslation();
    // The qualifiers of the table, or a problem with them.
    bool readQualifiers(std::vector<seq::features::QualifierText>& out, QString& problem) const;
    std::string translation(const std::string& location, const std::vector<seq::features::QualifierText>& qualifiers) const;
    void refuse(const QString& problem, QWidget* field);

    Entry entry_;
    std::string originalLocation_;
    seq::features::FeatureText result_;
    QComboBox* keyBox_ = nullptr;
    QLineEdit* locationEdit_ = nullptr;
    QCheckBox* reverseBox_ = nullptr;
    QTableWidget* qualifiers_ = nullptr;
    QPushButton* addQualifierButton_ = nullptr;
    QPushButton* removeQualifierButton_ = nullptr;
    QCheckBox* translationBox_ = nullptr;
    QLineEdit* translationView_ = nullptr;
    QLabel* message_ = nullptr;
    bool settingLocation_ = false;
};
