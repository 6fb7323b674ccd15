// Features made by hand in the real windows: the dialog "Feature" opened by
// Ctrl+K, the sequence view's menu and the features view's keys and
// buttons; the lines it writes into the annotation, their undo and redo;
// and the saved files read back by Biopython with every other byte as it
// was.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include "AppTestSupport.h"
#include "FeatureDialog.h"
#include "MapWindow.h"
#include "SequenceTools.h"
#include "Unit2.h"
#include "WindowActions.h"
#include "forms/Text.h"
#include "seq/EntryList.h"
#include "seq/Letters.h"
#include "seq/Reader.h"
#include "seq/Writers.h"

namespace {

using apptest::ActivateEditWindow;
using apptest::ClickMemo1;
using apptest::Edit;
using Lines = std::vector<std::string>;

// 60 letters: 1-10 C, 11-28 a CDS ATG AAA CCC GGG TTT TAA (MKPGF), 29-40 C,
// 41-50 G, 51-60 A C G T A C G T A C.
const std::string kLetters = "CCCCCCCCCC" "ATGAAACCCGGGTTTTAA" "CCCCCCCCCCCC" "GGGGGGGGGG" "ACGTACGTAC";

std::string Grouped(const std::string& letters, const std::string& margin)
{
    std::string out;
    for (std::size_t i = 0; i < letters.size(); i += 60) {
        out += margin;
        for (std::size_t g = i; g < std::min(letters.size(), i + 60); g += 10)
            out += (g > i ? " " : "") + letters.substr(g, 10);
        out += "\r\n";
    }
    return out;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The annotation of each layout, with its feature lines given in EMBL-style
// columns ("FT   " becomes five blanks in GenBank).
Lines Features()
{
    return {"FT   source          1..60",
            "FT                   /mol_type=\"genomic DNA\"",
            "FT   CDS             11..28",
            "FT                   /gene=\"tstA\"",
            "FT                   /pseudo",
            "FT                   /note=\"say \"\"hi\"\" there\"",
            "FT                   /translation=\"MKPGF\"",
            "FT   misc_feature    41..50"};
}

std::string GenBankLine(const std::string& ft)
{
    return "     " + ft.substr(5);
}

std::string FileText(bool genbank, bool circular, const Lines& features)
{
    const std::string topology = circular ? "circular" : "linear";
    std::string text;
    auto line = [&](const std::string& l) { text += l + "\r\n"; };
    if (genbank) {
        line("LOCUS       TST1                      60 bp    DNA     " + topology + (circular ? "" : "  ") + " SYN 01-JAN-2024");
        line("DEFINITION  Test entry.");
        line("FEATURES             Location/Qualifiers");
        for (const std::string& f : features)
            line(GenBankLine(f));
        line("ORIGIN");
        std::string letters = Lower(kLetters);
        text += "        1 " + Grouped(letters, "").substr(0);
        line("//");
        return text;
    }
    line("ID   TST1; SV 1; " + topology + "; genomic DNA; STD; SYN; 60 BP.");
    line("XX");
    line("DE   Test entry.");
    line("XX");
    line("FH   Key             Location/Qualifiers");
    line("FH");
    for (const std::string& f : features)
        line(f);
    line("XX");
    line("SQ   Sequence 60 BP; 9 A; 28 C; 16 G; 7 T; 0 other;");
    text += Grouped(Lower(kLetters), "     ").substr(0);
    line("//");
    return text;
}

seq::SeqUnit Read(const std::string& text, bool genbank)
{
    seq::EntryList list;
    seq::ReadText(text, genbank ? seq::FileFormat::GenBank : seq::FileFormat::Embl, list);
    if (list.size() != 1)
        qFatal("the fixture did not read");
    return list.Edit(0);
}

std::string Written(const seq::SeqUnit& e)
{
    seq::FileTextSink sink;
    seq::BuildFileText(e, seq::SaveChoice::Source, sink);
    return sink.Buffer();
}

// The Python that has Biopython (Debian's), or none.
QString Python()
{
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")})
        if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import Bio")}) == 0)
            return python;
    return {};
}

// Biopython's reading of a file: a line per feature, "type location letters".
QStringList Biopython(const std::string& text, bool genbank)
{
    apptest::QtTempFolder dir;
    const QString path = dir.Path(QStringLiteral("saved"));
    // The EMBL-style writer begins the ID line "ID  " as it always has; the
    // EMBL user manual's reader wants three blanks there.
    std::string file = text;
    if (!genbank && file.rfind("ID  ", 0) == 0 && file.rfind("ID   ", 0) != 0)
        file.insert(4, " ");
    apptest::WriteFile(path, file);
    QProcess python;
    python.start(Python(),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\nfrom Bio import SeqIO\n"
                                 "r = SeqIO.read(sys.argv[1], sys.argv[2])\n"
                                 "for f in r.features:\n"
                                 "    print(f.type, f.location, f.extract(r.seq))\n"),
                  path, genbank ? QStringLiteral("genbank") : QStringLiteral("embl")});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {QStringLiteral("python failed: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool HaveBiopython()
{
    return !Python().isEmpty();
}

// Letters `first` to `last` (from 1) selected in Memo1: letter k of the
// line stands at column k - 1 + (k - 1) / 10.
void Select(int first, int last)
{
    ClickMemo1(first - 1 + (first - 1) / 10, 0);
    ClickMemo1(last + (last - 1) / 10, 0, Qt::ShiftModifier);
}

template <typename Control>
Control* In(QWidget* window, const char* name)
{
    auto* control = window->findChild<Control*>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// Types `text` over the content of a line edit or an editable combo box.
void Retype(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Edits cell (row, column) of the qualifiers table in place: F2, the text, Enter.
void EditCell(QTableWidget* table, int row, int column, const QString& text)
{
    table->setFocus();
    table->setCurrentCell(row, column);
    QTest::keyClick(table, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// A click on a check box's indicator (a box laid out wider than its text
// takes clicks only there and on the text).
void Tick(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void PressOk(QWidget* dialog)
{
    QTest::mouseClick(In<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
}

// Runs `act` on the next dialog "Feature" while `open` opens it.
void OnDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& act)
{
    apptest::ModalHook hook([&](QWidget* modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral("Feature"));
        act(modal);
        if (modal->isVisible())
            QTest::mouseClick(In<QPushButton>(modal, "CancelButton"), Qt::LeftButton);
    });
    open();
    QVERIFY(hook.waitRan());
}

QTableView* FeatureTable()
{
    return In<QTableView>(Form2->Tools, "FeatureTable");
}

void OpenFeatures()
{
    ActivateEditWindow();
    QTest::keyClick(Form2->Memo1, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(QTest::qWaitForWindowActive(Form2->Tools));
}

void ChooseRow(int row)
{
    QTableView* table = FeatureTable();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
}

QString Join(const Lines& lines)
{
    QStringList out;
    for (const std::string& l : lines)
        out << QString::fromStdString(l);
    return out.join(QLatin1Char('\n'));
}

// Line by line, so that a difference names its line.
void SameLines(const Lines& got, const Lines& want)
{
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        QCOMPARE(QString::fromStdString(got[i]), QString::fromStdString(want[i]));
    QCOMPARE(got.size(), want.size());
}

Lines Memo2Lines()
{
    return Form2->AnnotationLines();
}

bool HasLine(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// "Save" in the edit window.
void PressSave()
{
    ActivateEditWindow();
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
}

// Biopython's line for a misc_feature on letters 55 to 60 and 1 to 5 of the
// fixture, across its origin.
QString ReadAcrossTheOrigin()
{
    return QStringLiteral("misc_feature join{[54:60](+), [0:5](+)} ")
           + QString::fromStdString(kLetters.substr(54) + kLetters.substr(0, 5));
}

// The point of the circular map's backbone at a letter boundary.
QPoint OnCircle(double letters)
{
    const seqmap::MapLayout& m = Form2->Map->View()->Layout();
    const seqmap::Point p = m.PointAt(m.AngleOf(letters), m.backbone);
    return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

// A drag round the circular map from letter boundary `from` to `to` (past
// the length: on across the origin), through points along the way.
void DragRound(double from, double to)
{
    QWidget* view = Form2->Map->View();
    QTest::mousePress(view, Qt::LeftButton, {}, OnCircle(from));
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(view, OnCircle(from + (to - from) * i / 8));
    QTest::mouseRelease(view, Qt::LeftButton, {}, OnCircle(to));
}

// The letters before the start and the end of Memo1's selection.
QPair<std::uint64_t, std::uint64_t> Memo1Selection()
{
    const QTextCursor c = Form2->Memo1->textCursor();
    const auto before = [](int position) {
        std::uint64_t n = 0;
        for (QChar ch : Form2->Memo1->toPlainText().left(position))
            n += QStringLiteral("ACGTNacgtn").contains(ch);
        return n;
    };
    return {before(c.selectionStart()), before(c.selectionEnd())};
}

}  // namespace

class TestFeatureEdits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { apptest::EnsureWindows(); }
    void madeEditedDeletedAndSaved_data();
    void madeEditedDeletedAndSaved();
    void wrongInputRefused();
    void valuelessAndQuotedSurvive();
    void acrossTheOrigin();
    void fromTheMap();
    void translations();
    void cancelCountsThem();
    void afterLettersTyped();
};

void TestFeatureEdits::madeEditedDeletedAndSaved_data()
{
    QTest::addColumn<bool>("genbank");
    QTest::newRow("EMBL-style") << false;
    QTest::newRow("GenBank") << true;
}

void TestFeatureEdits::madeEditedDeletedAndSaved()
{
    QFETCH(bool, genbank);
    const std::string original = FileText(genbank, false, Features());
    seq::SeqUnit e = Read(original, genbank);
    const bool saved = Edit(e, [&] {
        ActivateEditWindow();
        const QString letters = Form2->Memo1->toPlainText();
        // Ctrl+K on letters 31-40: filled from the selection.
        Select(31, 40);
        OnDialog([] { QTest::keyClick(Form2->Memo1, Qt::Key_K, Qt::ControlModifier); },
                 [](QWidget* d) {
                     QCOMPARE(In<QLineEdit>(d, "LocationEdit")->text(), QStringLiteral("31..40"));
                     QCOMPARE(In<QComboBox>(d, "KeyBox")->currentText(), QStringLiteral("misc_feature"));
                     Retype(In<QComboBox>(d, "KeyBox"), QStringLiteral("STS"));
                     PressOk(d);
                 });
        // Ctrl+K deleted nothing.
        QCOMPARE(Form2->Memo1->toPlainText(), letters);
        // The reverse strand, from the sequence view's menu, with a qualifier.
        Select(52, 58);
        apptest::OnNextMenu(QStringLiteral("AddFeatureAction"));
        OnDialog(
            [] {
                QWidget* window = Form2->Memo1->window();
                QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                                  Form2->Memo1->viewport()->mapTo(window, apptest::Memo1Point(55, 0)));
            },
            [](QWidget* d) {
                Tick(In<QCheckBox>(d, "ReverseStrandBox"));
                QCOMPARE(In<QLineEdit>(d, "LocationEdit")->text(), QStringLiteral("complement(52..58)"));
                QTest::mouseClick(In<QPushButton>(d, "AddQualifierButton"), Qt::LeftButton);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("note"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                EditCell(In<QTableWidget>(d, "QualifierTable"), 0, 1, QStringLiteral("made by hand"));
                PressOk(d);
            });
        Lines want = Features();
        want.insert(want.begin() + 7, "FT   STS             31..40");
        want.push_back("FT   misc_feature    complement(52..58)");
        want.push_back("FT                   /note=\"made by hand\"");
        auto layout = [&](Lines ft) {
            if (genbank)
                for (std::string& l : ft)
                    l = GenBankLine(l);
            return ft;
        };
        // The table's lines, from source to the line after the last feature.
        auto tableNow = [&] {
            const Lines all = Memo2Lines();
            const auto from = std::find(all.begin(), all.end(), layout({"FT   source          1..60"})[0]);
            const auto to = std::find_if(from, all.end(), [&](const std::string& l) {
                return l == "XX" || l == "ORIGIN";
            });
            return Lines(from, to);
        };
        SameLines(tableNow(), layout(want));

        // Edit the STS (row 2) by Enter: its key, location and a qualifier.
        OpenFeatures();
        ChooseRow(2);
        OnDialog([] { QTest::keyClick(FeatureTable(), Qt::Key_Return); },
                 [](QWidget* d) {
                     QCOMPARE(In<QLineEdit>(d, "LocationEdit")->text(), QStringLiteral("31..40"));
                     Retype(In<QComboBox>(d, "KeyBox"), QStringLiteral("primer_bind"));
                     Retype(In<QLineEdit>(d, "LocationEdit"), QStringLiteral("32..40"));
                     QTest::mouseClick(In<QPushButton>(d, "AddQualifierButton"), Qt::LeftButton);
                     QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("note"));
                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                     EditCell(In<QTableWidget>(d, "QualifierTable"), 0, 1, QStringLiteral("first"));
                     PressOk(d);
                 });
        OnDialog([] { QTest::keyClick(FeatureTable(), Qt::Key_Return); },
                 [](QWidget* d) {
                     EditCell(In<QTableWidget>(d, "QualifierTable"), 0, 1, QStringLiteral("second"));
                     PressOk(d);
                 });
        want[7] = "FT   primer_bind     32..40";
        want.insert(want.begin() + 8, "FT                   /note=\"second\"");
        SameLines(tableNow(), layout(want));

        // Delete the misc_feature 41..50 (row 3), undo, redo, undo.
        ChooseRow(3);
        QTest::keyClick(FeatureTable(), Qt::Key_Delete);
        Lines without = want;
        without.erase(without.begin() + 9);
        SameLines(tableNow(), layout(without));
        QTest::keyClick(FeatureTable(), Qt::Key_Z, Qt::ControlModifier);
        SameLines(tableNow(), layout(want));
        QTest::keyClick(FeatureTable(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        SameLines(tableNow(), layout(without));
        QTest::keyClick(FeatureTable(), Qt::Key_Z, Qt::ControlModifier);
        SameLines(tableNow(), layout(want));
        QCOMPARE(FeatureTable()->model()->rowCount(), 5);

        ActivateEditWindow();
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    });
    QVERIFY(saved);

    // Every other byte as it was: the file is the old one with the new lines.
    Lines ft = Features();
    ft.insert(ft.begin() + 7, {"FT   primer_bind     32..40", "FT                   /note=\"second\""});
    ft.push_back("FT   misc_feature    complement(52..58)");
    ft.push_back("FT                   /note=\"made by hand\"");
    // The saved file is the one the entry as read would give with these lines.
    const std::string text = Written(e);
    QCOMPARE(QString::fromStdString(text), QString::fromStdString(Written(Read(FileText(genbank, false, ft), genbank))));

    if (!HaveBiopython())
        QSKIP("Biopython is not installed");
    const QStringList read = Biopython(text, genbank);
    const QStringList want{"source [0:60](+) " + QString::fromStdString(kLetters),
                           "CDS [10:28](+) ATGAAACCCGGGTTTTAA",
                           "primer_bind [31:40](+) CCCCCCCCC",
                           "misc_feature [40:50](+) GGGGGGGGGG",
                           "misc_feature [51:58](-) " + QString::fromStdString(seq::ReverseComplement(kLetters.substr(51, 7)))};
    QCOMPARE(read, want);
}

// A location that does not read or lies outside the letters, and a key
// outside the Feature Table Definition, are said in the dialog, which
// stays until they are right.
void TestFeatureEdits::wrongInputRefused()
{
    seq::SeqUnit e = Read(FileText(false, false, Features()), false);
    Edit(e, [&] {
        ActivateEditWindow();
        Select(31, 40);
        OnDialog([] { QTest::keyClick(Form2->Memo1, Qt::Key_K, Qt::ControlModifier); },
                 [](QWidget* d) {
                     auto* location = In<QLineEdit>(d, "LocationEdit");
                     auto* message = In<QLabel>(d, "FeatureMessage");
                     const struct {
                         const char* typed;
                         const char* says;
                     } wrong[] = {{"31..70", "The location reaches past the last letter (60)"},
                                  {"31..", "is not a location"},
                                  {"40..31", "runs backwards"},
                                  {"", "Type a location"}};
                     for (const auto& w : wrong) {
                         Retype(location, QString::fromLatin1(w.typed));
                         PressOk(d);
                         QVERIFY(d->isVisible());
                         QVERIFY2(message->text().contains(QString::fromLatin1(w.says)), qPrintable(message->text()));
                     }
                     // A key of our own: asked about; "No" keeps the dialog.
                     Retype(location, QStringLiteral("31..40"));
                     Retype(In<QComboBox>(d, "KeyBox"), QStringLiteral("my_site"));
                     for (auto answer : {QMessageBox::No, QMessageBox::Yes}) {
                         QString asked;
                         apptest::ModalHook warning([&](QWidget* box) {
                             asked = apptest::MessageText(box);
                             QTest::mouseClick(qobject_cast<QMessageBox*>(box)->button(answer), Qt::LeftButton);
                         });
                         PressOk(d);
                         QVERIFY(warning.waitRan());
                         QVERIFY2(asked.contains(QStringLiteral("not a key of the Feature Table Definition")),
                                  qPrintable(asked));
                         QCOMPARE(d->isVisible(), answer == QMessageBox::No);
                     }
                 });
        QVERIFY(Memo2Lines() != e.Info);
        const Lines lines = Memo2Lines();
        QVERIFY(std::find(lines.begin(), lines.end(), "FT   my_site         31..40") != lines.end());
    });
}

// Editing a feature's other qualifier leaves a valueless one valueless and
// the doubled quotes of a value as they were; a changed value with quotes
// gets them doubled.
void TestFeatureEdits::valuelessAndQuotedSurvive()
{
    seq::SeqUnit e = Read(FileText(false, false, Features()), false);
    Edit(e, [&] {
        OpenFeatures();
        ChooseRow(1);
        OnDialog([] { QTest::mouseClick(In<QPushButton>(Form2->Tools, "EditFeatureButton"), Qt::LeftButton); },
                 [](QWidget* d) {
                     auto* table = In<QTableWidget>(d, "QualifierTable");
                     QCOMPARE(table->item(1, 0)->text(), QStringLiteral("pseudo"));
                     QCOMPARE(table->item(1, 1)->text(), QString());
                     QCOMPARE(table->item(2, 1)->text(), QStringLiteral("say \"hi\" there"));
                     EditCell(table, 0, 1, QStringLiteral("tst\"B\""));
                     PressOk(d);
                 });
        Lines want = Features();
        want[3] = "FT                   /gene=\"tst\"\"B\"\"\"";
        const Lines lines = Memo2Lines();
        QCOMPARE(Join(Lines(lines.begin() + 5, lines.begin() + 13)), Join(want));
    });
}

// On a circular entry a location across the origin is written as the join
// of its two pieces, and Biopython reads it as the letters it was made from.
void TestFeatureEdits::acrossTheOrigin()
{
    for (const bool genbank : {false, true}) {
        seq::SeqUnit e = Read(FileText(genbank, true, Features()), genbank);
        const bool saved = Edit(e, [&] {
            OpenFeatures();
            OnDialog([] { QTest::keyClick(FeatureTable(), Qt::Key_Insert); },
                     [](QWidget* d) {
                         Retype(In<QLineEdit>(d, "LocationEdit"), QStringLiteral("55..5"));
                         PressOk(d);
                     });
            OnDialog([] { QTest::mouseClick(In<QPushButton>(Form2->Tools, "AddFeatureButton"), Qt::LeftButton); },
                     [](QWidget* d) {
                         Retype(In<QLineEdit>(d, "LocationEdit"), QStringLiteral("complement(58..3)"));
                         PressOk(d);
                     });
            const Lines lines = Memo2Lines();
            const std::string margin = genbank ? "     " : "FT   ";
            QVERIFY(HasLine(lines, margin + "misc_feature    join(55..60,1..5)"));
            QVERIFY(HasLine(lines, margin + "misc_feature    complement(join(58..60,1..3))"));
            PressSave();
        });
        QVERIFY(saved);
        if (!HaveBiopython())
            QSKIP("Biopython is not installed");
        const std::string text = Written(e);
        const QStringList read = Biopython(text, genbank);
        if (read.size() < 3)
            qWarning("%s", text.c_str());
        QVERIFY2(read.contains(ReadAcrossTheOrigin()), qPrintable(read.join('\n')));
        const std::string back = seq::ReverseComplement(kLetters.substr(57) + kLetters.substr(0, 3));
        QVERIFY2(read.contains(QStringLiteral("misc_feature join{[0:3](-), [57:60](-)} ") + QString::fromStdString(back)),
                 qPrintable(read.join('\n')));
    }
}

// A stretch dragged round the map of a circular entry across the origin
// stays one stretch: Ctrl+K in the map window offers the join of its two
// pieces. One that does not cross selects its letters in Memo1 too, and
// "Add feature..." in the map's menu offers it. Biopython reads both back
// as the letters they were made from.
void TestFeatureEdits::fromTheMap()
{
    for (const bool genbank : {true, false}) {
        seq::SeqUnit e = Read(FileText(genbank, true, Features()), genbank);
        const bool saved = Edit(e, [&] {
            ActivateEditWindow();
            QTest::keyClick(Form2->Memo1, Qt::Key_M, Qt::ControlModifier);
            MapWindow* map = Form2->Map;
            QVERIFY(QTest::qWaitForWindowExposed(map));
            DragRound(54, 65);
            QVERIFY(map->View()->Band());
            QCOMPARE(map->View()->Band()->from, std::size_t{54});
            QCOMPARE(map->View()->Band()->to, std::size_t{5});
            QVERIFY(!Form2->Memo1->textCursor().hasSelection());
            map->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(map));
            OnDialog([&] { QTest::keyClick(map, Qt::Key_K, Qt::ControlModifier); },
                     [](QWidget* d) {
                         QCOMPARE(In<QLineEdit>(d, "LocationEdit")->text(), QStringLiteral("join(55..60,1..5)"));
                         PressOk(d);
                     });
            const std::string margin = genbank ? "     " : "FT   ";
            Lines lines = Memo2Lines();
            QVERIFY(HasLine(lines, margin + "misc_feature    join(55..60,1..5)"));
            // Redrawn with it, the stretch still shown.
            QTRY_COMPARE(map->View()->Input().features.size(), std::size_t{4});
            QVERIFY(map->View()->Band() && map->View()->Band()->Across());

            // Backwards, not across: letters 31 to 38, in Memo1 as well.
            DragRound(38, 30);
            QCOMPARE(Memo1Selection(), (QPair<std::uint64_t, std::uint64_t>(30, 38)));
            QCOMPARE(map->View()->Band()->from, std::size_t{30});
            QCOMPARE(map->View()->Band()->to, std::size_t{38});
            OnDialog(
                [&] {
                    apptest::OnNextMenu(QStringLiteral("MapAddFeatureAction"));
                    const QPoint at = OnCircle(34);
                    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, map->View()->mapToGlobal(at));
                    QCoreApplication::sendEvent(map->View(), &menu);
                },
                [](QWidget* d) {
                    QCOMPARE(In<QLineEdit>(d, "LocationEdit")->text(), QStringLiteral("31..38"));
                    PressOk(d);
                });
            lines = Memo2Lines();
            QVERIFY(HasLine(lines, margin + "misc_feature    31..38"));
            PressSave();
        });
        QVERIFY(saved);
        if (!HaveBiopython())
            QSKIP("Biopython is not installed");
        const QStringList read = Biopython(Written(e), genbank);
        QVERIFY2(read.contains(ReadAcrossTheOrigin()), qPrintable(read.join('\n')));
        QVERIFY2(read.contains(QStringLiteral("misc_feature [30:38](+) ") + QString::fromStdString(kLetters.substr(30, 8))),
                 qPrintable(read.join('\n')));
    }
}

// "Add /translation" for a new CDS, and "Update translation" for one whose
// /translation differs from its letters.
void TestFeatureEdits::translations()
{
    Lines features = Features();
    features[6] = "FT                   /translation=\"MKPGW\"";
    seq::SeqUnit e = Read(FileText(false, false, features), false);
    Edit(e, [&] {
        OpenFeatures();
        ChooseRow(1);
        auto* update = In<QPushButton>(Form2->Tools, "UpdateTranslationButton");
        QVERIFY(update->isEnabled());
        QTest::mouseClick(update, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(Memo2Lines()[11]), QStringLiteral("FT                   /translation=\"MKPGF\""));
        ChooseRow(1);
        QVERIFY(!update->isEnabled());

        ActivateEditWindow();
        Select(11, 28);
        OnDialog([] { QTest::keyClick(Form2->Memo1, Qt::Key_K, Qt::ControlModifier); },
                 [](QWidget* d) {
                     Retype(In<QComboBox>(d, "KeyBox"), QStringLiteral("CDS"));
                     auto* box = In<QCheckBox>(d, "TranslationBox");
                     QVERIFY(box->isVisible());
                     Tick(box);
                     QCOMPARE(In<QLineEdit>(d, "TranslationPreview")->text(), QStringLiteral("MKPGF"));
                     PressOk(d);
                 });
        const Lines lines = Memo2Lines();
        const auto at = std::find(lines.begin(), lines.end(), "FT   CDS             11..28");
        QVERIFY(at != lines.end() && at + 1 != lines.end());
        QCOMPARE(*(at + 1), std::string("FT                   /gene=\"tstA\""));
        const auto made = std::find(at + 1, lines.end(), "FT   CDS             11..28");
        QVERIFY(made != lines.end());
        QCOMPARE(*(made + 1), std::string("FT                   /translation=\"MKPGF\""));
    });
}

// A feature made and nothing else: "Cancel" asks, "Discard" drops it.
void TestFeatureEdits::cancelCountsThem()
{
    seq::SeqUnit e = Read(FileText(false, false, Features()), false);
    const seq::SeqUnit before = e;
    bool asked = false;
    const bool saved = Edit(e, [&] {
        ActivateEditWindow();
        Select(31, 40);
        OnDialog([] { QTest::keyClick(Form2->Memo1, Qt::Key_K, Qt::ControlModifier); },
                 [](QWidget* d) { PressOk(d); });
        apptest::ModalHook hook([&](QWidget* box) {
            asked = true;
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("DiscardButton")), Qt::LeftButton);
        });
        QTest::mouseClick(Form2->Button2, Qt::LeftButton);
    });
    QVERIFY(asked);
    QVERIFY(!saved);
    QCOMPARE(e.Info, before.Info);
}

// Letters typed before a feature is made: the window first brings the
// annotation in step, as "Save" would, so that the old features and the new
// one count the same letters; "Save" then has nothing more to ask.
void TestFeatureEdits::afterLettersTyped()
{
    seq::SeqUnit e = Read(FileText(false, false, Features()), false);
    bool askedAtSave = false;
    const bool saved = Edit(e, [&] {
        ActivateEditWindow();
        ClickMemo1(0, 0);
        QTest::keyClicks(Form2->Memo1, QStringLiteral("gg"));
        // Letters 31-40 now stand where 29-38 stood; the line's groups have
        // moved on by the two letters typed: "ggCCCCCCCCCC ATGAAACCCG ...".
        ClickMemo1(32, 0);
        ClickMemo1(43, 0, Qt::ShiftModifier);
        QString question;
        apptest::ModalHook ask([&](QWidget* box) {
            question = qobject_cast<QMessageBox*>(box)->text();
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("UpdateAnnotationButton")), Qt::LeftButton);
        });
        OnDialog([] { QTest::keyClick(Form2->Memo1, Qt::Key_K, Qt::ControlModifier); },
                 [](QWidget* d) {
                     QCOMPARE(In<QLineEdit>(d, "LocationEdit")->text(), QStringLiteral("31..40"));
                     PressOk(d);
                 });
        QVERIFY(ask.ran());
        QCOMPARE(question, QStringLiteral("The letters changed. Bring the annotation in step with them?"));
        apptest::ModalHook again([&](QWidget* box) {
            askedAtSave = true;
            box->close();
        });
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    });
    QVERIFY(saved);
    QVERIFY(!askedAtSave);
    QCOMPARE(e.Sequence, "GG" + kLetters);
    Lines want = Features();
    // Letters put before the first one move it on.
    want[0] = "FT   source          3..62";
    want[2] = "FT   CDS             13..30";
    want[7] = "FT   misc_feature    43..52";
    want.insert(want.begin() + 7, "FT   misc_feature    31..40");
    SameLines(Lines(e.Info.begin() + 5, e.Info.begin() + 5 + static_cast<std::ptrdiff_t>(want.size())), want);
    QCOMPARE(QString::fromStdString(e.Name), QStringLiteral("TST1; SV 1; linear; genomic DNA; STD; SYN; 62 BP."));
}

QTEST_MAIN(TestFeatureEdits)
#include "test_featureedits.moc"
