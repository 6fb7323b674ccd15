// Load only: reads every entry of each file as "Add file" does (the core's
// reader), holds them all, and writes nothing. Prints the number of entries
// and of letters so the harness can check them against the peers' counts.
//
//   bench_load FILE...
#include <chrono>
#include <cstdio>
#include <string>

#include "seq/FileName.h"
#include "seq/Reader.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_load FILE...\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    seq::EntryList entries;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        std::string reason;
        const auto status = seq::ReadFile(path, seq::FormatCodeForExtension(seq::FileExtension(path, -1)),
                                          entries, {}, &reason);
        if (status != seq::ReadStatus::Complete) {
            std::fprintf(stderr, "bench_load: cannot read %s completely: %s\n", path.c_str(), reason.c_str());
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    unsigned long long letters = 0;
    for (const auto& e : entries)
        letters += e->Sequence.size();
    std::printf("entries %zu letters %llu seconds %.3f\n", entries.size(), letters, seconds);
    // The entries are left to the end of the process, as the editor does.
    std::fflush(stdout);
    std::_Exit(0);
}
