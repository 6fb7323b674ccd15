// The sequence entry record and the tags that shape the file layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seq {

// The kind of an entry, stored in SeqUnit::Type: begun by an "ID" line
// (shown "embl"), by a ">" line (shown "fasta") or by a "LOCUS" line (shown
// "genbank").
enum class Kind : std::uint8_t { Embl = 1, Fasta = 2, GenBank = 3 };

// How the list shows a kind: "embl", "fasta" or "genbank"; empty for a kind
// given from outside.
std::string_view KindName(Kind kind);

// The format code of the file an entry came from, stored in
// SeqUnit::FileFormat: taken from the file's extension, New for an entry made
// with the New command. A code given from outside is stored as it stands, so
// a value past GenBank is possible; the writers take no layout from it.
enum class FileFormat : std::uint8_t { New = 0, Embl = 1, Fasta = 2, Seq = 3, Text = 4, GenBank = 5 };

// The output choices of the save dialog (its 1-based filter index). Note the
// order: choice 2 is seq and 3 FASTA, where format code 2 is FASTA and 3 seq.
// GenBank is past the dialog's four: the save dialog's fifth filter and
// --convert genbank.
enum class SaveChoice : std::int16_t { Embl = 1, Seq = 2, Fasta = 3, Source = 4, GenBank = 5 };

// The choice a number names (the save dialog's filter index, the window's
// choice argument); none outside 1 to 4.
std::optional<SaveChoice> ToSaveChoice(std::int16_t number);

// One sequence entry. Every field holds the file's bytes as they were read.
struct SeqUnit {
    std::string Name = "New sequence";
    seq::Kind Type = seq::Kind::Embl;
    seq::FileFormat FileFormat = seq::FileFormat::New;
    std::vector<std::string> Info;  // annotation lines, normally ending with the "SQ" line
                                    // (a GenBank entry's with its "ORIGIN" line)
    std::string Sequence;           // upper-case A, C, G, T and N only (see LetterSet.h
                                    // for the records that keep every IUPAC letter)
    bool CutShort = false;          // the file ended inside this entry: it holds what was read
};

// The annotation lines of an entry, as views: those of a record, those laid
// out in a store, or the single SQ line a FASTA entry is given.
class InfoLines {
public:
    InfoLines() = default;
    InfoLines(const std::vector<std::string>& lines) : owned_(&lines) {}  // NOLINT: a record's lines read as any
    static InfoLines Encoded(const char* first, std::size_t count);
    static InfoLines Single(std::string_view line);

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = const std::string_view&;

        const_iterator() = default;
        reference operator*() const { return line_; }
        pointer operator->() const { return &line_; }
        const_iterator& operator++();
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& o) const { return index_ == o.index_; }
        bool operator!=(const const_iterator& o) const { return index_ != o.index_; }

    private:
        friend class InfoLines;
        void load();
        const InfoLines* lines_ = nullptr;
        std::size_t index_ = 0;
        const char* next_ = nullptr;  // encoded: the record after line_
        std::string_view line_;
    };

    std::size_t size() const { return count_ != kOwned ? count_ : owned_ ? owned_->size() : 0; }
    bool empty() const { return size() == 0; }
    const_iterator begin() const;
    const_iterator end() const;
    std::string_view front() const { return *begin(); }
    std::string_view back() const;
    std::string_view operator[](std::size_t i) const;

private:
    static constexpr std::size_t kOwned = static_cast<std::size_t>(-1);
    const std::vector<std::string>* owned_ = nullptr;
    const char* encoded_ = nullptr;
    std::string_view single_;
    bool isSingle_ = false;
    std::size_t count_ = kOwned;
};

// What a writer needs of an entry, without copying any of it. A record
// converts to it; so does an entry of a store (see EntryList::View). The
// view lives no longer than what it looks at.
struct EntryView {
    EntryView() = default;
    EntryView(const SeqUnit& entry)  // NOLINT: every record can be written as a view
        : Name(entry.Name), Type(entry.Type), FileFormat(entry.FileFormat), Info(entry.Info),
          Sequence(entry.Sequence), CutShort(entry.CutShort)
    {
    }
    // A record of its own holding the same bytes.
    std::unique_ptr<SeqUnit> Copy() const;

    std::string_view Name;
    seq::Kind Type = seq::Kind::Embl;
    seq::FileFormat FileFormat = seq::FileFormat::New;
    InfoLines Info;
    std::string_view Sequence;
    bool CutShort = false;
};

// The line tags of the layouts. The main window owns the strings; the core
// reads them through these views.
struct Tags {
    std::string_view Id = "ID";
    std::string_view Fasta = ">";
    std::string_view Sq = "SQ";
    std::string_view End = "//";
    std::string_view Xx = "XX";
    std::string_view Locus = "LOCUS";    // begins a GenBank entry
    std::string_view Origin = "ORIGIN";  // a GenBank entry's sequence header
};

// An identifier as messages name it: its first word, without the ";" an ID
// line puts after it.
std::string_view ShortName(std::string_view name);

// A new record with the defaults of a freshly made entry.
std::unique_ptr<SeqUnit> NewEntry();

// True when `line` begins with `tag`, compared byte for byte; a line shorter
// than the tag never begins with it.
inline bool BeginsWith(std::string_view line, std::string_view tag)
{
    // The first byte decides for most lines, without a call.
    return line.size() >= tag.size()
           && (tag.empty() || (line[0] == tag[0] && line.compare(0, tag.size(), tag) == 0));
}

}  // namespace seq
