// A grid of text cells with the form library's row and selection rules.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/CellStore.h"

namespace forms {

struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class TStringGrid;

// The model over the grid's cells: row 0 (the fixed row) is the view's
// header, grid row r (r >= 1) is model row r - 1. Cells hold bytes and are
// shown through FromBytes when painted, so a rebuild copies no text twice.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(TStringGrid* grid);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Reset();
    void RowsChanged(int oldCount, int newCount);
    void CellChanged(int col, int row);

private:
    TStringGrid* grid_;
};

// Selection follows the form library's grid rather than Qt's views: the
// current cell (Col, Row) moves only by a plain click or a keyboard move,
// each of which raises OnSelectCell first, also for the cell that is already
// current; Shift-click, Shift-arrows and a drag move the other corner of the
// range (the anchor) and raise nothing. The fixed row is the view's header
// and can never be selected.
class TStringGrid : public QTableView {
    Q_OBJECT
public:
    TStringGrid(QWidget* parent, int colCount, int fixedRows = 1);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    // Changing the row count moves a current cell that lies below the new
    // last row up to it (keeping its column), shrinks a range selection to
    // the current cell and raises the select-cell event for the moved cell.
    void SetRowCount(int rows);

    // A cell's text (bytes); empty outside the grid.
    std::string Cell(int col, int row) const { return std::string(CellView(col, row)); }
    // The same without a copy, valid until the grid changes.
    std::string_view CellView(int col, int row) const;
    void SetCell(int col, int row, std::string_view text);

    // The current cell.
    int Col() const { return col_; }
    int Row() const { return row_; }

    // The selected rectangle: the current cell and the anchor as its corners.
    TGridRect Selection() const;

    void SetColWidth(int col, int width);
    void SetDefaultRowHeight(int height);

    // While updating, row count changes and cell writes are only stored; the
    // view is told once at the end. Cursor moves still happen as they would.
    void BeginUpdate();
    void EndUpdate();

    // The select-cell event: (col, row, canSelect).
    std::function<void(int, int, bool&)> OnSelectCell;
    std::function<void()> OnDblClick;

    // The view's index of a grid cell (invalid for the fixed row).
    QModelIndex ViewIndex(int col, int row) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class GridModel;
    bool raiseSelectCell(int col, int row);
    bool validCell(int col, int row) const;
    // Moves the current cell (and the anchor with it) after select-cell allowed it.
    void moveCurrent(int col, int row);
    // Shows the current cell and the range in the view; the view's own
    // current index is the corner that moved last, so it stays in sight.
    void syncView(bool scroll);

    GridModel* model_;
    int colCount_;
    int fixedRows_;
    int rowCount_;
    int col_ = 0;
    int row_ = 1;
    int anchorCol_ = 0;
    int anchorRow_ = 1;
    bool dragging_ = false;
    std::size_t cellIndex(int col, int row) const;
    CellStore cells_;  // row-major, rowCount_ x colCount_
    int updating_ = 0;
};

}  // namespace forms
