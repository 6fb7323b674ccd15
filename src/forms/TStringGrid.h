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

namespace forms {

namespace detail {
// Large buffers (1 MB and more) come straight from the system, aligned for
// huge pages: a rebuild writes every byte of them, and one fault per 2 MB is
// many times cheaper than one for each 4 KB page.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* p, std::size_t bytes);

template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { FreeLarge(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const LargeAllocator<U>&) const { return false; }
};

// The grid's cell texts in as little memory as a million rows allow: eight
// bytes per cell, holding texts of up to seven bytes themselves (marks,
// kinds, empty cells) and pointing into shared 2 MB blocks for longer ones,
// so a rebuild allocates nothing per cell and reuses the blocks of the last.
class CellStore {
public:
    std::size_t Size() const { return refs_.size(); }
    // Cells beyond `cells` are dropped; new cells are empty.
    void Resize(std::size_t cells);
    // Valid until the store changes.
    std::string_view Get(std::size_t i) const;
    void Set(std::size_t i, std::string_view text);

private:
    struct Ref {
        unsigned char tag = 0;  // 0..7: the text's length, held in bytes; or kArena, kBig
        char bytes[7] = {};
    };
    static constexpr unsigned char kArena = 0xFE;
    static constexpr unsigned char kBig = 0xFF;
    static constexpr std::size_t kBlock = std::size_t(2) << 20;  // offsets take 21 bits
    static constexpr std::size_t kMaxArenaText = 0xFFFF;

    Ref store(std::string_view text);
    void release(const Ref& ref);
    void compactIfWasteful();

    struct Block {
        char* data = nullptr;
        Block() : data(static_cast<char*>(AllocateLarge(kBlock))) {}
        Block(Block&& o) noexcept : data(o.data) { o.data = nullptr; }
        Block& operator=(Block&& o) noexcept { std::swap(data, o.data); return *this; }
        ~Block() { if (data) FreeLarge(data, kBlock); }
    };

    std::vector<Ref, LargeAllocator<Ref>> refs_;
    std::vector<Block> blocks_;
    std::vector<Block> spare_;  // blocks of an earlier fill, kept for the next
    std::size_t used_ = 0;                          // bytes taken in the last block
    std::size_t live_ = 0;                          // block bytes of cells still there
    std::size_t dead_ = 0;                          // block bytes of cells overwritten or dropped
    std::vector<std::string> big_;                  // texts longer than kMaxArenaText
    std::size_t bigDead_ = 0;
};
}  // namespace detail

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
    // Moves the current cell as a keyboard move would (raising select-cell).
    void SetCurrent(int col, int row);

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
    detail::CellStore cells_;  // row-major, rowCount_ x colCount_
    int updating_ = 0;
};

}  // namespace forms
