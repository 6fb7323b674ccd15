#include "EntryModel.h"

#include "forms/TStringGrid.h"
#include "forms/Text.h"

namespace {

enum Column { MarkColumn = 0, NameColumn = 1, KindColumn = 2, ColumnCount = 3 };

}  // namespace

EntryModel::EntryModel(const seq::EntryList& entries, QObject* parent) : QAbstractTableModel(parent), entries_(entries)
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

QVariant EntryModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole)
        return toolTip(index);
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != forms::BytesRole))
        return {};
    const auto i = static_cast<std::size_t>(index.row());
    std::string_view text;
    if (i < shown_ && i < entries_.size()) {
        switch (index.column()) {
        case MarkColumn:
            text = entries_.Mark(i) == 1 ? "*" : "";
            break;
        case NameColumn:
            text = entries_.View(i).Name;
            break;
        case KindColumn:
            text = seq::KindName(entries_.View(i).Type);
            break;
        }
    }
    if (role == forms::BytesRole)
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    return forms::FromBytes(text);
}

QVariant EntryModel::toolTip(const QModelIndex& index) const
{
    const auto i = static_cast<std::size_t>(index.row());
    if (!index.isValid() || i >= shown_ || i >= entries_.size())
        return {};
    const seq::EntryView entry = entries_.View(i);
    const std::size_t letters = entry.Sequence.size();
    QString tip = letters == 1 ? QStringLiteral("1 letter") : QStringLiteral("%1 letters").arg(letters);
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

void EntryModel::ShowEntries(std::size_t n)
{
    beginResetModel();
    shown_ = n;
    endResetModel();
}

void EntryModel::MarkChanged(std::size_t i)
{
    if (i >= shown_)
        return;
    const QModelIndex cell = index(static_cast<int>(i), MarkColumn);
    emit dataChanged(cell, cell);
}

void EntryModel::MarksChanged()
{
    if (shown_ == 0)
        return;
    emit dataChanged(index(0, MarkColumn), index(static_cast<int>(shown_) - 1, MarkColumn));
}
