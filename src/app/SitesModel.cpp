/*
 * Serves a Qt table of enzyme cut results, keeping every result in cuts_ and listing only the
 * indexes in shown_, which refilter rebuilds from the filter kind, the cut limit and the name
 * text. SetCuts and SetFilter both wrap refilter in a model reset, so views never see shown_
 * change under rows they already hold. Check marks live in checked_, keyed by enzyme name rather
 * than by row, so they outlast refiltering, and Checked reads them back in cuts_ order. Row maps a
 * view row through shown_ and returns null for any row out of range; data, setData and SetChecked
 * rely on that.
 */
#include "SitesModel.h"

#include <algorithm>

#include "SequenceReadout.h"

namespace sa = seq::analysis;

namespace {

QString Latin(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Joins the cut positions with commas and stops after 50 of them. With 53 cuts the text lists the
// first 50 and ends in ", ... (3 more)". The separator is added before the limit check, so the
// tail follows a comma.
QString Positions(const sa::CutList& cuts)
{
    QString out;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        if (i > 0)
            out += QStringLiteral(", ");
        if (i == 50) {
            out += QStringLiteral("... (%1 more)").arg(cuts.size() - 50);
            break;
        }
        out += GroupedNumber(cuts[i]);
    }
    return out;
}

}  // namespace

int SitesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int SitesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columns;
}

// Check state and right alignment are answered before the role gate, so only the display and
// tooltip roles reach the text switch. The tooltip therefore repeats the cell's text, including
// the capped position list.
QVariant SitesModel::data(const QModelIndex& index, int role) const
{
    const sa::EnzymeCuts* row = Row(index.row());
    if (!row)
        return {};
    if (role == Qt::CheckStateRole && index.column() == EnzymeColumn)
        return checked_.count(row->enzyme->name) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == CutsColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case EnzymeColumn: return Latin(row->enzyme->name);
    case SiteColumn: return Latin(row->enzyme->site);
    case CutsColumn: return static_cast<qulonglong>(row->cuts.size());
    case PositionsColumn: return Positions(row->cuts);
    }
    return {};
}

bool SitesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only check-state edits on the enzyme column of an existing row are accepted; anything else
    // returns false.
    if (role != Qt::CheckStateRole || index.column() != EnzymeColumn || !Row(index.row()))
        return false;
    // Any value other than Qt::Checked unchecks the row, a partial check included.
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags SitesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == EnzymeColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant SitesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case EnzymeColumn: return QStringLiteral("Enzyme");
    case SiteColumn: return QStringLiteral("Site");
    case CutsColumn: return QStringLiteral("Cuts");
    case PositionsColumn: return QStringLiteral("Positions");
    }
    return {};
}

void SitesModel::SetCuts(std::vector<sa::EnzymeCuts> cuts)
{
    beginResetModel();
    cuts_ = std::move(cuts);
    refilter();
    endResetModel();
}

void SitesModel::SetFilter(Filter filter, std::size_t most, const QString& name)
{
    beginResetModel();
    filter_ = filter;
    most_ = most;
    name_ = name.trimmed();
    refilter();
    endResetModel();
}

// Every filter but All first requires a sold enzyme, and Once, Twice and AtMost then add a
// cut-count test. For example, AtMost with most_ at 3 keeps a sold enzyme that cuts twice but
// drops one that cuts four times. The name test runs last and is skipped when the trimmed text is
// empty.
void SitesModel::refilter()
{
    shown_.clear();
    for (std::size_t i = 0; i < cuts_.size(); ++i) {
        const sa::EnzymeCuts& c = cuts_[i];
        const std::size_t n = c.cuts.size();
        bool keep = filter_ == Filter::All || c.enzyme->Sold();
        if (filter_ == Filter::Once)
            keep = keep && n == 1;
        else if (filter_ == Filter::Twice)
            keep = keep && n == 2;
        else if (filter_ == Filter::AtMost)
            keep = keep && n <= most_;
        if (keep && !name_.isEmpty())
            keep = Latin(c.enzyme->name).contains(name_, Qt::CaseInsensitive);
        if (keep)
            shown_.push_back(i);
    }
}

const sa::EnzymeCuts* SitesModel::Row(int row) const
{
    // Null for negative rows or rows past shown_, so callers may pass -1 when no row is chosen.
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size())
        return nullptr;
    return &cuts_[shown_[static_cast<std::size_t>(row)]];
}

std::vector<const sa::EnzymeCuts*> SitesModel::Checked() const
{
    std::vector<const sa::EnzymeCuts*> out;
    // Walks cuts_ rather than shown_, so checked enzymes that the filter hides are still returned.
    for (const sa::EnzymeCuts& c : cuts_)
        if (checked_.count(c.enzyme->name))
            out.push_back(&c);
    return out;
}

void SitesModel::SetChecked(int row, bool checked)
{
    const sa::EnzymeCuts* c = Row(row);
    if (!c)
        return;
    if (checked)
        checked_.insert(c->enzyme->name);
    else
        checked_.erase(c->enzyme->name);
    // Only the enzyme cell's check state is announced, because a mark changes nothing else in the
    // row.
    const QModelIndex cell = index(row, EnzymeColumn);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}
