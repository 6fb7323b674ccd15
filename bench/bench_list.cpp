// The list operations a user runs on a large list, timed inside the process
// on the entries of one file: finding names that hold a text, sorting by
// identifier and by length, the original order again, and taking back a
// removal of every entry; the find window's search typed key by key and its
// "Mark all" of the matches, and copy as FASTA of the first COUNT entries
// (default 100,000), each through the code the main window runs.
//
//   bench_list [--runs N] [--copy COUNT] FILE
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/EntryClipboard.h"
#include "app/FindEntries.h"
#include "seq/EntryList.h"
#include "seq/FileName.h"
#include "seq/Reader.h"

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs `work` `runs` times (and `after` after each, untimed) and prints the
// median and worst in milliseconds.
void Time(const char* what, int runs, const std::function<void()>& work, const std::function<void()>& after = {})
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (after)
            after();
    }
    std::printf("%s_ms median %.1f max %.1f runs %d\n", what, Median(ms), *std::max_element(ms.begin(), ms.end()), runs);
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::size_t copyCount = 100000;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--copy" && i + 1 < argc)
            copyCount = static_cast<std::size_t>(std::max(0L, std::atol(argv[++i])));
        else
            path = a;
    }
    if (path.empty()) {
        std::fprintf(stderr, "usage: bench_list [--runs N] [--copy COUNT] FILE\n");
        return 2;
    }
    seq::EntryList entries;
    if (seq::ReadFile(path, seq::FormatCodeForPath(path), entries).status != seq::ReadStatus::Complete) {
        std::fprintf(stderr, "bench_list: cannot read %s completely\n", path.c_str());
        return 1;
    }
    std::printf("entries %zu\n", entries.size());
    std::size_t found = 0;
    // A text typed key by key: each keystroke's answer.
    for (const char* text : {"s", "seq_", "SEQ_9999", "seq_99999"}) {
        const std::string label = std::string("find_") + std::to_string(std::string(text).size());
        Time(label.c_str(), runs, [&] { found = entries.Find(text).size(); });
        std::printf("find \"%s\" matches %zu\n", text, found);
    }
    Time("mark_found", runs, [&] {
        for (std::size_t i : entries.Find("seq_99"))
            entries.SetMark(i, 1);
    });
    // The find window: a name typed key by key, each keystroke's answer (the
    // matches and the first from the current row on) from the window's search,
    // which narrows the last answer as the text grows.
    {
        const std::string typed = "seq_99999";
        std::vector<double> ms;
        std::size_t matches = 0;
        for (int r = 0; r < runs; ++r) {
            EntrySearch search;
            for (std::size_t n = 1; n <= typed.size(); ++n) {
                const std::string text = typed.substr(0, n);
                const auto start = std::chrono::steady_clock::now();
                bool wrapped = false;
                const std::vector<std::size_t>& found = search.Find(entries, text);
                matches = found.size() - EntrySearch::FirstFrom(found, entries.size() / 2, wrapped);
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
        }
        std::printf("find_keystroke_ms %.1f max %.1f keystrokes %zu (\"%s\" typed, %zu after the middle)\n",
                    Median(ms), *std::max_element(ms.begin(), ms.end()), ms.size(), typed.c_str(), matches);
        // "Mark all N" on the widest answer: every entry holds "seq_".
        EntrySearch search;
        const std::vector<std::size_t> found = search.Find(entries, "seq_");
        Time("mark_all", runs, [&] { entries.SetMarks(found, 1); }, [&] { entries.SetMarks(found, 0); });
        std::printf("mark_all matches %zu\n", found.size());
    }
    // Copy as FASTA of the first COUNT entries: the text the clipboard gets.
    {
        std::vector<std::size_t> which(std::min(copyCount, entries.size()));
        for (std::size_t i = 0; i < which.size(); ++i)
            which[i] = i;
        std::size_t chars = 0;
        Time("copy_fasta", runs, [&] { chars = static_cast<std::size_t>(FastaText(entries, which, {}, "\n").size()); });
        std::printf("copy_fasta entries %zu characters %zu\n", which.size(), chars);
    }
    Time("sort_identifier", runs, [&] { entries.Sort(seq::EntryList::SortKey::Identifier); },
         [&] { entries.OriginalOrder(); });
    Time("sort_length", runs, [&] { entries.Sort(seq::EntryList::SortKey::Length); },
         [&] { entries.OriginalOrder(); });
    Time("original_order", runs, [&] { entries.OriginalOrder(); },
         [&] { entries.Sort(seq::EntryList::SortKey::Identifier); });
    Time("remove_all_restore", runs, [&] {
        entries.RemoveAll();
        entries.Restore();
    });
    std::fflush(stdout);
    std::_Exit(0);  // the entries are left to the end of the process
}
