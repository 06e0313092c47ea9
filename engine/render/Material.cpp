/*
 * Maps the string names used by game data onto a material's plain fields. Emission has two
 * independent parts, a keyword switch and a stored colour, and the named access to that colour
 * also depends on the shading model.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<Material> Material::Create(Color color, ShadingModel shading) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->shading = shading;
    return m;
}

void Material::EnableKeyword(std::string_view keyword) {
    if (keyword == "_EMISSION") emissionOn = true;
}

// Leaves emissionColor as it was, so enabling the keyword again brings the same glow back.
void Material::DisableKeyword(std::string_view keyword) {
    if (keyword == "_EMISSION") emissionOn = false;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return keyword == "_EMISSION" && emissionOn;
}

bool Material::HasProperty(std::string_view name) const {
    if (name == "_Color" || name == "_MainTex") return true;
    // Unlit surfaces take no light, so they have nothing to emit on top of.
    return name == "_EmissionColor" && shading == ShadingModel::Lit;
}

// On an Unlit material "_EmissionColor" ends in the log branch too.
void Material::SetColor(std::string_view name, const Color& c) {
    if (name == "_Color")
        color = c;
    else if (name == "_EmissionColor" && shading == ShadingModel::Lit)
        emissionColor = c;
    else
        Log::Format("Material: no colour property '{}'; nothing set", name);
}

// Any name but "_EmissionColor" reads the base colour, without a log line.
Color Material::GetColor(std::string_view name) const {
    if (name == "_EmissionColor") return emissionColor;
    return color;
}

}  // namespace engine
