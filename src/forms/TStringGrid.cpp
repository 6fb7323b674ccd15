#include "forms/TStringGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "forms/Text.h"

namespace forms {

namespace detail {

namespace {
constexpr std::size_t kLarge = std::size_t(1) << 20;
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t roundToHugePage(std::size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}
}  // namespace

void* AllocateLarge(std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    if (bytes >= kLarge) {
        // Aligned to a huge page, so the system can back it with huge pages.
        const std::size_t size = roundToHugePage(bytes);
        void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t(kHugePage) - 1);
        if (aligned > start)
            ::munmap(raw, aligned - start);
        if (const std::size_t tail = kHugePage - (aligned - start))
            ::munmap(reinterpret_cast<void*>(aligned + size), tail);
        ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
#endif
    return ::operator new(bytes);
}

void FreeLarge(void* p, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    if (bytes >= kLarge) {
        ::munmap(p, roundToHugePage(bytes));
        return;
    }
#endif
    ::operator delete(p);
}

namespace {
// Block references: block index (19 bits), offset (21 bits), length (16 bits).
std::uint64_t readPayload(const char* bytes)
{
    std::uint64_t v = 0;
    for (int i = 6; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return v;
}

void writePayload(char* bytes, std::uint64_t v)
{
    for (int i = 0; i < 7; ++i) {
        bytes[i] = static_cast<char>(v & 0xFF);
        v >>= 8;
    }
}
}  // namespace

void CellStore::Resize(std::size_t cells)
{
    for (std::size_t i = cells; i < refs_.size(); ++i)
        release(refs_[i]);
    refs_.resize(cells);
    compactIfWasteful();
}

std::string_view CellStore::Get(std::size_t i) const
{
    const Ref& r = refs_[i];
    if (r.tag <= 7)
        return std::string_view(r.bytes, r.tag);
    const std::uint64_t p = readPayload(r.bytes);
    if (r.tag == kBig)
        return big_[p];
    return std::string_view(blocks_[p >> 37].data + ((p >> 16) & 0x1FFFFF), p & 0xFFFF);
}

void CellStore::Set(std::size_t i, std::string_view text)
{
    release(refs_[i]);
    refs_[i] = store(text);
    compactIfWasteful();
}

CellStore::Ref CellStore::store(std::string_view text)
{
    Ref r;
    if (text.size() <= 7) {
        r.tag = static_cast<unsigned char>(text.size());
        if (!text.empty())
            std::memcpy(r.bytes, text.data(), text.size());
    } else if (text.size() <= kMaxArenaText) {
        if (blocks_.empty() || used_ + text.size() > kBlock) {
            if (!spare_.empty()) {
                blocks_.push_back(std::move(spare_.back()));
                spare_.pop_back();
            } else {
                blocks_.emplace_back();
            }
            used_ = 0;
        }
        std::memcpy(blocks_.back().data + used_, text.data(), text.size());
        r.tag = kArena;
        writePayload(r.bytes, (static_cast<std::uint64_t>(blocks_.size() - 1) << 37)
                                  | (static_cast<std::uint64_t>(used_) << 16) | text.size());
        used_ += text.size();
        live_ += text.size();
    } else {
        r.tag = kBig;
        writePayload(r.bytes, big_.size());
        big_.emplace_back(text);
    }
    return r;
}

void CellStore::release(const Ref& ref)
{
    if (ref.tag == kArena) {
        const std::size_t size = readPayload(ref.bytes) & 0xFFFF;
        live_ -= size;
        dead_ += size;
    } else if (ref.tag == kBig) {
        std::string().swap(big_[readPayload(ref.bytes)]);
        ++bigDead_;
    }
}

void CellStore::compactIfWasteful()
{
    if (dead_ <= live_ + kBlock && bigDead_ <= big_.size() / 2 + 16)
        return;
    // Copy the texts still there into fresh blocks (spare ones first), then
    // keep the old blocks as spares for the next fill.
    std::vector<Block> old;
    old.swap(blocks_);
    std::vector<std::string> oldBig;
    oldBig.swap(big_);
    used_ = 0;
    live_ = 0;
    dead_ = 0;
    bigDead_ = 0;
    for (Ref& r : refs_) {
        if (r.tag == kArena) {
            const std::uint64_t p = readPayload(r.bytes);
            r = store(std::string_view(old[p >> 37].data + ((p >> 16) & 0x1FFFFF), p & 0xFFFF));
        } else if (r.tag == kBig) {
            writePayload(r.bytes, big_.size());
            big_.push_back(std::move(oldBig[readPayload(r.bytes)]));
        }
    }
    for (auto& b : old)
        spare_.push_back(std::move(b));
}

}  // namespace detail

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

void TStringGrid::SetCurrent(int col, int row)
{
    if (!validCell(col, row))
        return;
    if (raiseSelectCell(col, row))
        moveCurrent(col, row);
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
