// Writes the benchmark data files into a folder. Deterministic: the same
// seed and scale give the same bytes on every machine (a counter-based
// generator of our own, no library randomness).
//
//   gen_data [--seed N] [--scale F] FOLDER [FILE...]
//
// FILE is any of big.fasta big.embl genome.fasta many.fasta long.embl
// (default: all). --scale multiplies the entry counts of the files of many
// entries and the length of the files of one entry.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace {

// splitmix64: tiny, fast, and the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    std::uint64_t Between(std::uint64_t lo, std::uint64_t hi) { return lo + Next() % (hi - lo + 1); }

private:
    std::uint64_t state_;
};

// Output in large blocks.
class Out {
public:
    explicit Out(const std::string& path) : path_(path)
    {
        f_ = std::fopen(path.c_str(), "wb");
        if (!f_) {
            std::fprintf(stderr, "gen_data: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
            std::exit(1);
        }
        buf_.reserve(kFlush + 4096);
    }
    ~Out()
    {
        flush();
        if (std::fclose(f_) != 0) {
            std::fprintf(stderr, "gen_data: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
            std::exit(1);
        }
    }
    void Put(std::string_view s)
    {
        buf_.append(s);
        if (buf_.size() >= kFlush)
            flush();
    }
    void Put(char c) { buf_.push_back(c); }
    void Number(std::uint64_t n) { Put(std::to_string(n)); }

private:
    static constexpr std::size_t kFlush = std::size_t(8) << 20;
    void flush()
    {
        if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) {
            std::fprintf(stderr, "gen_data: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
            std::exit(1);
        }
        buf_.clear();
    }
    std::string path_;
    std::FILE* f_ = nullptr;
    std::string buf_;
};

// Letters: A C G T, with an N about once in 4,096 letters.
void Letters(Random& rng, std::size_t n, bool lower, std::string& out)
{
    const char* bases = lower ? "acgt" : "ACGT";
    const char nChar = lower ? 'n' : 'N';
    out.resize(n);
    std::size_t i = 0;
    while (i < n) {
        std::uint64_t r = rng.Next();
        // 20 letters of 2 bits from the low 40 bits; the high 24 bits decide
        // whether one of them becomes N.
        const std::size_t take = std::min<std::size_t>(20, n - i);
        const std::uint64_t high = r >> 40;
        for (std::size_t k = 0; k < take; ++k)
            out[i + k] = bases[(r >> (2 * k)) & 3];
        if ((high & 0xff) < 1 && take > 0)  // 1 in 256 chunks of 20 ...
            out[i + ((high >> 8) % take)] = nChar;
        i += take;
    }
}

const char* const kWords[] = {"alpha", "binding", "cluster", "domain", "element", "factor", "gene",
                              "helix", "intron", "junction", "kinase", "locus", "motif", "nuclear",
                              "operon", "promoter", "region", "subunit", "transporter", "unknown",
                              "variant", "repeat", "segment", "synthetic"};
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];

void Words(Random& rng, Out& out, int count)
{
    for (int w = 0; w < count; ++w) {
        if (w)
            out.Put(' ');
        out.Put(kWords[rng.Next() % kWordCount]);
    }
}

void WrappedFasta(Out& out, const std::string& letters, std::size_t width)
{
    for (std::size_t p = 0; p < letters.size(); p += width) {
        out.Put(std::string_view(letters).substr(p, width));
        out.Put('\n');
    }
}

std::uint64_t Scaled(std::uint64_t n, double scale)
{
    const double v = std::floor(static_cast<double>(n) * scale + 0.5);
    return v < 1 ? 1 : static_cast<std::uint64_t>(v);
}

void BigFasta(const std::string& path, std::uint64_t seed, double scale)
{
    Random rng(seed ^ 0x1001);
    Out out(path);
    std::string letters;
    const std::uint64_t entries = Scaled(100000, scale);
    for (std::uint64_t e = 1; e <= entries; ++e) {
        out.Put(">id_");
        out.Number(e);
        out.Put(' ');
        Words(rng, out, 2 + static_cast<int>(rng.Next() % 4));
        out.Put('\n');
        Letters(rng, rng.Between(300, 3700), false, letters);
        WrappedFasta(out, letters, 60);
    }
}

void ManyFasta(const std::string& path, std::uint64_t seed, double scale)
{
    Random rng(seed ^ 0x2002);
    Out out(path);
    std::string letters;
    const std::uint64_t entries = Scaled(1000000, scale);
    for (std::uint64_t e = 1; e <= entries; ++e) {
        out.Put(">seq_");
        out.Number(e);
        out.Put('\n');
        Letters(rng, rng.Between(20, 60), false, letters);
        WrappedFasta(out, letters, 60);
    }
}

void GenomeFasta(const std::string& path, std::uint64_t seed, double scale)
{
    Random rng(seed ^ 0x3003);
    Out out(path);
    out.Put(">chr1 synthetic genome of one chromosome\n");
    const std::uint64_t total = Scaled(50000000, scale);
    std::string letters;
    // In slices of whole lines, so no copy of the whole entry is needed.
    const std::uint64_t slice = 60 * 100000;
    for (std::uint64_t done = 0; done < total; done += slice) {
        Letters(rng, static_cast<std::size_t>(std::min(slice, total - done)), false, letters);
        WrappedFasta(out, letters, 60);
    }
}

// One EMBL entry: ID, AC, DE, OS, a short feature table, SQ with the counts,
// letters in lower case by ten with the position right-aligned to column 80.
void EmblEntry(Out& out, Random& rng, std::uint64_t number, std::size_t length)
{
    std::string letters;
    Letters(rng, length, true, letters);
    std::uint64_t a = 0, c = 0, g = 0, t = 0, other = 0;
    for (char ch : letters) {
        switch (ch) {
        case 'a': ++a; break;
        case 'c': ++c; break;
        case 'g': ++g; break;
        case 't': ++t; break;
        default: ++other; break;
        }
    }
    char acc[32];
    std::snprintf(acc, sizeof acc, "BX%06llu", static_cast<unsigned long long>(number));
    const std::string len = std::to_string(length);

    out.Put("ID   "); out.Put(acc); out.Put("; SV 1; linear; genomic DNA; STD; SYN; "); out.Put(len); out.Put(" BP.\n");
    out.Put("XX\n");
    out.Put("AC   "); out.Put(acc); out.Put(";\n");
    out.Put("XX\n");
    out.Put("DE   Synthetic sequence "); out.Number(number); out.Put(", ");
    Words(rng, out, 3 + static_cast<int>(rng.Next() % 4)); out.Put('\n');
    out.Put("XX\n");
    out.Put("OS   Synthetica exempli\n");
    out.Put("OC   Bacteria; Synthetica.\n");
    out.Put("XX\n");
    out.Put("FH   Key             Location/Qualifiers\n");
    out.Put("FH\n");
    out.Put("FT   source          1.."); out.Put(len); out.Put('\n');
    out.Put("FT                   /organism=\"Synthetica exempli\"\n");
    out.Put("FT                   /mol_type=\"genomic DNA\"\n");
    const std::uint64_t from = rng.Between(1, length / 4);
    const std::uint64_t to = rng.Between(length / 2, length);
    out.Put("FT   gene            "); out.Number(from); out.Put(".."); out.Number(to); out.Put('\n');
    out.Put("FT                   /gene=\"syn"); out.Number(number); out.Put("\"\n");
    out.Put("FT   CDS             "); out.Number(from); out.Put(".."); out.Number(to); out.Put('\n');
    out.Put("FT                   /gene=\"syn"); out.Number(number); out.Put("\"\n");
    out.Put("FT                   /product=\"hypothetical protein\"\n");
    out.Put("XX\n");
    out.Put("SQ   Sequence "); out.Put(len); out.Put(" BP; ");
    out.Number(a); out.Put(" A; "); out.Number(c); out.Put(" C; "); out.Number(g); out.Put(" G; ");
    out.Number(t); out.Put(" T; "); out.Number(other); out.Put(" other;\n");

    std::string line;
    for (std::size_t p = 0; p < length; p += 60) {
        line.assign(5, ' ');
        const std::size_t end = std::min(length, p + 60);
        for (std::size_t q = p; q < end; q += 10) {
            if (q != p)
                line.push_back(' ');
            line.append(letters, q, std::min<std::size_t>(10, end - q));
        }
        const std::string pos = std::to_string(end);
        if (line.size() + pos.size() < 80)
            line.append(80 - line.size() - pos.size(), ' ');
        else
            line.push_back(' ');
        line.append(pos);
        line.push_back('\n');
        out.Put(line);
    }
    out.Put("//\n");
}

void BigEmbl(const std::string& path, std::uint64_t seed, double scale)
{
    Random rng(seed ^ 0x4004);
    Out out(path);
    const std::uint64_t entries = Scaled(10000, scale);
    for (std::uint64_t e = 1; e <= entries; ++e)
        EmblEntry(out, rng, e, static_cast<std::size_t>(rng.Between(2000, 12000)));
}

void LongEmbl(const std::string& path, std::uint64_t seed, double scale)
{
    Random rng(seed ^ 0x5005);
    Out out(path);
    EmblEntry(out, rng, 1, static_cast<std::size_t>(Scaled(10000000, scale)));
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: gen_data [--seed N] [--scale F] FOLDER [FILE...]\n"
                 "FILE: big.fasta big.embl genome.fasta many.fasta long.embl (default: all)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::uint64_t seed = 1;
    double scale = 1.0;
    std::string folder;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--scale" && i + 1 < argc) {
            scale = std::strtod(argv[++i], nullptr);
            if (!(scale > 0))
                return Usage();
        } else if (a == "-h" || a == "--help") {
            return Usage();
        } else if (folder.empty()) {
            folder = a;
        } else {
            files.push_back(a);
        }
    }
    if (folder.empty())
        return Usage();
    ::mkdir(folder.c_str(), 0777);
    if (files.empty())
        files = {"big.fasta", "big.embl", "genome.fasta", "many.fasta", "long.embl"};
    for (const std::string& f : files) {
        const std::string path = folder + "/" + f;
        if (f == "big.fasta")
            BigFasta(path, seed, scale);
        else if (f == "big.embl")
            BigEmbl(path, seed, scale);
        else if (f == "genome.fasta")
            GenomeFasta(path, seed, scale);
        else if (f == "many.fasta")
            ManyFasta(path, seed, scale);
        else if (f == "long.embl")
            LongEmbl(path, seed, scale);
        else
            return Usage();
    }
    return 0;
}
