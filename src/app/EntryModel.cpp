#include "EntryModel.h"

#include <algorithm>

#include "forms/TStringGrid.h"
#include "forms/Text.h"

namespace {

enum Column { MarkColumn = 0, NameColumn = 1, KindColumn = 2, ColumnCount = 3 };

// A kind as the Type column shows it, within the column's designed width of
// 42 pixels: "embl" and "fasta" as they are, "gb" for "genbank" (the row's
// tooltip names the kind whole).
std::string_view ShownKind(seq::Kind kind)
{
    return kind == seq::Kind::GenBank ? "gb" : seq::KindName(kind);
}

}  // namespace

EntryModel::EntryModel(QObject* parent) : QAbstractTableModel(parent)
{
}

int EntryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_) + 1;
}

int EntryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

std::size_t EntryModel::entryOf(int row) const
{
    const auto r = static_cast<std::size_t>(row);
    if (row < 0 || r >= shown_)
        return entries_.size();
    return r < hiddenAt_ ? r : r + hidden_;
}

QVariant EntryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const std::size_t i = entryOf(index.row());
    if (role == Qt::ToolTipRole)
        return toolTip(i);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != forms::BytesRole)
        return {};
    std::string_view text;
    if (i < entries_.size()) {
        switch (index.column()) {
        case MarkColumn:
            text = entries_.Mark(i) == 1 ? "*" : "";
            break;
        case NameColumn:
            text = entries_.View(i).Name;
            break;
        case KindColumn:
            text = ShownKind(entries_.View(i).Type);
            break;
        }
    }
    if (role == forms::BytesRole)
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    return forms::FromBytes(text);
}

QVariant EntryModel::toolTip(std::size_t i) const
{
    if (i >= entries_.size())
        return {};
    const seq::EntryView entry = entries_.View(i);
    const std::size_t letters = entry.Sequence.size();
    QString tip = forms::FromBytes(seq::KindName(entry.Type));
    if (!tip.isEmpty())
        tip += QStringLiteral(", ");
    tip += letters == 1 ? QStringLiteral("1 letter") : QStringLiteral("%1 letters").arg(letters);
    if (entry.CutShort)
        tip += QStringLiteral(", cut short: the file ends inside this entry");
    const std::string_view source = entries_.Source(i);
    if (source.empty())
        tip += QStringLiteral(", not read from a file");
    else
        tip += QStringLiteral(", read from ") + forms::FromBytes(source);
    return tip;
}

QVariant EntryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    switch (section) {
    case NameColumn:
        return QStringLiteral("Identity (ID)");
    case KindColumn:
        return QStringLiteral("Type");
    }
    return QString();
}

// --- Changes told in rows ----------------------------------------------------

void EntryModel::changeRows(std::size_t at, std::size_t removed, std::size_t inserted,
                            const std::function<void()>& change)
{
    if (removed > 0) {
        beginRemoveRows({}, static_cast<int>(at), static_cast<int>(at + removed - 1));
        try {
            change();
        } catch (...) {
            // Nothing went: the views see the list anew.
            shown_ = entries_.size();
            endRemoveRows();
            beginResetModel();
            endResetModel();
            throw;
        }
    } else {
        change();  // what fails here has changed nothing
    }
    // Until they are told of the rows inserted, the views see the list
    // without them.
    hiddenAt_ = at;
    hidden_ = inserted;
    shown_ = entries_.size() - inserted;
    if (removed > 0)
        endRemoveRows();
    if (inserted > 0) {
        beginInsertRows({}, static_cast<int>(at), static_cast<int>(at + inserted - 1));
        hidden_ = 0;
        shown_ = entries_.size();
        endInsertRows();
    }
    hidden_ = 0;
    shown_ = entries_.size();
}

void EntryModel::Append(seq::EntryList&& read)
{
    entries_.ForgetRemoved();
    const std::size_t at = entries_.size();
    const std::size_t n = read.size();
    changeRows(at, 0, n, [&] { entries_.Append(std::move(read)); });
    emit EntriesChanged();
}

void EntryModel::Add(std::unique_ptr<seq::SeqUnit> entry, MarkValue mark)
{
    entries_.ForgetRemoved();
    changeRows(entries_.size(), 0, 1, [&] { entries_.Add(std::move(entry), mark); });
    emit EntriesChanged();
}

bool EntryModel::Edit(std::size_t i, const std::function<bool(seq::SeqUnit&)>& edit)
{
    if (i >= entries_.size() || !edit(entries_.Edit(i)))
        return false;
    entries_.ForgetRemoved();
    const int row = static_cast<int>(i);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit EntriesChanged();
    return true;
}

void EntryModel::Remove(std::size_t i)
{
    if (i >= entries_.size())
        return;
    changeRows(i, 1, 0, [&] { entries_.Remove(i); });
    emit EntriesChanged();
}

std::size_t EntryModel::RemoveMarked()
{
    // The rows from the first marked one to the last go; the unmarked ones
    // among them come back.
    const std::vector<MarkValue>& marks = entries_.Marks();
    const auto first = std::find(marks.begin(), marks.end(), MarkValue(1));
    std::size_t n = 0;
    if (first == marks.end()) {
        entries_.RemoveMarked();
    } else {
        const auto last = std::find(marks.rbegin(), marks.rend(), MarkValue(1)).base();
        const auto at = static_cast<std::size_t>(first - marks.begin());
        const auto span = static_cast<std::size_t>(last - first);
        const auto marked = static_cast<std::size_t>(std::count(first, last, MarkValue(1)));
        changeRows(at, span, span - marked, [&] { n = entries_.RemoveMarked(); });
    }
    emit EntriesChanged();
    return n;
}

void EntryModel::RemoveAll()
{
    changeRows(0, entries_.size(), 0, [&] { entries_.RemoveAll(); });
    emit EntriesChanged();
}

void EntryModel::Restore()
{
    if (!entries_.CanRestore())
        return;
    const seq::EntryList::Span span = entries_.RestoreSpan();
    changeRows(span.at, span.before, span.after, [&] { entries_.Restore(); });
    emit EntriesChanged();
}

// --- The order of the rows ---------------------------------------------------

void EntryModel::reorder(const std::function<std::vector<std::size_t>()>& sort)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    const std::vector<std::size_t> from = sort();
    if (!from.empty() && !before.isEmpty()) {
        // Where each row went, for the indexes the views hold.
        std::vector<std::size_t> to(from.size());
        for (std::size_t i = 0; i < from.size(); ++i)
            to[from[i]] = i;
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& held : before) {
            const auto row = static_cast<std::size_t>(held.row());
            after << (row < to.size() ? index(static_cast<int>(to[row]), held.column()) : held);
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit EntriesChanged();
}

void EntryModel::Sort(seq::EntryList::SortKey key)
{
    reorder([&] { return entries_.Sort(key); });
}

void EntryModel::OriginalOrder()
{
    reorder([&] { return entries_.OriginalOrder(); });
}

// --- Marks -------------------------------------------------------------------

void EntryModel::marksChanged(std::size_t first, std::size_t last)
{
    if (first > last || last >= shown_)
        return;
    emit dataChanged(index(static_cast<int>(first), MarkColumn), index(static_cast<int>(last), MarkColumn));
}

void EntryModel::SetMark(std::size_t i, MarkValue mark)
{
    if (i >= entries_.size())
        return;
    entries_.SetMark(i, mark);
    marksChanged(i, i);
}

void EntryModel::SetMarks(const std::vector<std::size_t>& which, MarkValue mark)
{
    entries_.SetMarks(which, mark);
    if (!which.empty())
        marksChanged(which.front(), std::min(which.back(), entries_.size() - 1));
}

void EntryModel::SetAllMarks(MarkValue mark)
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_.SetMark(i, mark);
    if (!entries_.empty())
        marksChanged(0, entries_.size() - 1);
}

void EntryModel::InvertMarks()
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_.SetMark(i, static_cast<MarkValue>(entries_.Mark(i) == 1 ? 0 : 1));
    if (!entries_.empty())
        marksChanged(0, entries_.size() - 1);
}
