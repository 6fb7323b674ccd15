// The feature table: how long the features of a chloroplast-like entry (259
// features on 155,000 letters, genes, CDS with joins on both strands, tRNAs)
// take to read, move and list with their translations checked; the
// sequence tools' features view, offscreen: its table of that entry filled,
// and a keystroke in the middle of a long annotated entry with the view
// shown; and, when asked, how a check of an EMBL-style file of annotated
// entries compares with only loading it.
//
//   bench_features [--runs N] [--letters N] [--check MB]
//
// Prints, for bench/run, the lines
//   keystroke_features_ms <median>    a keystroke, the features view shown
//   feature_table_fill_ms <median>    the view's table of the 259-feature entry
//   feature_refresh_ms <median>       the view made again after the pause, or
//                                     after 100 keystrokes, the longer
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/FeaturesView.h"
#include "app/SequenceTools.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Vantrel.h"
#include "WindowBench.h"
#include "seq/Composition.h"
#include "seq/FileName.h"
#include "seq/Letters.h"
#include "seq/Reader.h"
#include "seq/features/FileCheck.h"
#include "seq/Writers.h"
#include "seq/features/AnnotationUpdate.h"
#include "seq/features/FeatureList.h"
#include "seq/features/GeneticCode.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void qualifier(std::vector<std::string>& info, const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); i += 59)
        info.push_back("FT                   " + text.substr(i, 59));
}

// An entry of `letters` letters with `features` features: a gene, then a CDS
// (every third on the reverse strand, every fifth a join of two parts) with
// its /translation, or a tRNA.
seq::SeqUnit annotated(std::mt19937& random, std::size_t letters, std::size_t features, const std::string& name)
{
    seq::SeqUnit e;
    e.Type = seq::Kind::Embl;
    e.FileFormat = seq::FileFormat::Embl;
    e.Sequence.resize(letters);
    for (char& c : e.Sequence)
        c = "ACGT"[random() % 4];
    e.Name = name + "; SV 1; circular; genomic DNA; STD; PLN; " + std::to_string(letters) + " BP.";
    e.Info = {"XX", "FH   Key             Location/Qualifiers", "FH", "FT   source          1.." + std::to_string(letters)};
    const std::size_t step = letters / (features / 2 + 1);
    for (std::size_t i = 0; e.Info.size() < 4 || i + 1 < features; i += 2) {
        const std::size_t from = 1 + (i / 2) * step;
        const std::size_t to = from + (step * 2 / 3) / 3 * 3 - 1;
        std::string location = std::to_string(from) + ".." + std::to_string(to);
        if (i % 10 == 8) {
            const std::size_t cut = from + (to - from) / 3 / 3 * 3;
            location = "join(" + std::to_string(from) + ".." + std::to_string(cut - 1) + "," + std::to_string(cut + 30)
                       + ".." + std::to_string(to + 30) + ")";
        }
        if (i % 6 == 4)
            location = "complement(" + location + ")";
        const std::string gene = "gene" + std::to_string(i);
        e.Info.push_back("FT   gene            " + location);
        e.Info.push_back("FT                   /gene=\"" + gene + "\"");
        if (i % 8 == 6) {
            e.Info.push_back("FT   tRNA            " + location);
            e.Info.push_back("FT                   /gene=\"" + gene + "\"");
            continue;
        }
        e.Info.push_back("FT   CDS             " + location);
        e.Info.push_back("FT                   /gene=\"" + gene + "\"");
        const seq::features::Location where = seq::features::ReadLocation(location).location;
        const std::string cds = seq::features::LocationLetters(where, e.Sequence);
        std::string protein = seq::Translate(cds);
        if (!protein.empty() && protein.back() == '*')
            protein.pop_back();
        const std::string first = cds.substr(0, 3);
        if (!protein.empty() && (first == "ATG" || first == "TTG" || first == "CTG"))
            protein[0] = 'M';
        qualifier(e.Info, "/translation=\"" + protein + "\"");
    }
    e.Info.push_back("XX");
    const seq::BaseCounts c = seq::CountBases(e.Sequence);
    e.Info.push_back("SQ   Sequence " + std::to_string(letters) + " BP; " + std::to_string(c.a) + " A; "
                     + std::to_string(c.c) + " C; " + std::to_string(c.g) + " G; " + std::to_string(c.t) + " T; 0 other;");
    return e;
}

void chloroplast()
{
    std::mt19937 random(259);
    const seq::SeqUnit e = annotated(random, 155000, 259, "CHLORO1");
    const std::string after = e.Sequence.substr(0, 30) + "ACGTACGTAC" + e.Sequence.substr(30);
    const std::vector<seq::features::Edit> edits{seq::features::Edit::Insertion(30, 10, e.Sequence.size())};
    double best = 1e9, bestUpdate = 1e9;
    std::size_t rows = 0;
    for (int run = 0; run < 20; ++run) {
        const auto start = Clock::now();
        rows = seq::features::ListFeatures(e, after, edits).size();
        best = std::min(best, since(start));
        const auto update = Clock::now();
        (void)seq::features::UpdateAnnotation(e, after, edits);
        bestUpdate = std::min(bestUpdate, since(update));
    }
    std::printf("chloroplast-like entry: %zu features, %zu letters\n", rows, e.Sequence.size());
    std::printf("  features listed, moved and translated: %.4f s (best of 20; target 0.1 s)\n", best);
    std::printf("  annotation update after an insertion:  %.4f s\n", bestUpdate);
}

void checkFile(std::size_t megabytes)
{
    // A folder of its own in the system's temporary directory, removed with
    // the file when the check is done.
    const QTemporaryDir folder;
    if (!folder.isValid())
        return;
    const std::string path = folder.filePath(QStringLiteral("big.embl")).toStdString();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::mt19937 random(100);
    std::size_t written = 0, entries = 0;
    while (written < megabytes << 20) {
        seq::FileTextSink sink;
        seq::WriteEmbl(annotated(random, 48000, 40, "BIG" + std::to_string(++entries)), sink);
        written += sink.Buffer().size();
        std::fwrite(sink.Buffer().data(), 1, sink.Buffer().size(), f);
    }
    std::fclose(f);

    // Read only, and read and checked as --check does it.
    auto pass = [&](bool check) {
        const auto start = Clock::now();
        std::size_t seen = 0, findings = 0;
        if (check) {
            const seq::features::FileCheckResult checked =
                seq::features::CheckFile(path, seq::FormatCodeForPath(path), [](const seq::features::EntryFindings&) {});
            seen = checked.entries;
            findings = checked.findings;
        } else {
            seq::EntryList read;
            seq::ReadFile(path, seq::FormatCodeForPath(path), read);
            seen = read.size();
        }
        const double seconds = since(start);
        std::printf("  %-22s %.3f s (%zu entries, %zu findings)\n", check ? "read and checked:" : "read only:", seconds,
                    seen, findings);
        return seconds;
    };
    std::printf("EMBL-style file of %.1f MB, %zu entries of 48,000 letters and 40 features\n",
                static_cast<double>(written) / (1 << 20), entries);
    pass(false);  // warms the page cache
    const double load = pass(false);
    const double check = pass(true);
    std::printf("  check / load: %.2f\n", check / load);
    std::printf("check_over_load %.2f\n", check / load);
}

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

// One key pressed and released in the sequence view, with the repaint after.
void Keystroke(int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(Form2->Memo1, &press);
    QApplication::sendEvent(Form2->Memo1, &release);
    QApplication::processEvents();
}

int Rows()
{
    return Form2->Tools->Features()->Table()->model()->rowCount();
}

// Opens the edit window on the 259-feature entry `runs` times and times
// Ctrl+E's features view until its table is filled and painted.
double tableFill(int runs, bool& right)
{
    std::mt19937 random(259);
    seq::SeqUnit entry = annotated(random, 155000, 259, "CHLORO1");
    std::vector<double> fill;
    for (int run = 0; run < runs; ++run) {
        QTimer::singleShot(0, [&] {
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            Form2->Tools->ShowFeatures();
            QApplication::processEvents();
            fill.push_back(Ms(t));
            right = right && Rows() == 259;
            Form2->Button2->click();
        });
        Form2->EditEntry(&entry);
    }
    return Median(fill);
}

// A keystroke in the middle of an annotated entry of `letters` letters with
// the features view shown, until the counter is right and the window
// repainted; between keystrokes the user pauses and the view catches up.
double keystroke(int runs, std::size_t letters, bool& right, double& refreshMs, double& manyMs)
{
    std::mt19937 random(10);
    seq::SeqUnit entry = annotated(random, letters, 259, "LONG1");
    std::vector<double> keys, refreshes, afterMany;
    QTimer::singleShot(0, [&] {
        QApplication::processEvents();
        Form2->Tools->ShowFeatures();
        QApplication::processEvents();
        forms::TMemo* memo = Form2->Memo1;
        const qsizetype lines = memo->LineCount();
        for (int i = 0; i < std::max(5, runs * 3); ++i) {
            memo->SetCaretPos(33, lines / 2);
            memo->ensureCursorVisible();
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            Keystroke(Qt::Key_A, QStringLiteral("a"));
            keys.push_back(Ms(t));
            // Column 33 stands after the first three groups of ten.
            right = right && Form2->Label4->text().toULongLong() == static_cast<qulonglong>(lines / 2 * 60 + 31);
            QElapsedTimer r;
            r.start();
            Form2->Tools->Features()->Refresh();
            refreshes.push_back(Ms(r));
        }
        // A hundred keystrokes without a pause, then the view made again.
        for (int run = 0; run < runs; ++run) {
            memo->SetCaretPos(33, lines / 3);
            for (int i = 0; i < 100; ++i)
                Keystroke(Qt::Key_A, QStringLiteral("a"));
            QElapsedTimer r;
            r.start();
            Form2->Tools->Features()->Refresh();
            afterMany.push_back(Ms(r));
        }
        right = right && Rows() == 259;
        bench::CancelEditing();
    });
    Form2->EditEntry(&entry);
    refreshMs = Median(refreshes);
    manyMs = Median(afterMany);
    return Median(keys);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::OffscreenByDefault();
    int runs = 5;
    std::size_t letters = 10'000'000, checkMb = 0;
    if (!bench::ReadCounts(argc, argv, "usage: bench_features [--runs N] [--letters N] [--check MB]", runs,
                           {{"--letters", &letters}, {"--check", &checkMb}}))
        return 2;
    chloroplast();
    if (checkMb > 0)
        checkFile(checkMb);

    QApplication app(argc, argv);
    bench::ShowWindows();
    bool right = true;
    const double fill = tableFill(runs, right);
    double refresh = 0, refreshMany = 0;
    const double key = keystroke(runs, letters, right, refresh, refreshMany);
    std::printf("features view, %d runs (ms, median)\n", runs);
    std::printf("  table of 259 features filled and painted: %.2f\n", fill);
    std::printf("  keystroke, %zu letters, features shown:   %.2f\n", letters, key);
    std::printf("  the view made again after the pause:      %.2f\n", refresh);
    std::printf("  the same after 100 keystrokes unpaused:   %.2f\n", refreshMany);
    std::printf("feature_table_fill_ms %.2f\n", fill);
    std::printf("keystroke_features_ms %.2f\n", key);
    std::printf("feature_refresh_ms %.2f\n", std::max(refresh, refreshMany));
    std::printf("rows and counter %s\n", right ? "right" : "WRONG");
    return right ? 0 : 1;
}
