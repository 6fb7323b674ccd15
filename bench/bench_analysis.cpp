// Restriction sites and ORFs: the 623 sold enzymes on a 10 kb plasmid, all
// 1,065 on a 5 Mb genome (beside Biopython's Analysis on the same letters,
// in the same run), and the ORFs of the 5 Mb genome in six frames. The
// letters are random (a fixed seed), as the genome of a bacterium looks to
// the enzymes.
//
//   bench_analysis [--runs N] [--genome LETTERS] [--peer PYTHON|none]
//
// Prints, for bench/run, the lines
//   sites_sold_plasmid_ms <median>   623 enzymes, 10,000 letters, circular
//   sites_all_genome_ms <median>     1,065 enzymes, the genome, linear
//   orfs_genome_ms <median>          six frames, minimum 75 letters
//   sites_all_over_biopython <x>     the median above over Biopython's time
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "seq/analysis/Enzymes.h"
#include "seq/analysis/Orfs.h"
#include "seq/analysis/SiteSearch.h"

namespace sa = seq::analysis;

namespace {

std::string RandomLetters(std::size_t n, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::string out(n, 'A');
    for (std::size_t i = 0; i < n; i += 32) {
        std::uint64_t bits = random();
        for (std::size_t j = i; j < std::min(n, i + 32); ++j, bits >>= 2)
            out[j] = "ACGT"[bits & 3];
    }
    return out;
}

template <typename F>
double MedianMs(int runs, F&& job)
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        job();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

std::size_t Cuts(const std::vector<sa::EnzymeCuts>& found)
{
    std::size_t n = 0;
    for (const sa::EnzymeCuts& e : found)
        n += e.cuts.size();
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::size_t genomeLetters = 5'000'000;
    std::string peer = "/usr/bin/python3";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--genome" && i + 1 < argc)
            genomeLetters = static_cast<std::size_t>(std::strtoull(argv[++i], nullptr, 10));
        else if (a == "--peer" && i + 1 < argc)
            peer = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench_analysis [--runs N] [--genome LETTERS] [--peer PYTHON|none]\n");
            return 2;
        }
    }
    std::vector<const sa::Enzyme*> sold, all;
    for (const sa::Enzyme& e : sa::AllEnzymes()) {
        all.push_back(&e);
        if (e.Sold())
            sold.push_back(&e);
    }
    const std::string plasmid = RandomLetters(10'000, 10);
    const std::string genome = RandomLetters(genomeLetters, 5);

    std::size_t plasmidCuts = 0, genomeCuts = 0, orfs = 0;
    const double soldMs = MedianMs(runs, [&] {
        plasmidCuts = Cuts(sa::SiteSearch(sold).Run(plasmid, {true, true, nullptr}));
    });
    const double allMs = MedianMs(runs, [&] { genomeCuts = Cuts(sa::SiteSearch(all).Run(genome)); });
    const double orfMs = MedianMs(runs, [&] {
        sa::OrfOptions o;
        orfs = sa::FindOrfs(genome, o).size();
    });
    std::printf("enzymes and ORFs, %d runs (ms, median)\n", runs);
    std::printf("  %zu sold enzymes, 10,000-letter circle, sites kept: %.2f (%zu cuts)\n", sold.size(), soldMs,
                plasmidCuts);
    std::printf("  all %zu enzymes, %zu letters:              %.1f (%zu cuts)\n", all.size(), genomeLetters, allMs,
                genomeCuts);
    std::printf("  ORFs in six frames, %zu letters:            %.1f (%zu ORFs)\n", genomeLetters, orfMs, orfs);
    std::printf("sites_sold_plasmid_ms %.2f\n", soldMs);
    std::printf("sites_all_genome_ms %.1f\n", allMs);
    std::printf("orfs_genome_ms %.1f\n", orfMs);

    if (peer != "none") {
        // The genome for the peer goes into the system's temporary folder (TMPDIR).
        std::string pathText = (std::filesystem::temp_directory_path() / "bench_analysis_XXXXXX").string();
        char* path = pathText.data();
        const int fd = ::mkstemp(path);
        if (fd < 0)
            return 1;
        ::close(fd);
        {
            std::ofstream out(path);
            out << ">genome\n";
            for (std::size_t i = 0; i < genome.size(); i += 100)
                out << genome.substr(i, 100) << '\n';
        }
        const std::string script = std::string(VANTREL_BENCH_DIR) + "/analysis_peer.py";
        const std::string command = peer + " '" + script + "' " + path;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        char line[256] = {};
        double bioSeconds = 0;
        unsigned long bioCuts = 0;
        if (pipe && std::fgets(line, sizeof line, pipe))
            std::sscanf(line, "biopython_all_enzymes_s %lf cuts %lu", &bioSeconds, &bioCuts);
        if (pipe)
            ::pclose(pipe);
        ::unlink(path);
        if (bioSeconds > 0) {
            std::printf("  Biopython Analysis(AllEnzymes).full(), same letters: %.1f ms (%lu cuts)\n",
                        bioSeconds * 1000, bioCuts);
            std::printf("sites_all_over_biopython %.4f\n", allMs / (bioSeconds * 1000));
        } else {
            std::printf("  Biopython did not run (%s)\n", command.c_str());
        }
    }
    return 0;
}
