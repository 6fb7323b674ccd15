#include "forms/TStringGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "forms/Text.h"

namespace forms {

namespace {
const std::string kEmpty;
}

GridModel::GridModel(TStringGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_->rowCount_ - grid_->fixedRows_;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_->colCount_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return FromBytes(grid_->Cell(index.column(), index.row() + grid_->fixedRows_));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return FromBytes(grid_->Cell(section, 0));
}

void GridModel::Reset()
{
    beginResetModel();
    endResetModel();
}

void GridModel::RowsChanged(int oldCount, int newCount)
{
    const int fixed = grid_->fixedRows_;
    if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), oldCount - fixed, newCount - fixed - 1);
        endInsertRows();
    } else if (newCount < oldCount) {
        beginRemoveRows(QModelIndex(), newCount - fixed, oldCount - fixed - 1);
        endRemoveRows();
    }
}

void GridModel::CellChanged(int col, int row)
{
    if (row < grid_->fixedRows_) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(row - grid_->fixedRows_, col);
        emit dataChanged(i, i);
    }
}

TStringGrid::TStringGrid(QWidget* parent, int colCount, int fixedRows)
    : QTableView(parent), model_(nullptr), colCount_(colCount), fixedRows_(fixedRows),
      rowCount_(fixedRows + 1)
{
    cells_.resize(static_cast<std::size_t>(rowCount_ * colCount_));
    model_ = new GridModel(this);
    setModel(model_);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    syncViewCurrent();
}

const std::string& TStringGrid::Cell(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return kEmpty;
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col)];
}

void TStringGrid::SetCell(int col, int row, std::string text)
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return;
    cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col)] =
        std::move(text);
    if (!updating_)
        model_->CellChanged(col, row);
}

void TStringGrid::SetRowCount(int rows)
{
    if (rows < fixedRows_ + 1)
        rows = fixedRows_ + 1;
    if (rows == rowCount_)
        return;
    const int old = rowCount_;
    cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(colCount_));
    rowCount_ = rows;
    if (!updating_)
        model_->RowsChanged(old, rows);
    if (row_ >= rows) {
        // The current cell moves up to the new last row, and a range shrinks to it.
        row_ = rows - 1;
        if (!updating_)
            syncViewCurrent();
        raiseSelectCell(col_, row_);
    } else if (!updating_) {
        syncViewCurrent();
    }
}

void TStringGrid::BeginUpdate()
{
    if (updating_++ == 0)
        rowsBeforeUpdate_ = rowCount_;
}

void TStringGrid::EndUpdate()
{
    if (updating_ == 0 || --updating_ > 0)
        return;
    model_->Reset();
    syncViewCurrent();
}

void TStringGrid::SetCurrent(int col, int row)
{
    if (col < 0 || col >= colCount_ || row < fixedRows_ || row >= rowCount_)
        return;
    if (!raiseSelectCell(col, row))
        return;
    col_ = col;
    row_ = row;
    syncViewCurrent();
}

TGridRect TStringGrid::Selection() const
{
    TGridRect r{col_, row_, col_, row_};
    const QItemSelection sel = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (!sel.isEmpty()) {
        const QItemSelectionRange& range = sel.first();
        r.Left = range.left();
        r.Right = range.right();
        r.Top = range.top() + fixedRows_;
        r.Bottom = range.bottom() + fixedRows_;
        for (const QItemSelectionRange& more : sel) {
            r.Left = std::min(r.Left, more.left());
            r.Right = std::max(r.Right, more.right());
            r.Top = std::min(r.Top, more.top() + fixedRows_);
            r.Bottom = std::max(r.Bottom, more.bottom() + fixedRows_);
        }
    }
    return r;
}

void TStringGrid::SetColWidth(int col, int width)
{
    setColumnWidth(col, width);
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

bool TStringGrid::raiseSelectCell(int col, int row)
{
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(col, row, canSelect);
    return canSelect;
}

void TStringGrid::syncViewCurrent()
{
    if (!selectionModel())
        return;
    syncing_ = true;
    const QModelIndex index = model_->index(row_ - fixedRows_, col_);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool plain = event->button() == Qt::LeftButton
                       && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    if (plain && index.isValid()) {
        // Every plain click raises select-cell, also on the current cell.
        const int col = index.column();
        const int row = index.row() + fixedRows_;
        if (!raiseSelectCell(col, row))
            return;
        col_ = col;
        row_ = row;
        QTableView::mousePressEvent(event);
        return;
    }
    QTableView::mousePressEvent(event);
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        col_ = current.column();
        row_ = current.row() + fixedRows_;
    }
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair already raised select-cell.
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    const QModelIndex after = currentIndex();
    if (after.isValid() && after != before) {
        const int col = after.column();
        const int row = after.row() + fixedRows_;
        if (event->modifiers() & Qt::ShiftModifier) {
            // Extending a range moves no current cell of ours.
            return;
        }
        if (raiseSelectCell(col, row)) {
            col_ = col;
            row_ = row;
        } else {
            syncViewCurrent();
        }
    }
}

}  // namespace forms
