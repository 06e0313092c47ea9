/*
 * Works out a column count and uses it both to report the grid's size and to place the cells.
 * Columns reads the gathered list, so GatherChildren must run before it in either step. A flexible
 * count depends on the rectangle's present width, and so does the height reported from it.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

int GridLayoutGroup::Columns() const {
    const int n = static_cast<int>(children.size());
    if (constraint == GridConstraint::FixedColumnCount) return constraintCount;
    // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    if (constraint == GridConstraint::FixedRowCount)
        return std::max(1, (n + constraintCount - 1) / constraintCount);
    const float width = GetRect().GetSize().x - padding.Horizontal();
    // A row has one gap fewer than columns, so one spacing is added before dividing: width 320,
    // cells 100 and spacing 10 give 330.001 / 110, floored to 3. The 0.001 keeps rounding error
    // from losing a column that fits exactly.
    const int fit = static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    return std::max(1, fit);
}

void GridLayoutGroup::CalculateLayoutInput() {
    GatherChildren();
    const int n = static_cast<int>(children.size());
    const int columns = std::max(1, std::min(Columns(), std::max(n, 1)));
    const int rows = n == 0 ? 0 : (n + columns - 1) / columns;
    const float w = padding.Horizontal() + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
    const float h = padding.Vertical() + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    // A flexible grid can shrink to a single column; a fixed one needs its full width.
    const float minW = constraint == GridConstraint::Flexible ? padding.Horizontal() + cellSize.x : w;
    SetTotals(0, minW, w, 0);
    SetTotals(1, h, h, 0);
}

void GridLayoutGroup::SetLayout() {
    GatherChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const int columns = std::max(1, std::min(Columns(), n));
    const int rows = (n + columns - 1) / columns;
    const float usedW = columns * cellSize.x + (columns - 1) * spacing.x;
    const float usedH = rows * cellSize.y + (rows - 1) * spacing.y;
    const float startX = GetStartOffset(0, usedW);
    const float startY = GetStartOffset(1, usedH);
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0, startX + col * (cellSize.x + spacing.x),
                          cellSize.x);
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1, startY + row * (cellSize.y + spacing.y),
                          cellSize.y);
    }
}

}  // namespace engine
