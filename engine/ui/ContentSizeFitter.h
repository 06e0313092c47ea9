#pragma once
// Sizes its own rectangle to what its content asks for (its layout group's or graphic's minimum or
// preferred size), per axis; a text that grows its box, a list content that grows with its rows.
// A component on a UI object; the layout rebuilder applies it every canvas update.
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public Component {
  public:
    static const RenderList<ContentSizeFitter>& All();

    FitMode GetHorizontalFit() const { return horizontal; }
    void SetHorizontalFit(FitMode value) { horizontal = value; }
    FitMode GetVerticalFit() const { return vertical; }
    void SetVerticalFit(FitMode value) { vertical = value; }

    void Apply();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    FitMode horizontal = FitMode::Unconstrained;
    FitMode vertical = FitMode::Unconstrained;
    RenderSlot slot;
};

}  // namespace engine
