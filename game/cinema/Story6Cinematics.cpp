/*
 * Builds the two cinematic templates in code and registers the builder functions with the asset
 * catalog. Each builder makes a detached root with its manager component, then fills that
 * component's references through two shared helpers: BuildScene for the world objects and
 * BuildCanvas for the screen objects. Everything the script reveals later starts hidden, either
 * inactive or with alpha 0. The skeleton gets no data here; the manager loads it when it starts.
 */
#include "game/cinema/Story6Cinematics.h"

#include <memory>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/WorldText.h"
#include "game/cinema/CinematicLayer.h"
#include "game/cinema/CinematicManager.h"
#include "game/cinema/Story6IntroManager.h"
#include "game/cinema/Story6OutroManager.h"
#include "game/foundation/LocalizedText.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/ScreenCanvas.h"
#include "game/foundation/UiSprites.h"

namespace Story6Cinematics {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// In front of the chapter scene (z 0 to 6) and behind nothing: the camera stands at z -10.
constexpr float kBackdropZ = -2, kCharactersZ = -3, kSpeechZ = -3.5f;
const Color kNight{0.16f, 0.2f, 0.38f};
const Color kSea{0.12f, 0.32f, 0.48f};

// A flat box used as scenery. The mesh is shared between slabs, while each slab gets its own
// material for its colour; unlit shading keeps that colour independent of the scene's lights.
void Slab(const char* name, engine::Transform& parent, Vector3 pos, Vector3 scale, Color color) {
    GameObject& g = GameObject::Create(name, &parent);
    g.GetTransform().SetLocalPosition(pos);
    g.GetTransform().SetLocalScale(scale);
    auto& r = g.AddComponent<engine::MeshRenderer>();
    r.SetMesh(engine::Primitives::Shared(engine::PrimitiveType::Box));
    r.SetSharedMaterial(engine::Material::Create(color, engine::ShadingModel::Unlit));
    r.SetCastShadows(false);
}

engine::WorldText& Speech(const char* name, engine::Transform& parent, Vector3 pos) {
    GameObject& g = GameObject::Create(name, &parent);
    g.GetTransform().SetLocalPosition(pos);
    auto& text = g.AddComponent<engine::WorldText>();
    text.SetFontSize(0.2f);
    text.SetSize({1.5f, 0.9f});
    text.SetWordWrapping(true);
    text.SetRichText(true);
    text.SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Bottom);
    // Alpha 0 keeps the text invisible until the script sets it to 1, just before the line is
    // typed.
    text.SetColor(Color{1, 0.97f, 0.86f, 0});
    text.SetOutlineColor(Color{0.1f, 0.08f, 0.2f});
    text.SetOutlineWidth(0.25f);
    text.SetSortingOrder(70);
    return text;
}

// The world part: the backdrop, the skeleton and the speech texts; returns the scene's root.
GameObject& BuildScene(engine::Transform& root, ScriptedCinematic& cinematic) {
    GameObject& scene = GameObject::Create("spineIntro", &root);
    engine::Transform& t = scene.GetTransform();
    Slab("night", t, {0, 1.5f, kBackdropZ}, {16, 16, 0.1f}, kNight);
    // Centred at z -2.05 against the night's -2, so nearer to the camera at z -10. With equal
    // thickness the sea's front lies ahead of the night's where they overlap, and the two do not
    // share a plane.
    Slab("sea", t, {0, -4.3f, kBackdropZ - 0.05f}, {16, 5, 0.1f}, kSea);
    GameObject& keepers = GameObject::Create("characterSkeleton", &t);
    // Framed for the script's close-up (size 3 at (0.7, 0.75)): the keepers' heads mid-frame, the tower
    // between them.
    keepers.GetTransform().SetLocalPosition({0.6f, -0.3f, kCharactersZ});
    auto& skeleton = keepers.AddComponent<engine::SkeletonAnimation>();
    skeleton.SetScale(0.007f);
    // The script reaches the skeleton through this reference. Without it the loaded data would be
    // given back and PlayAnimation would wait until a skip.
    cinematic.characterSkeleton = skeleton;
    return scene;
}

// The screen part: cover, narration and Skip on a canvas above the home screen.
void BuildCanvas(engine::Transform& root, SpineCinematic& cinematic, engine::Text** narration) {
    GameObject& g = GameObject::Create("CinematicCanvas", &root);
    // One below the cinematic layer's order, so what that layer shows at its own order lies above
    // this canvas.
    screen_canvas::Make(g, "PopUp", CinematicLayer::kSortingOrder - 1);
    engine::Transform& t = g.GetTransform();

    // The narration is optional: a null pointer means no text is made and nothing is written back.
    // The intro passes a pointer and the outro passes null.
    if (narration) {
        engine::Text& text = PopUpShell::Label("txtintro", t, "", {0, -640}, {960, 200}, 58);
        text.SetWordWrapping(true);
        text.SetAlpha(0);
        *narration = &text;
    }
    GameObject& cover = GameObject::Create("mask", &t);
    auto& coverRect = cover.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the cover over the whole canvas
    // at any screen size.
    coverRect.SetAnchors({0, 0}, {1, 1});
    coverRect.SetSizeDelta({0, 0});
    auto& image = cover.AddComponent<engine::UiImage>();
    // Opaque but inactive. The intro only has to activate it to open on black, while the outro
    // must set alpha 0 first to fade it in.
    image.SetColor(Color{0, 0, 0, 1});
    cover.SetActive(false);
    cinematic.mask = image;

    engine::Button& skip =
        PopUpShell::PillButton("btnSkip", t, UiSprites::ButtonBlue, "", {0, 0}, {260, 110});
    auto& skipRect = *skip.GetGameObject().GetComponent<engine::RectTransform>();
    // Both anchors sit in the top right corner, so the offset of 170 left and 230 down holds at
    // any screen size.
    skipRect.SetAnchors({1, 1}, {1, 1});
    skipRect.SetAnchoredPosition({-170, -230});
    // The label is created empty and gets its text from the localization key.
    if (auto* label = skip.GetGameObject().GetComponentInChildren<engine::Text>())
        label->GetGameObject().AddComponent<LocalizedText>().key = "skip";
    skip.GetGameObject().SetActive(false);
    // The handler holds a reference that can be tested, because a click might arrive after the
    // cinematic is gone.
    engine::Ref<SpineCinematic> self(cinematic);
    (void)skip.OnClick().Add([self] {
        if (self) self->SkipClick();
    });
    cinematic.btnSkip = engine::Ref<GameObject>(&skip.GetGameObject());
}

std::unique_ptr<GameObject> BuildIntro() {
    auto root = GameObject::NewDetached("Intro_Chapter_6");
    auto& intro = root->AddComponent<Story6IntroManager>();
    GameObject& scene = BuildScene(root->GetTransform(), intro);
    intro.spineIntro = engine::Ref<GameObject>(&scene);
    // The speech texts are children of the scene object, so switching that object off at the end
    // hides them together with the skeleton.
    intro.txt_boy_chat = Speech("txt_boy_chat", scene.GetTransform(), {-0.1f, 1.2f, kSpeechZ});
    intro.txt_girl_chat = Speech("txt_girl_chat", scene.GetTransform(), {1.55f, 1.0f, kSpeechZ});
    engine::Text* narration = nullptr;
    BuildCanvas(root->GetTransform(), intro, &narration);
    // Valid because BuildCanvas sets the pointer whenever it is given one.
    intro.txtintro = *narration;
    return root;
}

std::unique_ptr<GameObject> BuildOutro() {
    auto root = GameObject::NewDetached("Outro_Chapter_6");
    auto& outro = root->AddComponent<Story6OutroManager>();
    GameObject& scene = BuildScene(root->GetTransform(), outro);
    outro.spineIntro = engine::Ref<GameObject>(&scene);
    // Over the keeper's head, clear of the white tower: the camera pulls back while he speaks.
    engine::WorldText& line = Speech("txt_boy_chat", scene.GetTransform(), {-1.6f, 0.85f, kSpeechZ});
    // Replaces the shared defaults of 1.5 wide and font size 0.2 with a wider box and larger
    // letters, since this line is read while the camera pulls back.
    line.SetSize({1.8f, 0.9f});
    line.SetFontSize(0.24f);
    outro.txt_boy_chat = line;
    BuildCanvas(root->GetTransform(), outro, nullptr);
    return root;
}

}  // namespace

// Registers functions, so no object is built at this point. The addresses come from the manager's
// own helper, which keeps both sides in step: chapter 6 gives ".../Intro_Chapter_6.prefab" and
// ".../Outro_Chapter_6.prefab". Without an asset system nothing is registered.
void RegisterPrefabs() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(CinematicManager::TemplateAddress(kChapterId, true), &BuildIntro);
    assets->Catalog().RegisterPrefab(CinematicManager::TemplateAddress(kChapterId, false), &BuildOutro);
}

}  // namespace Story6Cinematics
