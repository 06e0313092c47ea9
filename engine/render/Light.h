#pragma once
// The directional key light: shines along its Transform's +z, warm by default, and may cast soft shadows
// through a shadow map. Only the first enabled light is used; a component of a GameObject.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
  public:
    // The light the renderer uses: the first enabled one; null when there is none.
    static Light* Main();

    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float GetIntensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }
    LightShadows GetShadows() const { return shadows; }
    void SetShadows(LightShadows s) { shadows = s; }
    // 0: shadows invisible, 1: shadowed parts get ambient light only.
    float GetShadowStrength() const { return shadowStrength; }
    void SetShadowStrength(float value) { shadowStrength = value; }
    // World units the shadow test is pushed towards the light, against acne.
    float GetShadowBias() const { return shadowBias; }
    void SetShadowBias(float value) { shadowBias = value; }

    Vector3 GetDirection() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Color color{1.0f, 0.94f, 0.84f, 1};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.75f;
    float shadowBias = 0.04f;
    RenderSlot slot;
};

}  // namespace engine
