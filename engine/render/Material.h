#pragma once
// How a surface looks: colour, texture, emission, blending and its place in the draw order (render queue).
// Shared between renderers through std::shared_ptr; MeshRenderer::GetMaterial makes a renderer its own copy.
// Objects whose materials differ only in colour or emission still draw in one instanced batch.
#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode {
    Opaque,      // depth-written, no blending
    AlphaBlend,  // sorted back to front, blended by alpha
    Additive,    // sorted back to front, added (glows, sparks)
};

enum class ShadingModel {
    Lit,    // key light, hemispheric ambient, shadows
    Unlit,  // colour times texture only
};

class Material {
  public:
    // Render queues as the game data writes them; lower queues draw first.
    static constexpr int QueueGeometry = 2000;
    static constexpr int QueueAlphaTest = 2450;
    static constexpr int QueueTransparent = 3000;

    Material() = default;
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    static std::shared_ptr<Material> Create(Color color = Color::White(),
                                            ShadingModel shading = ShadingModel::Lit);

    // --- colour and texture (colours are sRGB, as authored)
    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    const std::shared_ptr<Texture>& GetMainTexture() const { return mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> t) { mainTexture = std::move(t); }

    // --- emission: added light of emissionColor, only while the "_EMISSION" keyword is on
    Color GetEmissionColor() const { return emissionColor; }
    void SetEmissionColor(const Color& c) { emissionColor = c; }
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    bool IsEmissionEnabled() const { return emissionOn; }

    // Named properties as game data refers to them: "_Color", "_EmissionColor", "_MainTex".
    bool HasProperty(std::string_view name) const;
    // Sets "_Color" or "_EmissionColor"; any other name logs and changes nothing.
    void SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;

    // --- order and blending
    int GetRenderQueue() const { return renderQueue; }
    void SetRenderQueue(int queue) { renderQueue = queue; }
    BlendMode GetBlendMode() const { return blend; }
    void SetBlendMode(BlendMode mode) { blend = mode; }
    bool IsTransparent() const { return blend != BlendMode::Opaque; }
    ShadingModel GetShading() const { return shading; }
    void SetShading(ShadingModel s) { shading = s; }
    bool IsDoubleSided() const { return doubleSided; }
    void SetDoubleSided(bool value) { doubleSided = value; }

  private:
    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture;
    Color emissionColor = Color::Black();
    bool emissionOn = false;
    int renderQueue = QueueGeometry;
    BlendMode blend = BlendMode::Opaque;
    ShadingModel shading = ShadingModel::Lit;
    bool doubleSided = false;
};

}  // namespace engine
