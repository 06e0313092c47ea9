/*
 * Runs a tapped-item tutorial from posing the item to releasing the tutorial's own object.
 * RunTut_TapObject sets running, after which either ClickObject or Update leads to End. The ended
 * flag makes that ending happen once, whichever comes first.
 */
#include "game/story/tutorials/TapItemTutorial.h"

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/TGlobal.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/story/TutorialOverlay.h"
#include "game/story/tutorials/TutorialWindowMask.h"

namespace {

// Half the window's side around the posed item, in world units at its height: the item's own size with
// room for its outline.
constexpr float kWindowHalf = 0.9f;

// Clears the tutorial block on both the ordinary and the special objects, skipping entries that
// are already gone.
void UnblockAll() {
    GameManager* session = GameManager::instance.Get();
    if (!session) return;
    for (const auto* list : {&session->matchObjectsRoot, &session->specialObjects})
        for (const auto& m : *list)
            if (m) m->isBlockByTut = false;
}

}  // namespace

void TapItemTutorial::Start() {
    StartAplyCanvas();
}

engine::Task<void> TapItemTutorial::RunTut_TapObject() {
    // The tutorial can be destroyed during the wait below, so this reference is what tells whether
    // members may still be touched.
    engine::Ref<TapItemTutorial> self(this);
    running = true;
    ShowMaskTopBottom();
    MatchObject* target = targetObject.Get();
    if (target) {
        // Gravity and physics go off before the pose is set, so the simulation doesn't pull the
        // item away from it.
        target->CancelGravity();
        target->DisablePhysics();
        engine::Transform& t = target->GetTransform();
        t.SetPosition(kind.pose);
        t.SetRotation(engine::Quaternion::Euler(kind.turn));
        if (window)
            if (engine::Camera* camera = engine::Camera::Main()) {
                // The corners lie 0.9 either side of the pose in x and z at the same height. A
                // pose of (0.3, 14.1, 0.4) gives (-0.6, 14.1, -0.5) and (1.2, 14.1, 1.3).
                const engine::Vector3 a =
                    camera->WorldToScreenPoint(kind.pose - engine::Vector3{kWindowHalf, 0, kWindowHalf});
                const engine::Vector3 b =
                    camera->WorldToScreenPoint(kind.pose + engine::Vector3{kWindowHalf, 0, kWindowHalf});
                window->SetWindow({a.x, a.y}, {b.x, b.y});
            }
    }
    if (txtDescription) txtDescription->SetText(TGlobal::GetLocalizedString("Zorv", kind.textKey));
    if (mask) engine::UiTweens::Fade(*mask, 1, 0.15f).SetDelay(0.6f);
    if (msk_Highlight_Object) ShowHighlight(*msk_Highlight_Object);
    co_await engine::Delay(1000);
    if (!self || ended) co_return;
    // The target is looked up again because the item may have gone during the wait.
    if (MatchObject* item = targetObject.Get()) item->EnableMeshCollider();
}

engine::Task<void> TapItemTutorial::ClickObject() {
    if (ended) co_return;
    if (kind.lowersItemOnTap)
        if (MatchObject* item = targetObject.Get()) {
            // Only the height changes, so an item posed at y 14.1 drops to 3 with x and z kept.
            // This comes before End, which releases the tutorial.
            engine::Transform& t = item->GetTransform();
            const engine::Vector3 p = t.GetPosition();
            t.SetPosition({p.x, 3, p.z});
        }
    co_await End();
}

void TapItemTutorial::Update() {
    // Before running is set the target may not be assigned yet, and a null target would otherwise
    // end the tutorial too early.
    if (!running || ended) return;
    const MatchObject* item = targetObject.Get();
    if (!item || !item->GetGameObject().IsActiveInHierarchy()) End().Forget();
}

engine::Task<void> TapItemTutorial::End() {
    if (ended) co_return;
    // Set before the first wait, otherwise Update would start another End on each frame of the
    // fade.
    ended = true;
    engine::Ref<TapItemTutorial> self(this);
    if (msk_Highlight_Object) co_await HideHighlight(*msk_Highlight_Object);
    if (!self) co_return;
    UnblockAll();
    ResumeRunCountdownTime();
    HideMaskTopBottom();
    // Releases the object this component sits on, so it stays the last step.
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}
