// A grid of text cells with the form library's row and selection rules.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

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

    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);

    // The current cell.
    int Col() const { return col_; }
    int Row() const { return row_; }
    // Moves the current cell as a keyboard move would (raising select-cell).
    void SetCurrent(int col, int row);

    // The selected rectangle of cells; without a range, the current cell.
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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class GridModel;
    bool raiseSelectCell(int col, int row);
    void syncViewCurrent();

    GridModel* model_;
    int colCount_;
    int fixedRows_;
    int rowCount_;
    int col_ = 0;
    int row_ = 1;
    std::vector<std::string> cells_;  // row-major, rowCount_ x colCount_
    int updating_ = 0;
    int rowsBeforeUpdate_ = 0;
    bool syncing_ = false;
};

}  // namespace forms
