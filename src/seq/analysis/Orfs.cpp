#include "seq/analysis/Orfs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "seq/features/FeatureTable.h"

namespace seq::analysis {

namespace {

// Letters in the order of the NCBI tables: T 0, C 1, A 2, G 3; 4 any other.
constexpr std::uint8_t kOther = 4;

std::uint8_t LetterCode(char c)
{
    switch (c) {
    case 'T': case 't': return 0;
    case 'C': case 'c': return 1;
    case 'A': case 'a': return 2;
    case 'G': case 'g': return 3;
    default: return kOther;
    }
}

constexpr std::uint8_t kComplement[5] = {2, 3, 0, 1, kOther};

// What each of the 125 codons of the five letter codes is under one code.
struct CodonTable {
    std::array<bool, 125> stop{};
    std::array<bool, 125> start{};
    std::array<char, 125> aminoAcid{};
};

CodonTable MakeTable(const features::GeneticCode& code, bool alternativeStarts)
{
    CodonTable t;
    const std::size_t atg = 2 * 16 + 0 * 4 + 3;
    for (std::size_t key = 0; key < 125; ++key) {
        const std::size_t letter[3] = {key / 25, key / 5 % 5, key % 5};
        bool allStop = true, allStart = true;
        char aa = 0;
        bool agree = true;
        for (std::size_t a = 0; a < 4; ++a)
            for (std::size_t b = 0; b < 4; ++b)
                for (std::size_t c = 0; c < 4; ++c) {
                    if ((letter[0] != kOther && letter[0] != a) || (letter[1] != kOther && letter[1] != b)
                        || (letter[2] != kOther && letter[2] != c))
                        continue;
                    const std::size_t codon = a * 16 + b * 4 + c;
                    allStop = allStop && code.IsStop(static_cast<int>(codon));
                    allStart = allStart && (alternativeStarts ? code.IsStart(static_cast<int>(codon)) : codon == atg);
                    const char here = code.aminoAcids[codon];
                    if (aa == 0)
                        aa = here;
                    else if (aa != here)
                        agree = false;
                }
        t.stop[key] = allStop;
        t.start[key] = allStart && !allStop;
        t.aminoAcid[key] = agree ? aa : 'X';
    }
    return t;
}

// Reads codons of one strand; positions count on that strand from its 5'
// end and are taken round the circle.
class StrandReader {
public:
    StrandReader(std::string_view letters, bool reverse) : letters_(letters), n_(letters.size()), reverse_(reverse) {}

    std::size_t Key(std::size_t at) const
    {
        return static_cast<std::size_t>(letter(at)) * 25 + letter(at + 1) * 5 + letter(at + 2);
    }

private:
    std::uint8_t letter(std::size_t at) const
    {
        if (at >= n_)
            at %= n_;
        if (!reverse_)
            return LetterCode(letters_[at]);
        return kComplement[LetterCode(letters_[n_ - 1 - at])];
    }

    std::string_view letters_;
    std::size_t n_;
    bool reverse_;
};

}  // namespace

std::size_t Orf::StartLetter(std::size_t sequenceLength) const
{
    if (!reverse)
        return lowest + 1;
    return (lowest + length - 1) % sequenceLength + 1;
}

const std::vector<int>& GeneticCodeNumbers()
{
    static const std::vector<int> numbers = [] {
        std::vector<int> out;
        for (int id = 1; id <= 33; ++id)
            if (features::FindGeneticCode(id))
                out.push_back(id);
        return out;
    }();
    return numbers;
}

std::vector<Orf> FindOrfs(std::string_view letters, const OrfOptions& options)
{
    std::vector<Orf> out;
    const features::GeneticCode* code = features::FindGeneticCode(options.table);
    const std::size_t n = letters.size();
    if (!code || n < 3)
        return out;
    const CodonTable table = MakeTable(*code, options.alternativeStarts);
    const std::size_t minLength = std::max<std::size_t>(options.minLength, 6);
    std::vector<std::size_t> pending;  // starts since the last stop, in codons or letters (see below)

    for (const bool reverse : {false, true}) {
        const StrandReader strand(letters, reverse);
        auto add = [&](std::size_t first, std::size_t length) {
            Orf orf;
            orf.reverse = reverse;
            orf.length = length;
            orf.frame = static_cast<int>(first % 3 + 1) * (reverse ? -1 : 1);
            if (!reverse) {
                orf.lowest = first;
            } else {
                // On the lower strand its last letter is the lowest of the upper.
                const std::size_t back = first + length;  // <= n + n
                orf.lowest = back <= n ? n - back : 2 * n - back;
            }
            out.push_back(orf);
        };
        // At a stop: the ORFs of the starts since the last one, the longest
        // first; on a circle none longer than the circle.
        auto stopAt = [&](std::size_t stop) {
            for (std::size_t first : pending) {
                const std::size_t length = stop + 3 - first;
                if (options.circular && length > n)
                    continue;
                if (length < minLength)
                    break;
                add(first % n, length);
                if (!options.nested)
                    break;
            }
            pending.clear();
        };

        if (!options.circular) {
            for (std::size_t frame = 0; frame < 3; ++frame) {
                pending.clear();
                for (std::size_t at = frame; at + 3 <= n; at += 3) {
                    if ((at & 0xFFFF) < 3 && options.cancel && options.cancel->load(std::memory_order_relaxed))
                        return {};
                    const std::size_t key = strand.Key(at);
                    if (table.stop[key])
                        stopAt(at);
                    else if (table.start[key])
                        pending.push_back(at);
                }
            }
            continue;
        }

        // Round a circle: the codons of a frame come back to the first after
        // n / 3 codons when 3 divides n, else after n codons, having passed
        // through all three frames.
        const bool apart = n % 3 == 0;
        const std::size_t codons = apart ? n / 3 : n;
        for (std::size_t frame = 0; frame < (apart ? 3u : 1u); ++frame) {
            std::size_t firstStop = codons;
            for (std::size_t k = 0; k < codons; ++k)
                if (table.stop[strand.Key(frame + 3 * k)]) {
                    firstStop = k;
                    break;
                }
            if (firstStop == codons)
                continue;  // no stop in the frame: no ORF
            pending.clear();
            // Letters counted on from the first stop, once round.
            for (std::size_t k = firstStop + 1; k <= firstStop + codons; ++k) {
                if ((k & 0xFFFF) == 0 && options.cancel && options.cancel->load(std::memory_order_relaxed))
                    return {};
                const std::size_t at = frame + 3 * k;
                const std::size_t key = strand.Key(at % n);
                if (table.stop[key])
                    stopAt(at);
                else if (table.start[key])
                    pending.push_back(at);
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Orf& a, const Orf& b) {
        if (a.lowest != b.lowest)
            return a.lowest < b.lowest;
        if (a.reverse != b.reverse)
            return !a.reverse;
        return a.length > b.length;
    });
    return out;
}

std::string OrfLocation(const Orf& orf, std::size_t sequenceLength)
{
    const std::size_t a = orf.lowest + 1;
    const std::size_t b = orf.lowest + orf.length;
    std::string span = b <= sequenceLength
                           ? std::to_string(a) + ".." + std::to_string(b)
                           : "join(" + std::to_string(a) + ".." + std::to_string(sequenceLength) + ",1.."
                                 + std::to_string(b - sequenceLength) + ")";
    return orf.reverse ? "complement(" + span + ")" : span;
}

std::string OrfLetters(const Orf& orf, std::string_view letters)
{
    const std::size_t n = letters.size();
    std::string out;
    out.reserve(orf.length);
    static const char kBase[] = "TCAGN";
    if (!orf.reverse) {
        for (std::size_t i = 0; i < orf.length; ++i)
            out += letters[(orf.lowest + i) % n];
        return out;
    }
    for (std::size_t i = orf.length; i-- > 0;)
        out += kBase[kComplement[LetterCode(letters[(orf.lowest + i) % n])]];
    return out;
}

std::string OrfTranslation(const Orf& orf, std::string_view letters, int table)
{
    const features::GeneticCode* code = features::FindGeneticCode(table);
    if (!code || letters.empty())
        return {};
    const CodonTable codons = MakeTable(*code, false);
    const std::size_t n = letters.size();
    const StrandReader strand(letters, orf.reverse);
    // Its first letter, counted on its own strand.
    const std::size_t first = orf.reverse ? (2 * n - orf.lowest - orf.length) % n : orf.lowest;
    std::string out;
    out.reserve(orf.AminoAcids());
    for (std::size_t i = 0; i < orf.AminoAcids(); ++i)
        out += i == 0 ? 'M' : codons.aminoAcid[strand.Key(first + 3 * i)];
    return out;
}

int EntryGeneticCode(const EntryView& entry)
{
    const features::FeatureTable table = features::ReadFeatureTable(entry.Info, entry.Type);
    std::set<int> codes;
    for (const features::Feature& f : table.features) {
        if (f.key != "CDS")
            continue;
        const features::Qualifier* q = f.Find("transl_table");
        codes.insert(q ? std::atoi(q->Text().c_str()) : 1);
    }
    if (codes.size() == 1 && features::FindGeneticCode(*codes.begin()))
        return *codes.begin();
    return 1;
}

}  // namespace seq::analysis
