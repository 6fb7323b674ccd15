// The main window's grid, offscreen, timed inside the process: the entries of
// a file are read aside once, then join the list through the grid's model as
// "Add file" has them join it, and the grid is scrolled to its end (painted);
// then RefreshGrid and the scroll again, several times, and as many times
// every entry deleted and the delete undone, which shows them all again.
// Prints the first time and the median and worst of each of the rest.
// With --rss the file is added as the editor adds the files named on its
// command line, the grid shown, and the process's resident memory then and
// at its peak printed instead.
//
//   bench_windows [--runs N] FILE
//   bench_windows --rss FILE
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/EntryModel.h"
#include "app/Unit1.h"
#include "app/Vantrel.h"
#include "seq/FileName.h"
#include "seq/Reader.h"

namespace {
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
// VmRSS and VmHWM of /proc/self/status, in KB (-1 when not there).
void PrintResident(int rows)
{
    long rss = -1, peak = -1;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            rss = std::atol(line.c_str() + 6);
        else if (line.rfind("VmHWM:", 0) == 0)
            peak = std::atol(line.c_str() + 6);
    }
    std::printf("rows %d rss_kb %ld peak_kb %ld\n", rows, rss, peak);
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int runs = 4;
    bool rss = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--rss")
            rss = true;
        else
            path = a;
    }
    if (path.empty()) {
        std::fprintf(stderr, "usage: bench_windows [--runs N | --rss] FILE\n");
        return 2;
    }
    QApplication app(argc, argv);
    CreateWindows();
    Form1->show();
    QApplication::processEvents();

    if (rss) {
        Form1->AddFiles({QString::fromLocal8Bit(path.c_str())});
        Form1->StringGrid1->viewport()->repaint();
        QApplication::processEvents();
        PrintResident(Form1->StringGrid1->RowCount());
        std::fflush(stdout);
        std::_Exit(0);
    }

    const seq::FileFormat format = seq::FormatCodeForExtension(Form1->FileExtension(path, -1));
    QElapsedTimer timer;
    timer.start();
    seq::EntryList read;
    seq::ReadOptions options;
    options.tags = Form1->tags();
    if (seq::ReadFile(path, format, read, options).status != seq::ReadStatus::Complete) {
        std::fprintf(stderr, "bench_windows: cannot read %s completely\n", path.c_str());
        return 1;
    }
    const double loadMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    auto shown = [&] {
        Form1->StringGrid1->scrollToBottom();
        Form1->StringGrid1->viewport()->repaint();
        QApplication::processEvents();
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    std::vector<double> times;
    timer.restart();
    Form1->EntryRows->Append(std::move(read));
    times.push_back(shown());
    for (int r = 1; r < runs; ++r) {
        timer.restart();
        Form1->RefreshGrid();
        times.push_back(shown());
    }
    // Delete, All undone: every row comes back.
    std::vector<double> undos;
    for (int r = 1; r < runs; ++r) {
        Form1->EntryRows->RemoveAll();
        QApplication::processEvents();
        timer.restart();
        Form1->EntryRows->Restore();
        undos.push_back(shown());
    }
    const auto* bar = Form1->StringGrid1->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum() && bar->maximum() > 0;
    std::printf("entries %zu rows %d\n", Form1->Entries.size(), Form1->StringGrid1->RowCount());
    std::printf("load_ms %.1f\n", loadMs);
    // The first showing after the entries were read is the one a user waits
    // for after "Add file"; the later ones are RefreshGrid again (the cursor
    // rule of a rebuild: the rows are the model's already).
    std::printf("grid_first_ms %.1f scrolled_to_end %s\n", times.front(), atEnd ? "yes" : "no");
    std::vector<double> later(times.begin() + 1, times.end());
    if (!later.empty())
        std::printf("grid_again_ms median %.1f max %.1f runs %zu\n", Median(later),
                    *std::max_element(later.begin(), later.end()), later.size());
    if (!undos.empty())
        std::printf("grid_undo_delete_all_ms median %.1f max %.1f runs %zu\n", Median(undos),
                    *std::max_element(undos.begin(), undos.end()), undos.size());
    std::fflush(stdout);
    // The windows and the million entries are left to the end of the process.
    std::_Exit(0);
}
