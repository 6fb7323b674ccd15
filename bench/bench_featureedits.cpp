// Features made by hand on a long annotated entry: a feature added, edited
// and deleted (and each taken back) with the sequence tools' features view
// shown, offscreen, timed from the command to the view made again and
// painted. The entry has 10,000,000 letters and 5,000 features unless told
// otherwise.
//
//   bench_featureedits [--runs N] [--letters N] [--features N]
//
// Prints, for bench/run, the line
//   feature_edit_ms <median>    the slowest of add, edit and delete, median over the runs
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/FeatureEditor.h"
#include "app/FeaturesView.h"
#include "app/SequenceTools.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Vantrel.h"
#include "WindowBench.h"
#include "seq/features/FeatureLines.h"

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// An EMBL-style entry with a source and `features` - 1 more: genes and CDS
// (every third on the reverse strand) with a /gene, a /product and a
// /note.
seq::SeqUnit Annotated(std::size_t letters, std::size_t features)
{
    std::mt19937 random(5000);
    seq::SeqUnit e;
    e.Type = seq::Kind::Embl;
    e.FileFormat = seq::FileFormat::Embl;
    e.Sequence.resize(letters);
    for (char& c : e.Sequence)
        c = "ACGT"[random() % 4];
    e.Name = "LONG1; SV 1; linear; genomic DNA; STD; SYN; " + std::to_string(letters) + " BP.";
    e.Info = {"XX", "FH   Key             Location/Qualifiers", "FH", "FT   source          1.." + std::to_string(letters)};
    const std::size_t step = letters / features;
    for (std::size_t i = 1; i < features; ++i) {
        const std::size_t from = i * step;
        std::string location = std::to_string(from) + ".." + std::to_string(from + step / 2 / 3 * 3 - 1);
        if (i % 3 == 0)
            location = "complement(" + location + ")";
        e.Info.push_back(std::string(i % 2 ? "FT   gene            " : "FT   CDS             ") + location);
        e.Info.push_back("FT                   /gene=\"g" + std::to_string(i) + "\"");
        e.Info.push_back("FT                   /product=\"protein " + std::to_string(i) + "\"");
        e.Info.push_back("FT                   /note=\"made for the bench\"");
    }
    e.Info.push_back("XX");
    e.Info.push_back("SQ   Sequence " + std::to_string(letters) + " BP;");
    return e;
}

int Rows()
{
    return Form2->Tools->Features()->Table()->model()->rowCount();
}

// The command's lines worked out from the annotation as it stands, written
// into it, the view made again and painted.
double Timed(const std::function<std::vector<seq::features::LineChange>(const std::vector<std::string>&)>& make,
             std::vector<seq::features::LineChange>& made)
{
    QElapsedTimer t;
    t.start();
    made = make(Form2->FeatureCommands()->Lines());
    Form2->FeatureCommands()->Apply(made, true);
    QApplication::processEvents();
    return Ms(t);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::OffscreenByDefault();
    int runs = 5;
    std::size_t letters = 10'000'000, features = 5000;
    if (!bench::ReadCounts(argc, argv, "usage: bench_featureedits [--runs N] [--letters N] [--features N]", runs,
                           {{"--letters", &letters}, {"--features", &features}}))
        return 2;
    QApplication app(argc, argv);
    bench::ShowWindows();

    seq::SeqUnit entry = Annotated(letters, features);
    const seq::Kind kind = entry.Type;
    std::vector<double> adds, edits, deletes, undos;
    bool right = true;
    QTimer::singleShot(0, [&] {
        QApplication::processEvents();
        Form2->Tools->ShowFeatures();
        QApplication::processEvents();
        const int rows = Rows();
        right = rows == static_cast<int>(features);
        for (int run = 0; run < runs; ++run) {
            const std::size_t at = letters / 2 + static_cast<std::size_t>(run) * 7;
            const seq::features::FeatureText added{
                "misc_feature", std::to_string(at) + ".." + std::to_string(at + 99), {{"note", "\"added\""}}};
            std::vector<seq::features::LineChange> add, edit, remove;
            adds.push_back(Timed([&](const auto& lines) { return seq::features::AddFeature(lines, kind, added); }, add));
            right = right && Rows() == rows + 1;
            const std::size_t row = features / 2 + static_cast<std::size_t>(run);
            edits.push_back(Timed(
                [&](const auto& lines) {
                    seq::features::FeatureText changed =
                        seq::features::TextOf(seq::features::ReadFeatureTable(lines, kind).features[row]);
                    changed.qualifiers.push_back({"note", "\"edited\""});
                    return seq::features::ChangeFeature(lines, kind, row, changed);
                },
                edit));
            deletes.push_back(
                Timed([&](const auto& lines) { return seq::features::RemoveFeature(lines, kind, row + 1); }, remove));
            right = right && Rows() == rows;
            // Taken back, newest first.
            QElapsedTimer t;
            t.start();
            Form2->FeatureCommands()->Apply(remove, false);
            Form2->FeatureCommands()->Apply(edit, false);
            Form2->FeatureCommands()->Apply(add, false);
            QApplication::processEvents();
            undos.push_back(Ms(t) / 3);
            right = right && Rows() == rows;
        }
        right = right && Form2->AnnotationLines() == entry.Info;
        Form2->Button2->click();
    });
    Form2->EditEntry(&entry);
    const double add = Median(adds), edit = Median(edits), remove = Median(deletes), undo = Median(undos);
    std::printf("features made by hand, %zu letters, %zu features, %d runs (ms, median)\n", letters, features, runs);
    std::printf("  add, the view made again and painted:    %.2f\n", add);
    std::printf("  edit:                                    %.2f\n", edit);
    std::printf("  delete:                                  %.2f\n", remove);
    std::printf("  undo (each of the three):                %.2f\n", undo);
    std::printf("feature_edit_ms %.2f\n", std::max({add, edit, remove}));
    std::printf("lines and rows %s\n", right ? "right" : "WRONG");
    return right ? 0 : 1;
}
