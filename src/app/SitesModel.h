// The rows of the sequence tools' "Sites" part: the enzymes that cut, with
// their site, the number of cuts and the cuts, filtered; each row can be
// checked for a digest.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <set>
#include <string_view>
#include <vector>

#include "seq/analysis/SiteSearch.h"

class SitesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { EnzymeColumn, SiteColumn, CutsColumn, PositionsColumn, Columns };
    // The filters of the part, in the order its list offers them.
    enum class Filter { Sold, All, Once, Twice, AtMost };

    explicit SitesModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Every enzyme that cuts (sites kept); the rows shown are those the filter lets through.
    void SetCuts(std::vector<seq::analysis::EnzymeCuts> cuts);
    // "Sold" shows the sold enzymes, "All" every one, "Once" and "Twice" (and
    // "At most N") the sold ones that cut that often; the name filter keeps
    // the enzymes whose name holds it (case aside).
    void SetFilter(Filter filter, std::size_t most, const QString& name);

    const seq::analysis::EnzymeCuts* Row(int row) const;
    // The checked enzymes, in the table's order, shown or not.
    std::vector<const seq::analysis::EnzymeCuts*> Checked() const;
    void SetChecked(int row, bool checked);

private:
    void refilter();

    std::vector<seq::analysis::EnzymeCuts> cuts_;
    std::vector<std::size_t> shown_;  // indexes into cuts_
    std::set<std::string_view> checked_;  // by name, kept while the letters change
    Filter filter_ = Filter::Sold;
    std::size_t most_ = 3;
    QString name_;
};
