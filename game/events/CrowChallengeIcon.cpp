/*
 * Turns the session's crown colour into one of four sprites and applies it when the icon starts. A
 * UI image takes precedence over the world sprite, and Start looks for one on its own object when
 * none was assigned. An empty colour is written back to Configs, not just replaced locally, so
 * later readers of ActiveCrown get the same default.
 */
#include "game/events/CrowChallengeIcon.h"

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/Configs.h"
#include "game/foundation/UiSprites.h"

namespace {

const UiSprite* CrownSprite(const std::string& colour) {
    static const std::pair<const char*, const UiSprite*> crowns[] = {
        {"crown_blue", &UiSprites::CrownBlue},
        {"crown_green", &UiSprites::CrownGreen},
        {"crown_purple", &UiSprites::CrownPurple},
        {"crown_red", &UiSprites::CrownRed}};
    for (const auto& [name, sprite] : crowns)
        if (colour == name) return sprite;
    // The match is exact, so "Crown_Blue" ends here too and the icon keeps its picture.
    return nullptr;
}

}  // namespace

void CrowChallengeIcon::Start() {
    if (!crownIcon) crownIcon = GetGameObject().GetComponent<engine::UiImage>();
    GetAciveCrown();
}

void CrowChallengeIcon::RemapReferences(const engine::CloneMap& map) {
    map.Remap(crownIcon);
    map.Remap(sprIconCrown);
}

void CrowChallengeIcon::GetAciveCrown() {
    if (Configs::ActiveCrown.Get().empty()) Configs::ActiveCrown = std::string("crown_blue");
    const UiSprite* sprite = CrownSprite(Configs::ActiveCrown);
    if (!sprite) return;
    if (engine::UiImage* image = crownIcon.Get())
        UiSprites::Apply(*image, *sprite);
    else if (engine::SpriteRenderer* world = sprIconCrown.Get())
        world->SetSprite(UiSprites::Get(*sprite));
}
