/*
 * Gives popup tests a running UI with an event system and a UiManager, and builds the popups they
 * open. A template is made detached and handed over as a unique_ptr, so it can be attached to the
 * scene directly or registered in the asset catalogue and instantiated by address. Its two buttons
 * call ClosePopUp on the popup they belong to, so real taps go through the same path as direct
 * calls. The UiManager's static instance is set up for each test and reset afterwards.
 */
#pragma once
// The UI runtime plus a UiManager and test popup templates: a canvas root with a PopUpAnimation, a
// full-screen backdrop that closes on a tap, a body with a close button at (0, 300) canvas units.
#include <memory>
#include <string>

#include "FoundationUiFixture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/UiManager.h"

namespace foundation_test {

class PopUpFixture : public FoundationUiFixture {
  protected:
    void SetUp() override {
        Start(TempRoot());
        MakeEventSystem();
        engine::GameObject& holder = engine::GameObject::Create("UiManager");
        manager = holder.AddComponent<UiManager>();
        // Lets the manager start before a test opens a popup.
        Step();
    }
    void TearDown() override { UiManager::instance.Reset(); }

    // A popup template; its close button closes with destroy, its backdrop without.
    static std::unique_ptr<engine::GameObject> BuildPopUp(const std::string& name, bool byAddress = true) {
        // Belongs to no scene yet; the caller owns it until it is attached or handed to the
        // catalogue.
        auto root = engine::GameObject::NewDetached(name);
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::CanvasScaler>();
        root->AddComponent<engine::Canvas>().SetSortingLayerName("PopUp");
        root->AddComponent<engine::GraphicRaycaster>();
        auto& popup = root->AddComponent<PopUpAnimation>();
        popup.isLoadByAddressable = byAddress;

        engine::GameObject& back = engine::GameObject::Create("Background", &root->GetTransform());
        auto& backRect = back.AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with a size delta of zero make the backdrop cover the whole
        // canvas, whatever its size.
        backRect.SetAnchors({0, 0}, {1, 1});
        backRect.SetSizeDelta({0, 0});
        auto& backImage = back.AddComponent<engine::UiImage>();
        backImage.SetColor(engine::Color(0, 0, 0, 0));
        // The click handlers hold a Ref instead of a pointer and test it first, so a click that
        // arrives after the popup is destroyed does nothing.
        engine::Ref<PopUpAnimation> self(popup);
        (void)back.AddComponent<engine::Button>().OnClick().Add([self] {
            if (self) self->ClosePopUp(false);
        });
        popup.background = backImage;

        engine::GameObject& body = engine::GameObject::Create("Main", &root->GetTransform());
        body.AddComponent<engine::RectTransform>().SetSizeDelta({800, 900});
        body.AddComponent<engine::UiImage>();
        popup.puMain = body;

        engine::GameObject& close = engine::GameObject::Create("BtnClose", &body.GetTransform());
        auto& closeRect = close.AddComponent<engine::RectTransform>();
        // At (0, 300) the button covers y from 240 to 360, inside the body's 450 units above
        // centre, so a tap there hits the button and not the backdrop.
        closeRect.SetSizeDelta({120, 120});
        closeRect.SetAnchoredPosition(kCloseButton);
        close.AddComponent<engine::UiImage>();
        (void)close.AddComponent<engine::Button>().OnClick().Add([self] {
            if (self) self->ClosePopUp(true);
        });
        return root;
    }
    void Register(const std::string& address, const std::string& name = "Popup") {
        // The name is captured by value because the builder runs later, at each instantiation. It
        // leaves byAddress at its default of true, so these popups are released through the asset
        // system.
        assets->Catalog().RegisterPrefab(address, [name] { return BuildPopUp(name); });
    }
    // Popups alive (active or not) whose root name starts with prefix.
    std::size_t Live(const std::string& prefix = "") {
        std::size_t n = 0;
        // Passing true includes inactive popups. The rfind from position 0 is a starts-with test,
        // so the empty default prefix counts them all.
        for (auto* p : scenes.FindObjectsOfType<PopUpAnimation>(true))
            if (p->GetGameObject().GetName().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    // Used both to place the button and to aim the tests' taps, so the two cannot drift apart.
    static constexpr engine::Vector2 kCloseButton{0, 300};
    engine::Ref<UiManager> manager;
};

}  // namespace foundation_test
