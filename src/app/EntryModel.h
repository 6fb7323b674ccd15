// The main window's list of entries and the grid's rows over it: the header,
// one row per entry (its mark, its identifier and its kind) and one trailing
// empty row, each with a tooltip of its kind, its length and its file. The
// cells are read from the list when they are painted; nothing is copied for
// the grid.
//
// The model owns the list and is the one place that changes it: each change
// tells the views which rows went, came, moved or changed, and then (for
// every change but a mark's) EntriesChanged says that the list has changed.
// Adding an entry or saving an edited one lets go of the entries the last
// removal kept, so only the last removal since can be taken back.
#pragma once

#include <QAbstractTableModel>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "seq/EntryList.h"

class EntryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using MarkValue = seq::EntryList::MarkValue;

    explicit EntryModel(QObject* parent);

    // The list, to read.
    const seq::EntryList& Entries() const { return entries_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Entries at the end: every entry of `read` (a file's, the clipboard's)
    // with its mark, or one record with `mark`.
    void Append(seq::EntryList&& read);
    void Add(std::unique_ptr<seq::SeqUnit> entry, MarkValue mark = 1);
    // Entry `i` as a record of its own, handed to `edit`, which changes it in
    // place and says whether it did. True when it did.
    bool Edit(std::size_t i, const std::function<bool(seq::SeqUnit&)>& edit);
    // Removals, kept until the next one so that Restore can put them back
    // (see seq::EntryList). A removal of nothing still replaces the one kept.
    void Remove(std::size_t i);
    std::size_t RemoveMarked();
    void RemoveAll();
    void Restore();
    bool CanRestore() const { return entries_.CanRestore(); }
    void ForgetRemoved() { entries_.ForgetRemoved(); }
    // The order of the rows.
    void Sort(seq::EntryList::SortKey key);
    void OriginalOrder();
    // Marks: of one entry, of the entries at `which` (ascending), of every
    // entry, and every mark flipped.
    void SetMark(std::size_t i, MarkValue mark);
    void SetMarks(const std::vector<std::size_t>& which, MarkValue mark);
    void SetAllMarks(MarkValue mark);
    void InvertMarks();

signals:
    // The list has changed: entries added, removed, put back, reordered or
    // edited.
    void EntriesChanged();

private:
    // The views hear of a change of the rows from `at` on: the `removed`
    // rows there go (before `change` runs), then `inserted` rows come (once
    // it has run).
    void changeRows(std::size_t at, std::size_t removed, std::size_t inserted, const std::function<void()>& change);
    // The rows rearranged by `sort`, which gives where each row came from.
    void reorder(const std::function<std::vector<std::size_t>()>& sort);
    // The mark cells of the entries from `first` to `last` have changed.
    void marksChanged(std::size_t first, std::size_t last);
    // The entry shown in row `row`, or past the end of the list for none.
    std::size_t entryOf(int row) const;
    // An entry row's tooltip: its kind, its length in letters and the file it
    // was read from.
    QVariant toolTip(std::size_t i) const;

    seq::EntryList entries_;
    std::size_t shown_ = 0;  // entry rows the views know of
    // While a change is told: entries from hiddenAt_ on that the views are
    // not yet told of.
    std::size_t hiddenAt_ = 0;
    std::size_t hidden_ = 0;
};
