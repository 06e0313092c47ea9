/*
 * Turns authored layouts into scene trees and registers each as a prefab factory under its
 * chapter's address. Build starts from a root with its ChapterController and hangs the slabs,
 * spots, heroine, background and tool below it, wiring their components together on the way. Spot
 * names matter, since ChapterController matches quests to story objects by them. Depth is local z,
 * and smaller is nearer: sky 6, ground 5, spots 0, heroine -0.1, background -0.3, tool -0.4.
 */
#include "game/chapter/ChapterSceneBuilder.h"

#include <exception>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/JsonAsset.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/WorldText.h"
#include "game/chapter/BackGroundController.h"
#include "game/chapter/ChapterController.h"
#include "game/chapter/CharacterController.h"
#include "game/chapter/FadeStoryObject.h"
#include "game/chapter/NormalStoryObject.h"
#include "game/chapter/StoryController.h"
#include "game/chapter/StoryObjectPicture.h"
#include "game/chapter/TalkingController.h"
#include "game/chapter/ToolController.h"
#include "game/foundation/UiSprites.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The locked look: the item's own outline, dark and half see-through, so the player can guess what comes.
const Color kSilhouette{0.1f, 0.1f, 0.2f, 0.7f};
// At that spacing, neighbouring frames keep a gap of 0.05.
constexpr float kFrameWidth = 1.25f;  // world units; the spots are 1.3 apart
// Centred in the frame, this leaves a margin of (1.25 - 1.0) / 2 = 0.125 at each side.
constexpr float kPictureWidth = 1.0f;
constexpr float kBubbleWidth = 3.0f;  // at its shown scale of one half: 1.5 x 0.56 units on screen
constexpr float kBubbleHeight = 1.12f;

// Placed while still detached, so the object joins its parent at its final position. Ownership
// passes to the scene manager and the reference returned does not own it. A current SceneManager
// is required: it is used without a test.
GameObject& Child(const char* name, engine::Transform& parent, Vector3 local = {}) {
    std::unique_ptr<GameObject> g = GameObject::NewDetached(name);
    g->GetTransform().SetLocalPosition(local);
    return engine::SceneManager::Current()->Attach(std::move(g), &parent);
}

void Slab(const char* name, engine::Transform& parent, Vector3 pos, Vector3 scale,
          const std::array<float, 3>& c) {
    GameObject& g = Child(name, parent, pos);
    g.GetTransform().SetLocalScale(scale);
    auto& r = g.AddComponent<engine::MeshRenderer>();
    r.SetMesh(engine::Primitives::Shared(engine::PrimitiveType::Box));
    // The box mesh is shared, but each slab has its own material, because the colour belongs to
    // the material. Unlit shading keeps the authored colour free of the scene's lights.
    r.SetSharedMaterial(engine::Material::Create(Color{c[0], c[1], c[2]}, engine::ShadingModel::Unlit));
    r.SetCastShadows(false);
}

// The sorting orders used in this scene are: frame 0, silhouette 1, the earned picture 2 in a Fade
// spot and 1 in a Normal one, bubble 3 and its text 4. A new sprite has to fit into that ranking.
engine::SpriteRenderer& Picture(const char* name, engine::Transform& parent, Color color, int order) {
    auto& r = Child(name, parent).AddComponent<engine::SpriteRenderer>();
    r.SetColor(color);
    r.SetSortingOrder(order);
    return r;
}

engine::ParticleSystem& UnlockBurst(engine::Transform& parent) {
    auto& vfx = Child("vfxUnlock", parent, {0, 0, -0.1f}).AddComponent<engine::ParticleSystem>();
    // Off at the start, or every spot would burst as the scene opens.
    vfx.playOnAwake = false;
    vfx.startColor = Color{1.0f, 0.86f, 0.35f};
    vfx.startSpeed = {1.5f, 3.0f};
    vfx.startSize = {0.12f, 0.26f};
    vfx.bursts = {{0, 28}};
    return vfx;
}

// A worn item has no frame of its own: it flies onto the heroine, whose look changes.
void DressSpot(const StorySpotLayout& spot, engine::Transform& root) {
    GameObject& g = Child(spot.name.c_str(), root, {spot.x, spot.y, 0});
    // No sprite renderer is set, as there is no picture to fade here. The object serves for its
    // name, type, burst and focus, and ChapterController::Start passes over its earned look
    // because the type is not ObjectItem.
    auto& object = g.AddComponent<FadeStoryObject>();
    object.objectType = ObjectType::DressItem;
    object.vfxUlockItem = &UnlockBurst(g.GetTransform());
    object.cameraSize = spot.cameraSize;
    object.focusPos = {spot.x, spot.y, -10};
}

// Her bubble sits over her head; it stays shrunk to nothing until it pops.
TalkingController& Bubble(const HeroineLayout& heroine, engine::Transform& parent) {
    GameObject& g = Child("TalkBubble", parent, {0, 0, -0.2f});
    g.GetTransform().SetLocalScale({0, 0, 1});
    auto& bubble = g.AddComponent<TalkingController>();
    for (const BubbleSpot& spot : heroine.levelPos) bubble.levelPos.push_back({spot.level, {spot.x, spot.y}});
    auto& back = Picture("bg", g.GetTransform(), Color::White(), 3);
    if (auto sprite = UiSprites::Get(UiSprites::PanelInner)) {
        back.SetSprite(sprite);
        // The factor brings the sprite to the bubble's width, and the height factor is that times
        // 1.12 / 3. A sprite 2 units square gets 1.5 and 0.56, which makes it 3 by 1.12.
        const float s = kBubbleWidth / sprite->GetSize().x;
        back.GetTransform().SetLocalScale({s, s * kBubbleHeight / kBubbleWidth, 1});
    }
    auto& text = Child("txtLevel", g.GetTransform(), {0, 0, -0.05f}).AddComponent<engine::WorldText>();
    text.SetFontSize(0.4f);
    // Smaller than the bubble, 2.7 by 1.0, so that wrapped text keeps clear of its edge.
    text.SetSize({kBubbleWidth - 0.3f, kBubbleHeight - 0.12f});
    text.SetWordWrapping(true);
    text.SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    text.SetColor(Color{0.36f, 0.16f, 0.05f});
    text.SetSortingOrder(4);
    bubble.txtLevel = text;
    return bubble;
}

CharacterController& Heroine(const HeroineLayout& heroine, engine::Transform& root) {
    GameObject& g = Child("Heroine", root, {heroine.x, heroine.y, -0.1f});
    auto& skeleton = g.AddComponent<engine::SkeletonAnimation>();
    skeleton.SetScale(heroine.scale);
    auto& skin = g.AddComponent<CharacterSkinController>();
    // Only the address is stored here; no skeleton is loaded while the scene is being built.
    skin.skeletonAddress = heroine.skeleton;
    skin.characterSkeleton = skeleton;
    skin.characterSkins = heroine.characterSkins;
    skin.characterAnims = heroine.characterAnims;
    auto& character = g.AddComponent<CharacterController>();
    character.characterSkinController = skin;
    // The result is not kept, because ChapterController reaches the bubble through
    // TalkingController::instance.
    Bubble(heroine, g.GetTransform());
    return character;
}

// Over the whole scene, in front of the story objects. Where the door knocks, each knock startles the
// heroine.
void Background(const BackgroundLayout& layout, engine::Transform& root, CharacterController* heroine) {
    GameObject& g = Child("Background", root, {layout.x, layout.y, -0.3f});
    auto& skeleton = g.AddComponent<engine::SkeletonAnimation>();
    skeleton.SetScale(layout.scale);
    auto& background = g.AddComponent<BackGroundController>();
    background.characterSkeleton = skeleton;
    background.skeletonAddress = layout.skeleton;
    background.knockTheDoor = layout.knockTheDoor;
    // Without a heroine there is nobody to startle, but the background is complete by now and its
    // door can still knock.
    if (!heroine) return;
    (void)background.onKnockTheDoor.Add([skin = heroine->characterSkinController] {
        // The handler keeps the skin controller, not the heroine pointer, and tests it at each
        // knock.
        if (skin) skin->SetSockAnim();
    });
}

// In front of the background: each tool works on its story object's card.
void Tool(const ToolLayout& layout, engine::Transform& root) {
    GameObject& g = Child("Tool", root, {layout.x, layout.y, -0.4f});
    auto& skeleton = g.AddComponent<engine::SkeletonAnimation>();
    skeleton.SetScale(layout.scale);
    auto& tool = g.AddComponent<ToolController>();
    tool.characterSkeleton = skeleton;
    tool.skeletonAddress = layout.skeleton;
}

void Spot(const StorySpotLayout& spot, engine::Transform& root) {
    // Worn items leave here, before a frame and picture are made for them.
    if (static_cast<ObjectType>(spot.objectType) == ObjectType::DressItem) {
        DressSpot(spot, root);
        return;
    }
    GameObject& g = Child(spot.name.c_str(), root, {spot.x, spot.y, 0});
    auto& frame = Picture("frame", g.GetTransform(), Color{1, 1, 1, 0.9f}, 0);
    if (auto sprite = UiSprites::Get(UiSprites::PanelInner)) {
        frame.SetSprite(sprite);
        // One factor for both axes keeps the sprite's proportions: a sprite 2.5 units wide gets
        // 1.25 / 2.5 = 0.5.
        const float s = kFrameWidth / sprite->GetSize().x;
        frame.GetTransform().SetLocalScale({s, s, 1});
    }
    auto& picture = g.AddComponent<StoryObjectPicture>();
    // One picture serves both looks: the two renderers listed below differ in tint, dark for the
    // locked look and white for the earned one.
    picture.address = spot.picture;
    picture.worldWidth = kPictureWidth;

    StoryObject* object = nullptr;
    // Only the exact word "Normal" picks the two-object look; any other value, an empty one
    // included, gets the fade.
    if (spot.look == "Normal") {
        auto& normal = g.AddComponent<NormalStoryObject>();
        GameObject& oldLook = Child("old", g.GetTransform());
        GameObject& newLook = Child("new", g.GetTransform());
        // Shown but at scale 0: the delivery only scales it in, so a hidden one would never appear.
        newLook.GetTransform().SetLocalScale({0, 0, 1});
        picture.renderers = {&Picture("picture", oldLook.GetTransform(), kSilhouette, 1),
                             &Picture("picture", newLook.GetTransform(), Color::White(), 1)};
        normal.oldObject = &oldLook.GetTransform();
        normal.newObject = &newLook.GetTransform();
        object = &normal;
    } else {
        auto& fade = g.AddComponent<FadeStoryObject>();
        engine::SpriteRenderer& oldLook = Picture("old", g.GetTransform(), kSilhouette, 1);
        // White at alpha 0 is invisible, and order 2 puts it over the silhouette, so raising the
        // alpha covers the locked look.
        engine::SpriteRenderer& newLook = Picture("new", g.GetTransform(), Color{1, 1, 1, 0}, 2);
        picture.renderers = {&oldLook, &newLook};
        fade.oldSpriteRenderer = &oldLook;
        fade.spriteRenderer = &newLook;
        object = &fade;
    }
    // Both branches have set object by now, so the settings that the two looks share are written
    // once.
    object->objectType = static_cast<ObjectType>(spot.objectType);
    object->vfxUlockItem = &UnlockBurst(g.GetTransform());
    object->cameraSize = spot.cameraSize;
    // The focus takes the spot's x and y but stands at z -10, nearer than the tool at -0.4.
    object->focusPos = {spot.x, spot.y, -10};
}

}  // namespace

std::unique_ptr<GameObject> ChapterSceneBuilder::Build(const ChapterSceneLayout& layout) {
    std::unique_ptr<GameObject> root = GameObject::NewDetached("Chapter " + layout.id);
    auto& controller = root->AddComponent<ChapterController>();
    engine::Transform& t = root->GetTransform();
    // Far behind the spots, and wider and taller than any phone's view of the camera at size 5.
    Slab("sky", t, {0, 2, 6}, {16, 16, 0.1f}, layout.sky);
    // One unit nearer than the sky, so the ground covers it where the two overlap.
    Slab("ground", t, {0, -4.2f, 5}, {16, 6, 0.1f}, layout.ground);
    for (const StorySpotLayout& spot : layout.objects) Spot(spot, t);
    // An empty skeleton address leaves characterController null. The heroine has to be built
    // before the background, which is handed her controller to hook up the knocks.
    if (!layout.heroine.skeleton.empty()) controller.characterController = Heroine(layout.heroine, t);
    if (!layout.background.skeleton.empty())
        Background(layout.background, t, controller.characterController.Get());
    if (!layout.tool.skeleton.empty()) Tool(layout.tool, t);
    return root;
}

int ChapterSceneBuilder::RegisterPrefabs(engine::AssetSystem& assets) {
    int registered = 0;
    for (const auto& json : assets.LoadAllResources<nlohmann::json>(LayoutResources)) {
        // The try is inside the loop, so one bad layout does not keep the others out: of three
        // with one unreadable, two are registered and 2 is returned.
        try {
            ChapterSceneLayout layout =
                engine::JsonAsset::ToRecord<ChapterSceneLayout>(*json, LayoutResources);
            // The factory captures its own copy of the layout, since the local one ends with this
            // round of the loop. Each run of the factory builds a new tree from that copy.
            assets.Catalog().RegisterPrefab(StoryController::ChapterAddress(layout.id),
                                            [layout] { return Build(layout); });
            // Counted last, so a layout whose registration throws is not included.
            ++registered;
        } catch (const std::exception& e) {
            engine::Log::Format("ChapterSceneBuilder: a chapter scene was skipped: {}", e.what());
        }
    }
    return registered;
}
