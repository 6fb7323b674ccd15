/*
 * Checks a reader and writers of sequence entries against slower models. CheckInput takes a format
 * code from the low three bits of the first byte and a seed from the second byte. It sends the
 * rest of the input to checkCompressed when it carries a gzip signature, and to CheckText
 * otherwise. CheckText reads the text whole, in seeded blocks and with the line-list SlowRead, and
 * requires the same status, entries and left-out counts from all three. It then checks each
 * entry's shape, checks that every save choice writes entries that read back as ExpectedReadBack
 * says, and checks GroupByTen. Every check returns an empty string when all holds, and a message
 * about the first difference otherwise.
 */
#include "ReaderChecks.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "io/Gzip.h"
#include "seq/GenBankRecord.h"
#include "seq/LetterSet.h"
#include "seq/Letters.h"
#include "seq/features/AnnotationUpdate.h"
#include "seq/formats/GenBankToEmbl.h"

namespace fuzzcheck {

namespace {

// The save choices CheckWriters tries, in this order, for every entry.
const seq::SaveChoice kChoices[] = {seq::SaveChoice::Embl, seq::SaveChoice::Seq, seq::SaveChoice::Fasta,
                                    seq::SaveChoice::Source};

// The list's one way in for a record of the checks' own.
void addRecord(seq::EntryList& list, std::unique_ptr<seq::SeqUnit> entry)
{
    list.Add(std::move(entry));
}

// One view per entry, in list order.
std::vector<seq::EntryView> viewsOf(const seq::EntryList& list)
{
    std::vector<seq::EntryView> views;
    views.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        views.push_back(list.View(i));
    return views;
}

std::vector<seq::EntryView> viewsOf(const std::vector<seq::SeqUnit>& records)
{
    return std::vector<seq::EntryView>(records.begin(), records.end());
}

// Records of their own holding the same bytes as `views`.
std::vector<seq::SeqUnit> recordsOf(const std::vector<seq::EntryView>& views)
{
    std::vector<seq::SeqUnit> records;
    records.reserve(views.size());
    for (const seq::EntryView& v : views)
        records.push_back(std::move(*v.Copy()));
    return records;
}

// Sizes are compared first, so std::equal never runs past the end of `b`.
bool sameInfo(const seq::InfoLines& a, const seq::InfoLines& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Every field counts, CutShort too. All list comparisons here go through this.
bool same(const seq::EntryView& a, const seq::EntryView& b)
{
    return a.Name == b.Name && a.Type == b.Type && a.FileFormat == b.FileFormat && sameInfo(a.Info, b.Info) &&
           a.Sequence == b.Sequence && a.CutShort == b.CutShort;
}

// A difference in count is reported before any entry. Otherwise the message names the first index
// that differs and describes both entries. Equal lists give an empty string.
std::string compareLists(const std::vector<seq::EntryView>& got, const std::vector<seq::EntryView>& want,
                         const std::string& what)
{
    if (got.size() != want.size())
        return what + ": " + std::to_string(got.size()) + " entries instead of " + std::to_string(want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (!same(got[i], want[i]))
            return what + ": entry " + std::to_string(i) + " is " + Describe(got[i]) + " instead of " +
                   Describe(want[i]);
    }
    return {};
}

bool sameLeftOut(const seq::LeftOut& a, const seq::LeftOut& b)
{
    // Counts must match in total, in entries touched and per byte.
    return a.total == b.total && a.entries == b.entries && a.counts == b.counts;
}

// The lines a GenBank entry becomes in the EMBL-style layout.
std::vector<std::string> translatedLines(const seq::EntryView& e)
{
    seq::LineListSink sink;
    seq::WriteGenBankAsEmbl(e, sink);
    return sink.lines;
}

// Joins the text of every entry under one choice into one buffer. checkWriter requires an entry
// with no layout to write no bytes, so such entries add nothing.
std::string render(const std::vector<seq::EntryView>& entries, seq::SaveChoice choice)
{
    seq::FileTextSink sink;
    for (const seq::EntryView& e : entries)
        seq::BuildFileText(e, choice, sink);
    return sink.Buffer();
}

// One entry under one output choice; adds what it reads back as to
// `expected` and its layout to `layouts` when a writer applies.
std::string checkWriter(const seq::EntryView& e, const seq::SeqUnit& record, seq::SaveChoice choice,
                        seq::FileFormat code, std::vector<seq::SeqUnit>& expected,
                        std::vector<seq::Layout>& layouts)
{
    const std::string c = "choice " + std::to_string(static_cast<int>(choice)) + ": ";
    const seq::Layout layout = seq::ChooseLayout(e, choice);
    // The stored view and its standalone record must agree on layout, on whether anything is
    // written, and on the exact bytes. The writer therefore depends only on an entry's content.
    if (seq::ChooseLayout(record, choice) != layout)
        return c + "the record takes another layout than the stored entry: " + Describe(e);
    // The entry as it lies in the store, and as a record of its own.
    seq::FileTextSink one;
    const bool written = seq::BuildFileText(e, choice, one);
    seq::FileTextSink fromRecord;
    const bool recordWritten = seq::BuildFileText(record, choice, fromRecord);
    // Something must be written exactly when the layout is not None.
    if (written != (layout != seq::Layout::None) || recordWritten != written)
        return c + "BuildFileText disagrees with ChooseLayout";
    if (fromRecord.Buffer() != one.Buffer())
        return c + "the stored entry and its record give other bytes: " + Describe(e);
    if (!written) {
        if (!one.Buffer().empty())
            return c + "an entry with no layout wrote bytes";
        return {};
    }
    const std::string& bytes = one.Buffer();
    // Every written text ends with a CR LF line end.
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        return c + "the text does not end with CR LF";
    seq::EntryList back;
    // The bytes are read back with the file's format code into a fresh list. Any status other than
    // Complete fails the check.
    if (seq::ReadText(bytes, code, back).status != seq::ReadStatus::Complete)
        return c + "a written entry does not read back completely: " + Describe(e);
    seq::SeqUnit want = ExpectedReadBack(e, layout);
    std::string err = compareLists(viewsOf(back), {seq::EntryView(want)}, c + "entry read back");
    if (!err.empty())
        return err;
    // What was read back writes the same bytes again; a translated GenBank
    // entry's ID line comes back as any EMBL-style entry's. Letters of the
    // IUPAC set written where the reader keeps the letter rule (seq, FASTA)
    // come back fewer, and so do the bytes.
    if (want.Sequence.size() != e.Sequence.size()) {
        // When the letters came back fewer, rewriting cannot give the same bytes. The entry is
        // recorded for the whole-file check only, and the byte round trip is skipped.
        expected.push_back(std::move(want));
        layouts.push_back(layout);
        return {};
    }
    std::string again = bytes;
    // The translated entry reads back as EMBL-style and writes "ID  " followed by its name. The
    // expected text therefore swaps the first line for that and keeps everything from the first CR
    // LF on.
    if (layout == seq::Layout::Embl && e.Type == seq::Kind::GenBank)
        again = "ID  " + std::string(back.View(0).Name) + bytes.substr(bytes.find("\r\n"));
    seq::FileTextSink rewritten;
    // The read-back entry, written again under the same choice, must give `again` exactly.
    if (!seq::BuildFileText(back.View(0), choice, rewritten) || rewritten.Buffer() != again)
        return c + "writing the read-back entry gives other bytes: " + Describe(e);
    // `expected` and `layouts` grow together, one item for each entry that was written.
    expected.push_back(std::move(want));
    layouts.push_back(layout);
    return {};
}

// Feeds `text` in blocks whose sizes follow a small generator seeded by `seed`.
seq::ReadStatus readInBlocks(std::string_view text, seq::FileFormat code, std::uint8_t seed, seq::EntryList& out,
                             seq::LeftOut* leftOut)
{
    seq::Reader reader(code);
    // Odd seeds tell the reader the total size up front and even seeds do not, so both ways are
    // tried.
    if (seed & 1)
        reader.SetRemainingHint(text.size());
    // The block size comes from a small linear congruential generator, and each block holds 1 to
    // maxBlock bytes. Seed 6 gives maxBlock (6 >> 1) % 16 + 1 = 4, so blocks of 1 to 4 bytes.
    std::uint32_t state = seed * 2654435761u + 1;
    const std::size_t maxBlock = (seed >> 1) % 16 + 1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        state = state * 1103515245u + 12345u;
        const std::size_t n = std::min<std::size_t>(text.size() - pos, (state >> 16) % maxBlock + 1);
        reader.Feed(text.data() + pos, n);
        pos += n;
    }
    const seq::ReadStatus status = reader.Finish(out);
    // The left-out counts are taken after Finish, so they cover the whole text.
    if (leftOut)
        *leftOut = reader.LeftOutSoFar();
    return status;
}

// Text a compressed input may unpack to before the checks give up on it: a
// few kilobytes can hold gigabytes.
constexpr std::size_t kMaxUnpacked = std::size_t(1) << 20;

// The outcome of one decoding pass. `tooBig` means the size cap stopped it, `text` is the output
// so far, and `reason` is empty, the decoder's reason, or "zero byte".
struct Unpacked {
    bool ok = false;
    bool tooBig = false;
    std::string text;
    std::string reason;
};

// The decoder fed `bytes` in blocks from `seed` (0: whole), its output in
// blocks of `outBlock` bytes going to `reader` as well when one is given.
Unpacked unpack(std::string_view bytes, std::uint8_t seed, std::size_t outBlock, seq::Reader* reader)
{
    Unpacked u;
    bool zero = false;
    io::InputDecoder decoder(
        [&](const char* data, std::size_t size) {
            // The cap is checked before appending, so `text` never grows past kMaxUnpacked. The
            // sink then refuses the block.
            if (u.text.size() + size > kMaxUnpacked) {
                u.tooBig = true;
                return false;
            }
            u.text.append(data, size);
            // A reader refusing a block is taken as the reader meeting a zero byte. The reason
            // then becomes "zero byte" instead of the decoder's reason.
            if (reader && !reader->Feed(data, size)) {
                zero = true;
                return false;
            }
            return true;
        },
        outBlock);
    bool ok = true;
    // Seed 0 feeds every byte in one call. Any other seed feeds blocks of 1 to 64 bytes from the
    // generator.
    std::uint32_t state = seed * 2654435761u + 7;
    std::size_t pos = 0;
    while (ok && pos < bytes.size()) {
        std::size_t n = bytes.size() - pos;
        if (seed != 0) {
            state = state * 1103515245u + 12345u;
            n = std::min<std::size_t>(n, (state >> 16) % 64 + 1);
        }
        ok = decoder.Feed(bytes.data() + pos, n);
        pos += n;
    }
    // Finish is called only when every Feed succeeded.
    u.ok = ok && decoder.Finish();
    u.reason = zero ? "zero byte" : decoder.Reason();
    return u;
}

std::string checkCompressed(std::string_view bytes, seq::FileFormat code, std::uint8_t seed)
{
    // The reference pass feeds the input in one call and takes output in 64 KiB blocks, with no
    // reader.
    const Unpacked whole = unpack(bytes, 0, std::size_t(1) << 16, nullptr);
    // An input past the cap is skipped entirely.
    if (whole.tooBig)
        return {};
    // A reason must be given exactly when unpacking fails.
    if (!whole.ok && whole.reason.empty())
        return "a bad compressed input gives no reason";
    if (whole.ok && !whole.reason.empty())
        return "a good compressed input gives a reason";

    seq::Reader reader(code);
    // `seed | 1` is never 0, so this pass always feeds in blocks. Output comes in blocks of 1 to 7
    // bytes (seed % 7 + 1) and goes straight into a reader.
    const Unpacked pieces = unpack(bytes, static_cast<std::uint8_t>(seed | 1), seed % 7 + 1, &reader);
    seq::EntryList listed;
    // This entry, listed before the read, lets the check see that a failed read leaves it as the
    // only entry.
    addRecord(listed, seq::NewEntry());
    const seq::ReadStatus status = reader.Finish(listed);
    // A zero byte is accepted only if the text unpacked whole really holds one. The read must then
    // fail and append nothing.
    if (pieces.reason == "zero byte") {
        if (whole.ok && whole.text.find('\0') == std::string::npos)
            return "the reader saw a zero byte that the text does not hold";
        if (status != seq::ReadStatus::Failed || listed.size() != 1)
            return "a text with a zero byte did not fail";
        return {};
    }
    if (pieces.ok != whole.ok)
        return "unpacking in blocks gives another verdict";
    if (pieces.reason != whole.reason)
        return "unpacking in blocks gives another reason";
    // With other block sizes, the two passes may stop at different points before the fault. Only
    // one text must be the start of the other.
    if (!whole.ok) {
        // What came out before the fault: one is the start of the other.
        const std::string& shorter = pieces.text.size() < whole.text.size() ? pieces.text : whole.text;
        const std::string& longer = pieces.text.size() < whole.text.size() ? whole.text : pieces.text;
        if (longer.compare(0, shorter.size(), shorter) != 0)
            return "unpacking in blocks gives another text before the fault";
        return {};
    }
    if (pieces.text != whole.text)
        return "unpacking in blocks gives another text";
    // The reader fed as the file reader feeds it gives what the text gives.
    listed.Remove(0);
    seq::EntryList direct;
    if (seq::ReadText(whole.text, code, direct).status != status)
        return "the unpacked text read as it came gives another status";
    std::string err = compareLists(viewsOf(listed), viewsOf(direct), "unpacked text read as it came");
    if (!err.empty())
        return err;
    // The unpacked text then goes through every check a plain text gets, with the same seed.
    return CheckText(whole.text, code, seed);
}

}  // namespace

// Puts a blank after every ten bytes; the i-th blank goes at index 11 * i - 1, past i groups and
// the i - 1 blanks before them. For 25 bytes the blanks land at 10 and 21, giving 27 bytes. When
// the last group is exactly full the blank is appended instead, so 20 bytes become 22 with a blank
// at the end.
std::string SlowGroupByTen(std::string_view text)
{
    std::string copy(text);
    for (std::size_t i = 1; copy.size() / 10 >= i; ++i) {
        if (copy.size() >= 11 * i)
            copy.insert(11 * i - 1, 1, ' ');
        else
            copy.push_back(' ');
    }
    return copy;
}

// Splits the text on CR, LF or CR LF. A zero byte anywhere fails the read before anything is added
// to `out`.
seq::ReadStatus SlowRead(std::string_view text, seq::FileFormat code, std::vector<seq::SeqUnit>& out,
                         seq::LeftOut* leftOut)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0')
            return seq::ReadStatus::Failed;
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // A last line with no line end is still kept.
    if (start < text.size())
        lines.push_back(text.substr(start));

    const seq::Tags tags;
    // kind 1 is EMBL-style, 2 FASTA and 3 GenBank. It is cast straight to seq::Kind, matching the
    // kinds CheckReadEntries accepts.
    enum { Id, Info, Sq } mode = Id;
    int kind = 0;
    std::string letters;
    std::vector<seq::SeqUnit> entries;
    auto begins = [](std::string_view line, std::string_view tag) {
        return line.size() >= tag.size() && line.substr(0, tag.size()) == tag;
    };
    seq::LeftOut counted;
    bool entryCounted = false;
    // The letter set of the entry being read, from its whole header once its
    // letters begin.
    seq::LetterSet set = seq::LetterSet::Plain;
    // Appends the letters CleanSequence keeps under the current set. Then each byte above 32 that
    // is neither a digit nor a letter of the set is counted as left out, with lower case folded to
    // upper. Each entry is counted once, however many bytes it leaves out.
    auto addLetters = [&](std::string_view line) {
        letters += seq::CleanSequence(line, 0, set);
        for (char ch : line) {
            const auto c = static_cast<unsigned char>(ch);
            if (c <= 32 || (c >= '0' && c <= '9') || seq::IsSequenceLetter(c, set))
                continue;
            ++counted.counts[c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c];
            ++counted.total;
            if (!entryCounted) {
                entryCounted = true;
                ++counted.entries;
            }
        }
    };
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        // A FASTA header line ends the entry before it and begins the next one, so that line goes
        // around the loop twice.
        bool again = true;
        while (again) {
            again = false;
            if (mode == Id) {
                const bool embl = begins(line, tags.Id);
                const bool fasta = !embl && begins(line, tags.Fasta);
                const bool genbank = !embl && !fasta && begins(line, tags.Locus);
                // In Id mode, a line with none of the three header tags is skipped.
                if (!embl && !fasta && !genbank)
                    break;
                seq::SeqUnit e = *seq::NewEntry();
                kind = embl ? 1 : fasta ? 2 : 3;
                e.Type = static_cast<seq::Kind>(kind);
                e.FileFormat = code;
                std::string_view rest =
                    line.substr(embl ? tags.Id.size() : fasta ? tags.Fasta.size() : tags.Locus.size());
                while (!rest.empty() && static_cast<unsigned char>(rest[0]) <= 32)
                    rest.remove_prefix(1);
                e.Name = std::string(rest);
                // A FASTA entry gets the single Info line tags.Sq and goes straight to its
                // letters.
                if (fasta)
                    e.Info.emplace_back(tags.Sq);
                letters.clear();
                entryCounted = false;
                set = seq::LetterSet::Plain;
                entries.push_back(std::move(e));
                mode = fasta ? Sq : Info;
            } else if (mode == Info && kind == 3) {
                // An end line before ORIGIN closes the entry with no letters. It is not marked
                // CutShort.
                if (begins(line, tags.End)) {
                    mode = Id;  // no ORIGIN: no letters
                } else {
                    entries.back().Info.emplace_back(line);
                    // The ORIGIN line is kept as the last Info line. The letter set is taken from
                    // the finished header at that point.
                    if (begins(line, tags.Origin)) {
                        mode = Sq;
                        set = seq::LettersOf(entries.back());
                    }
                }
            } else if (mode == Info) {
                entries.back().Info.emplace_back(line);
                if (begins(line, tags.Sq)) {
                    mode = Sq;
                    set = seq::LettersOf(entries.back());
                }
            } else if (kind == 1 || kind == 3) {
                // The end line closes the letters and is not stored.
                if (begins(line, tags.End)) {
                    entries.back().Sequence = letters;
                    mode = Id;
                } else {
                    addLetters(line);
                }
            } else {
                if (begins(line, tags.Fasta)) {
                    entries.back().Sequence = letters;
                    mode = Id;
                    again = true;
                } else {
                    addLetters(line);
                    // A FASTA entry's letters are stored at the next header, or here on the file's
                    // last line. A FASTA entry is never left unfinished.
                    if (n + 1 == lines.size())
                        entries.back().Sequence = letters;
                }
            }
        }
    }
    // An entry cut short by the end keeps the letters read when it is a
    // GenBank record or kept in the IUPAC set.
    const bool unfinished = (kind == 1 || kind == 3) && mode != Id;
    if (unfinished) {
        entries.back().CutShort = true;
        // An EMBL-style entry in the plain set that is cut short keeps no letters.
        if (mode == Sq && (kind == 3 || set == seq::LetterSet::Iupac))
            entries.back().Sequence = letters;
    }
    for (seq::SeqUnit& e : entries)
        out.push_back(std::move(e));
    if (leftOut)
        *leftOut = counted;
    // Only an EMBL-style or GenBank entry still open at the end makes the read Unfinished.
    return unfinished ? seq::ReadStatus::Unfinished : seq::ReadStatus::Complete;
}

// Puts an entry on one line for the messages, with each Info line quoted.
std::string Describe(const seq::EntryView& e)
{
    std::string s = "{Name \"" + std::string(e.Name) + "\" Type " + std::to_string(static_cast<int>(e.Type)) +
                    " FileFormat " + std::to_string(static_cast<int>(e.FileFormat)) + " Info [";
    for (std::string_view line : e.Info)
        s.append("\"").append(line).append("\" ");
    s.append("] Sequence ").append(e.Sequence);
    return s.append(e.CutShort ? " CutShort}" : "}");
}

namespace {
// Declared ahead so that ExpectedReadBack can call it.
seq::SeqUnit expectedReadBack(const seq::EntryView& e, seq::Layout layout);
}  // namespace

seq::SeqUnit ExpectedReadBack(const seq::EntryView& read, seq::Layout layout)
{
    // An entry cut short is written with its lengths from its letters; what
    // reads back whole keeps the letters its own header allows.
    std::optional<seq::SeqUnit> whole;
    if (read.CutShort && (read.Type == seq::Kind::GenBank || seq::KeepsIupacLetters(read)))
        whole = seq::features::WithLengthsFromLetters(read);
    const seq::EntryView e = whole ? seq::EntryView(*whole) : read;
    seq::SeqUnit want = expectedReadBack(e, layout);
    // A written entry reads back complete, so CutShort is cleared. Letters in the plain set are
    // cleaned again under that set.
    want.CutShort = false;
    if (seq::LettersOf(want) == seq::LetterSet::Plain)
        want.Sequence = seq::CleanSequence(want.Sequence, 0);
    return want;
}

namespace {
seq::SeqUnit expectedReadBack(const seq::EntryView& e, seq::Layout layout)
{
    const seq::Tags tags;
    seq::SeqUnit want;
    // The identity line puts blanks (EMBL-style, seq) or nothing (FASTA)
    // between the tag and the name; the reader drops leading blanks either way.
    std::string_view name(e.Name);
    while (!name.empty() && static_cast<unsigned char>(name[0]) <= 32)
        name.remove_prefix(1);
    want.Name = std::string(name);
    want.FileFormat = e.FileFormat;
    want.Sequence = std::string(e.Sequence);
    // A GenBank entry in the EMBL layout is expected as its translation. The name comes from the
    // ID line, and Info runs from the following line up to and including the SQ line.
    if (layout == seq::Layout::Embl && e.Type == seq::Kind::GenBank) {
        // The translated lines: the ID line's text, then up to the SQ line.
        const std::vector<std::string> lines = translatedLines(e);
        std::string_view id = std::string_view(lines.front()).substr(tags.Id.size());
        while (!id.empty() && static_cast<unsigned char>(id[0]) <= 32)
            id.remove_prefix(1);
        want.Name = std::string(id);
        want.Type = seq::Kind::Embl;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            want.Info.push_back(lines[i]);
            if (seq::BeginsWith(lines[i], tags.Sq))
                break;
        }
        return want;
    }
    switch (layout) {
    // Info is kept up to and including the first ORIGIN line, and later lines are dropped. The
    // name gains the letter count, except for a CONTIG entry with no letters. ORIGIN is added when
    // it is missing.
    case seq::Layout::GenBank: {
        want.Type = seq::Kind::GenBank;
        bool origin = false;
        bool contig = false;
        for (std::string_view line : e.Info) {
            contig = contig || seq::BeginsWith(line, "CONTIG");
            if (origin)
                continue;
            want.Info.emplace_back(line);
            origin = seq::BeginsWith(line, tags.Origin);
        }
        const bool contigOnly = e.Sequence.empty() && contig;
        if (!contigOnly)
            want.Name = seq::LocusWithLength(want.Name, e.Sequence.size());
        if (!origin && !contigOnly)
            want.Info.emplace_back(tags.Origin);
        break;
    }
    case seq::Layout::Embl:
        want.Type = seq::Kind::Embl;
        // tags.Xx is added at the front and tags.Sq at the end, each only when Info does not
        // already start or end with it.
        if (e.Info.empty() || !seq::BeginsWith(e.Info.front(), tags.Xx))
            want.Info.emplace_back(tags.Xx);
        for (std::string_view line : e.Info)
            want.Info.emplace_back(line);
        if (e.Info.empty() || !seq::BeginsWith(e.Info.back(), tags.Sq))
            want.Info.emplace_back(tags.Sq);
        break;
    case seq::Layout::Seq:
        // Only one Info line is kept: the entry's own last line when it begins with tags.Sq, else
        // tags.Sq itself.
        want.Type = seq::Kind::Embl;
        want.Info.emplace_back(!e.Info.empty() && seq::BeginsWith(e.Info.back(), tags.Sq) ? e.Info.back()
                                                                                          : tags.Sq);
        break;
    case seq::Layout::Fasta:
        want.Type = seq::Kind::Fasta;
        want.Info.emplace_back(tags.Sq);
        break;
    case seq::Layout::None:
        break;
    }
    return want;
}
}  // namespace

std::string CheckReadEntries(const seq::EntryList& entries, seq::FileFormat code)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const seq::EntryView e = entries.View(i);
        const std::string where = "entry " + std::to_string(i) + " " + Describe(e) + ": ";
        const seq::LetterSet set = seq::LettersOf(e);
        for (char c : e.Sequence) {
            if (!seq::IsSequenceLetter(static_cast<unsigned char>(c), set) || (c >= 'a' && c <= 'z'))
                return where + (set == seq::LetterSet::Plain ? "a letter other than A C G T N"
                                                             : "a letter other than the IUPAC letters, upper-cased");
        }
        if (e.Type != seq::Kind::Embl && e.Type != seq::Kind::Fasta && e.Type != seq::Kind::GenBank)
            return where + "a kind other than 1, 2 and 3";
        if (e.FileFormat != code)
            return where + "not the file's format code";
        // The string_view is given a length of 3 so the zero byte belongs to the set; the bare
        // literal would stop at it.
        if (e.Name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
            return where + "a line break or zero byte in the name";
        if (!e.Name.empty() && static_cast<unsigned char>(e.Name[0]) <= 32)
            return where + "a name beginning with a blank";
        if (e.Type == seq::Kind::Fasta && (e.Info.size() != 1 || e.Info.front() != "SQ"))
            return where + "a FASTA entry whose Info is not \"SQ\"";
        std::size_t k = 0;
        for (std::string_view line : e.Info) {
            // `last` marks the final Info line, the only place an SQ or ORIGIN line may stand.
            const bool last = ++k == e.Info.size();
            if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
                return where + "a line break or zero byte in Info";
            if (e.Type == seq::Kind::Embl && !last && seq::BeginsWith(line, "SQ"))
                return where + "an \"SQ\" line before the end of Info";
            if (e.Type == seq::Kind::GenBank && !last && seq::BeginsWith(line, "ORIGIN"))
                return where + "an \"ORIGIN\" line before the end of Info";
            if (e.Type == seq::Kind::GenBank && seq::BeginsWith(line, "//"))
                return where + "a \"//\" line in a GenBank entry's Info";
        }
    }
    return {};
}

std::string CheckWriters(const seq::EntryList& entries, seq::FileFormat code)
{
    const std::vector<seq::EntryView> stored = viewsOf(entries);
    // The records are made once and reused for every choice.
    const std::vector<seq::SeqUnit> records = recordsOf(stored);
    for (const seq::SaveChoice choice : kChoices) {
        const std::string c = "choice " + std::to_string(static_cast<int>(choice)) + ": ";
        std::vector<seq::SeqUnit> expected;
        std::vector<seq::Layout> layouts;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            std::string err = checkWriter(stored[i], records[i], choice, code, expected, layouts);
            if (!err.empty())
                return err;
        }
        // The whole file. A FASTA entry runs to the next ">" line, so under
        // the per-entry choice an EMBL-style or seq entry right after a FASTA
        // one is read as FASTA letters: that file does not read back.
        bool separable = true;
        for (std::size_t i = 1; i < layouts.size(); ++i) {
            if (layouts[i - 1] == seq::Layout::Fasta && layouts[i] != seq::Layout::Fasta)
                separable = false;
        }
        if (!separable)
            continue;
        // The file written from views and the one written from records must match byte for byte.
        // The read-back is compared with `expected`, which holds only entries that were written,
        // just as the file does.
        const std::string whole = render(stored, choice);
        if (render(viewsOf(records), choice) != whole)
            return c + "the stored entries and their records give another file";
        seq::EntryList back;
        if (seq::ReadText(whole, code, back).status != seq::ReadStatus::Complete)
            return c + "the written file does not read back completely";
        std::string err = compareLists(viewsOf(back), viewsOf(expected), c + "file read back");
        if (!err.empty())
            return err;
    }
    return {};
}

std::string CheckText(std::string_view text, seq::FileFormat code, std::uint8_t seed)
{
    // Entries already listed stay, whatever the file holds.
    seq::EntryList whole;
    // This entry, listed before the read, must still be first after it, and on a failed read it
    // must be the only entry.
    auto listed = seq::NewEntry();
    listed->Name = "listed before";
    addRecord(whole, std::move(listed));
    const seq::ReadStatus status = seq::ReadText(text, code, whole).status;
    if (whole.size() == 0 || whole.View(0).Name != "listed before")
        return "an entry listed before the read was changed";
    if (status == seq::ReadStatus::Failed && whole.size() != 1)
        return "a failed read appended entries";
    // It is removed so that `read` holds only the entries the text gave.
    whole.Remove(0);
    const std::vector<seq::EntryView> read = viewsOf(whole);

    seq::EntryList blocks;
    seq::LeftOut blocksLeftOut;
    if (readInBlocks(text, code, seed, blocks, &blocksLeftOut) != status)
        return "reading in blocks gives another status";
    std::string err = compareLists(viewsOf(blocks), read, "read in blocks");
    if (!err.empty())
        return err;

    std::vector<seq::SeqUnit> slow;
    seq::LeftOut slowLeftOut;
    if (SlowRead(text, code, slow, &slowLeftOut) != status)
        return "the line-list reading gives another status";
    err = compareLists(read, viewsOf(slow), "against the line-list reading");
    if (!err.empty())
        return err;
    // Left-out counts are compared only when the read did not fail.
    if (status != seq::ReadStatus::Failed && !sameLeftOut(blocksLeftOut, slowLeftOut))
        return "the letters left out are counted otherwise than by the line-list reading: " +
               std::to_string(blocksLeftOut.total) + " in " + std::to_string(blocksLeftOut.entries) +
               " entries instead of " + std::to_string(slowLeftOut.total) + " in " +
               std::to_string(slowLeftOut.entries);

    err = CheckReadEntries(whole, code);
    if (!err.empty())
        return err;
    err = CheckWriters(whole, code);
    if (!err.empty())
        return err;

    // The grouping, on the raw bytes and on the letters read.
    const std::string_view sample = text.substr(0, std::min<std::size_t>(text.size(), 400));
    // GroupByTen is tried on up to 400 raw bytes and on a prefix of seed % 128 of those bytes, 0
    // to 127. The first 2000 letters of each entry read are tried next.
    for (std::string_view t : {sample, sample.substr(0, seed % 128)}) {
        if (seq::GroupByTen(t) != SlowGroupByTen(t))
            return "GroupByTen of " + std::to_string(t.size()) + " bytes differs from the slow loop";
    }
    for (const seq::EntryView& e : read) {
        const std::string_view letters = e.Sequence.substr(0, 2000);
        if (seq::GroupByTen(letters) != SlowGroupByTen(letters))
            return "GroupByTen of " + std::to_string(letters.size()) + " letters differs from the slow loop";
    }
    return {};
}

std::string CheckInput(const std::uint8_t* data, std::size_t size)
{
    // Inputs shorter than the two header bytes are skipped.
    if (size < 2)
        return {};
    // The low three bits of the first byte give format codes 0 to 7, and the second byte is the
    // seed for block sizes.
    const auto code = static_cast<seq::FileFormat>(data[0] & 7);
    const std::uint8_t seed = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    if (io::HasGzipSignature(text))
        return checkCompressed(text, code, seed);
    return CheckText(text, code, seed);
}

}  // namespace fuzzcheck
