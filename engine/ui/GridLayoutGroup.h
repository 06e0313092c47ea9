#pragma once
// Lays its children out in cells of one size, row by row from the top-left, with as many columns as fit
// (or a fixed number of columns or rows). A component on a UI object.
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public LayoutGroup {
  public:
    Vector2 GetCellSize() const { return cellSize; }
    void SetCellSize(Vector2 value) { cellSize = value; }
    Vector2 GetSpacing() const { return spacing; }
    void SetSpacing(Vector2 value) { spacing = value; }
    GridConstraint GetConstraint() const { return constraint; }
    void SetConstraint(GridConstraint value) { constraint = value; }
    int GetConstraintCount() const { return constraintCount; }
    void SetConstraintCount(int value) { constraintCount = value < 1 ? 1 : value; }

    void CalculateLayoutInput() override;
    void SetLayout() override;

  private:
    int Columns() const;

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
};

}  // namespace engine
