#pragma once
// Fades and locks a whole subtree of UI: its alpha multiplies every graphic below it, and interactable or
// blocksRaycasts turned off reach every element below, nested groups included unless a group ignores its
// parents. A component on any UI object.
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup final : public Component {
  public:
    float GetAlpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value < 0 ? 0 : (value > 1 ? 1 : value); }
    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool GetBlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    bool GetIgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

  private:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
