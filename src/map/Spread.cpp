/*
 * Places boxes in order without overlap. Each box's want is shifted back by the room the boxes
 * before it take, pooled into blocks whose means never fall, then shifted forward again. RoomTaken
 * sums the sizes plus the gaps between them.
 */
#include "Spread.h"

#include <algorithm>
#include <cstddef>

namespace seqmap {

double RoomTaken(const std::vector<double>& size, double gap)
{
    double room = 0;
    for (double s : size)
        room += s;
    // No boxes take no room; size() - 1 would wrap on an empty vector.
    return size.empty() ? 0 : room + gap * static_cast<double>(size.size() - 1);
}

std::vector<double> SpreadInOrder(const std::vector<double>& want, const std::vector<double>& size, double gap, double lo,
                                  double hi)
{
    const std::size_t n = want.size();
    std::vector<double> offset(n, 0);
    for (std::size_t i = 1; i < n; ++i)
        offset[i] = offset[i - 1] + size[i - 1] + gap;
    // Pool adjacent violators over want - offset: blocks of equal value.
    struct Block {
        double sum;
        double count;
        std::size_t end;  // one past its last index
    };
    std::vector<Block> blocks;
    blocks.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        blocks.push_back({want[i] - offset[i], 1, i + 1});
        while (blocks.size() > 1) {
            const Block& b = blocks.back();
            const Block& a = blocks[blocks.size() - 2];
            // Blocks merge while the earlier mean exceeds the later one, so block means rise from
            // left to right.
            if (a.sum / a.count <= b.sum / b.count)
                break;
            const Block merged{a.sum + b.sum, a.count + b.count, b.end};
            blocks.pop_back();
            blocks.back() = merged;
        }
    }
    // The highest start the first box may take so the last box ends by hi. Take wants 0, 0, sizes
    // 10, 10, gap 0, lo 0 and hi 100: the shifted wants 0 and -10 merge into one block of mean -5,
    // which clamps to 0, giving starts 0 and 10.
    const double top = n == 0 ? lo : hi - offset[n - 1] - size[n - 1];
    std::vector<double> p(n);
    std::size_t i = 0;
    for (const Block& b : blocks) {
        const double value = std::clamp(b.sum / b.count, lo, std::max(lo, top));
        for (; i < b.end; ++i)
            p[i] = value + offset[i];
    }
    return p;
}

}  // namespace seqmap
