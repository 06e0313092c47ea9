/*
 * Fills a goal label from its level record, counts it down and animates it. InitData sets the type
 * and number and starts the icon load in the background; UpdateCount then changes the number,
 * ending in either a pulse or the one-time completion effect. Tweens and coroutines outlive the
 * call that starts them, so their callbacks hold a Ref and test it before touching the label or
 * its parts. Parts left unset in the template are skipped.
 */
#include "game/gameplay/LabelObjectTarget.h"

#include <exception>

#include "engine/assets/AssetLoaders.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TGlobal.h"

std::string LabelObjectTarget::IconAddress(const std::string& type) {
    return "Assets/ZorvResources/ObjectPrefabs/Thumb/" + type + ".png";
}

// Points the references at the clone's own parts; without it, a copied label would write to the
// text and icon of its template.
void LabelObjectTarget::RemapReferences(const engine::CloneMap& map) {
    map.Remap(txtCount);
    map.Remap(img);
    map.Remap(canvasGroup);
    map.Remap(vfxHit);
    map.Remap(iconTick);
}

void LabelObjectTarget::InitData(const MatchObjectData& _matchObjectData) {
    type = _matchObjectData.typeOfObject();
    count = TGlobal::GetNextMultipleOfThree(_matchObjectData.count);
    ShowCount(count);
    isQuestItem = _matchObjectData.IsQuestObject;
    if (img && !type.empty()) LoadIcon(type).Forget();
}

engine::Task<void> LabelObjectTarget::LoadIcon(std::string iconType) {
    // Thumbnails load once the engine decodes pictures by address; until then the label shows its frame.
    if (!engine::AssetLoaders::IsRegistered<engine::Sprite>()) co_return;
    // The load can outlast the label, so this Ref is tested before img, which is itself a member
    // of the label.
    engine::Ref<LabelObjectTarget> self(this);
    std::shared_ptr<engine::Sprite> sprite;
    try {
        sprite = co_await AddressablesManager::Load<engine::Sprite>(IconAddress(iconType));
    } catch (const std::exception&) {
        co_return;  // logged by the loader
    }
    if (self && img) img->SetSprite(sprite);
}

engine::Tween LabelObjectTarget::FadeIcon(float alpha, float duration) {
    engine::UiImage* image = img.Get();
    if (!image) return {};
    // The getter and setter run on later frames; if the icon goes first, they read a default
    // colour and write nothing.
    engine::Ref<engine::UiImage> ref(image);
    return engine::Tweens::ToAlpha(
        *image, [ref] { return ref ? ref->GetColor() : engine::Color{}; },
        [ref](engine::Color c) {
            if (ref) ref->SetColor(c);
        },
        alpha, duration);
}

void LabelObjectTarget::ShowCount(int value) {
    if (txtCount) txtCount->SetText(std::to_string(value));
}

// add is signed: a count of 3 with an add of -1 pulses towards 2, while -3 brings it to 0 and
// takes the completion branch.
void LabelObjectTarget::UpdateCount(int add) {
    if (count <= 0) return;
    count += add;
    engine::Transform& t = GetTransform();
    engine::Ref<LabelObjectTarget> self(this);
    if (count <= 0) {
        if (txtCount) {
            txtCount->SetText(std::to_string(count));
            txtCount->GetGameObject().SetActive(false);
        }
        if (vfxHit) vfxHit->Play();
        if (SoundController* sound = SoundController::instance.Get())
            sound->LoadAddressableSFX(SfxClip::sfx_complete_goal).Forget();
        if (iconTick) {
            iconTick->GetGameObject().SetActive(true);
            engine::Tweens::Scale(*iconTick, 1, 0.15f).SetEase(engine::Ease::InBack);
        }
        engine::Tweens::Scale(t, 1.8f, 0.25f).OnComplete([self] {
            if (self) engine::Tweens::Scale(self->GetTransform(), 1, 0.25f);
        });
        return;
    }
    // The label swells to 1.25 and settles within 0.3 seconds in all; the text keeps the old
    // number until then.
    engine::Sequence pulse = engine::Tweens::NewSequence();
    pulse.Append(engine::Tweens::Scale(t, 1.25f, 0.1f)).Append(engine::Tweens::Scale(t, 1, 0.2f));
    pulse.SetTarget(t);
    // The number shown when the pulse ends is the one left then, so quick updates catch up.
    pulse.OnComplete([self] {
        if (self) self->ShowCount(self->count);
    });
    if (vfxHit) vfxHit->Play();
}

void LabelObjectTarget::HideObject() {
    engine::Tweens::ScaleX(GetTransform(), 0, 0.3f);
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        engine::Ref<engine::CanvasGroup> g(group);
        engine::Tweens::To(
            *group, [g] { return g ? g->GetAlpha() : 0.0f; },
            [g](float a) {
                if (g) g->SetAlpha(a);
            },
            0.0f, 0.2f)
            .SetDelay(0.1f);
    }
}

engine::Task<void> LabelObjectTarget::FlyToPos() {
    FadeIcon(0, 0.3f);
    co_return;
}

void LabelObjectTarget::ShowQuestObject(std::function<void()> action) {
    ShowQuestObjectAsync(std::move(action)).Forget();
}

engine::Task<void> LabelObjectTarget::ShowQuestObjectAsync(std::function<void()> action) {
    engine::Ref<LabelObjectTarget> self(this);
    engine::Transform& t = GetTransform();
    // The label moves up to its grandparent, out of the parent that lays it out; with no
    // grandparent it stays put.
    if (engine::Transform* layoutParent = t.GetParent())
        if (engine::Transform* controller = layoutParent->GetParent()) t.SetParent(controller, true);
    if (engine::UiImage* image = img.Get()) {
        // The icon draws over the darkened screen while it flies.
        engine::Canvas& canvas = image->GetGameObject().AddComponent<engine::Canvas>();
        canvas.SetOverrideSorting(true);
        canvas.SetSortingLayerName("PopUp");
        canvas.SetSortingOrder(3);
    }
    co_await engine::Tweens::Scale(t, 1.35f, 0.35f).SetEase(engine::Ease::Linear).AwaitCompletion();
    if (!self) co_return;
    // The action runs at the top of the swell, and not at all if the label is gone by then.
    if (action) action();
    engine::Tweens::Scale(t, 1, 0.35f);
    if (engine::UiImage* image = img.Get()) {
        engine::Transform& icon = image->GetTransform();
        // The icon becomes a sibling of the label, so the label's shrink to 1 no longer scales it,
        // and the end point (0, -374) is measured in their shared parent.
        if (engine::Transform* controller = t.GetParent()) icon.SetParent(controller, true);
        engine::Tweens::Scale(icon, 1.1f, 0.65f);
        engine::Tweens::LocalMoveX(icon, 0, 0.7f).SetEase(engine::Ease::OutBack);
        engine::Tweens::LocalMoveY(icon, -374, 0.7f);
    }
}
