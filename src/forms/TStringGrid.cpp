#include "forms/TStringGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "forms/Text.h"

namespace forms {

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
    return FromBytes(grid_->CellView(index.column(), index.row() + grid_->fixedRows_));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return FromBytes(grid_->CellView(section, 0));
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
      rowCount_(fixedRows + 1), row_(fixedRows), anchorRow_(fixedRows)
{
    cells_.Resize(static_cast<std::size_t>(rowCount_) * static_cast<std::size_t>(colCount_));
    model_ = new GridModel(this);
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control, as in the window's tab order.
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    syncView(false);
}

QModelIndex TStringGrid::ViewIndex(int col, int row) const
{
    return model_->index(row - fixedRows_, col);
}

bool TStringGrid::validCell(int col, int row) const
{
    return col >= 0 && col < colCount_ && row >= fixedRows_ && row < rowCount_;
}

std::size_t TStringGrid::cellIndex(int col, int row) const
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col);
}

std::string_view TStringGrid::CellView(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return {};
    return cells_.Get(cellIndex(col, row));
}

void TStringGrid::SetCell(int col, int row, std::string_view text)
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return;
    cells_.Set(cellIndex(col, row), text);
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
    cells_.Resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(colCount_));
    rowCount_ = rows;
    if (!updating_)
        model_->RowsChanged(old, rows);
    // A range shrinks to the current cell; a current cell below the new last
    // row moves up to it, which is a move like any other.
    anchorCol_ = col_;
    anchorRow_ = row_;
    const bool moved = row_ >= rows;
    if (moved) {
        row_ = rows - 1;
        anchorRow_ = row_;
    }
    if (!updating_)
        syncView(false);
    if (moved)
        raiseSelectCell(col_, row_);
}

void TStringGrid::BeginUpdate()
{
    ++updating_;
}

void TStringGrid::EndUpdate()
{
    if (updating_ == 0 || --updating_ > 0)
        return;
    model_->Reset();
    syncView(false);
}

TGridRect TStringGrid::Selection() const
{
    return TGridRect{std::min(col_, anchorCol_), std::min(row_, anchorRow_), std::max(col_, anchorCol_),
                     std::max(row_, anchorRow_)};
}

void TStringGrid::SetColWidth(int col, int width)
{
    setColumnWidth(col, width);
}

void TStringGrid::SetDefaultRowHeight(int height)
{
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

void TStringGrid::moveCurrent(int col, int row)
{
    // The handler may have changed the grid; a cell that is gone is not taken.
    if (!validCell(col, row))
        return;
    col_ = anchorCol_ = col;
    row_ = anchorRow_ = row;
    syncView(true);
}

void TStringGrid::syncView(bool scroll)
{
    QItemSelectionModel* sel = selectionModel();
    if (!sel || updating_)
        return;
    const QModelIndex current = ViewIndex(col_, row_);
    const QModelIndex anchor = ViewIndex(anchorCol_, anchorRow_);
    const QModelIndex active = anchor.isValid() ? anchor : current;
    sel->setCurrentIndex(active, QItemSelectionModel::NoUpdate);
    if (current.isValid() && anchor.isValid())
        sel->select(QItemSelection(current, anchor), QItemSelectionModel::ClearAndSelect);
    else
        sel->clearSelection();
    if (scroll && active.isValid())
        scrollTo(active);
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // The press that opens a double click belongs to the double click.
    if (event->button() != Qt::LeftButton || (event->flags() & Qt::MouseEventCreatedDoubleClick)) {
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    event->accept();
    if (!index.isValid())
        return;
    const int col = index.column();
    const int row = index.row() + fixedRows_;
    if (event->modifiers() & Qt::ShiftModifier) {
        anchorCol_ = col;
        anchorRow_ = row;
        dragging_ = true;
        syncView(true);
        return;
    }
    // Every plain click raises select-cell, also on the current cell.
    if (raiseSelectCell(col, row)) {
        moveCurrent(col, row);
        dragging_ = true;
    }
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        dragging_ = false;
        QTableView::mouseMoveEvent(event);  // hover only
        return;
    }
    event->accept();
    if (!dragging_)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    const int col = index.column();
    const int row = index.row() + fixedRows_;
    if (col != anchorCol_ || row != anchorRow_) {
        anchorCol_ = col;
        anchorRow_ = row;
        syncView(true);
    }
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
    event->accept();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    // The first click of the pair already raised select-cell; the second
    // raises only the double click.
    dragging_ = false;
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    CursorAction action;
    switch (event->key()) {
    case Qt::Key_Up: action = MoveUp; break;
    case Qt::Key_Down: action = MoveDown; break;
    case Qt::Key_Left: action = MoveLeft; break;
    case Qt::Key_Right: action = MoveRight; break;
    case Qt::Key_PageUp: action = MovePageUp; break;
    case Qt::Key_PageDown: action = MovePageDown; break;
    case Qt::Key_Home: action = MoveHome; break;
    case Qt::Key_End: action = MoveEnd; break;
    default:
        // Other keys (Enter, Escape, letters) are the window's.
        event->ignore();
        return;
    }
    event->accept();
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // The view's cursor moves from the corner that moves: the anchor when
    // extending the range, else the current cell.
    QItemSelectionModel* sel = selectionModel();
    sel->setCurrentIndex(extend ? ViewIndex(anchorCol_, anchorRow_) : ViewIndex(col_, row_),
                         QItemSelectionModel::NoUpdate);
    const QModelIndex next = moveCursor(action, event->modifiers() & ~Qt::ShiftModifier);
    if (!next.isValid()) {
        syncView(false);
        return;
    }
    const int col = next.column();
    const int row = next.row() + fixedRows_;
    if (extend) {
        anchorCol_ = col;
        anchorRow_ = row;
        syncView(true);
        return;
    }
    if (col == col_ && row == row_) {
        syncView(true);
        return;
    }
    if (raiseSelectCell(col, row))
        moveCurrent(col, row);
    else
        syncView(false);
}

}  // namespace forms
