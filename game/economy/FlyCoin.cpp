/*
 * Sends a set of coin images from a reward to a target, then shows how much was won. FlyToTarget
 * drives it: it gathers the coins at the source, starts the header icon's pulse and launches one
 * StartAnimation per coin without waiting for it to end, then calls ShowValue and the caller's
 * callback. The coroutines and tween callbacks go through Refs after a wait, because the
 * component, a coin or the label may be destroyed in the meantime.
 */
#include "game/economy/FlyCoin.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/HeaderUIManager.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/VibrationController.h"

using engine::Tweens;
using engine::UiTweens;
using engine::Vector3;

namespace {
// Null when the coin has fewer than two children; the flight then goes on without the swell and
// fade.
engine::Transform* Sprite(engine::Transform& coinImage) {
    return coinImage.GetChildCount() > 1 ? &coinImage.GetChild(1) : nullptr;
}
}  // namespace

void FlyCoin::Start() {
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        const engine::Vector2 p = rect->GetAnchoredPosition();
        starPos = {p.x, p.y, 0};
    }
    // Above popups, so a reward screen never hides its own coins.
    if (engine::Text* text = txtValueAdd.Get())
        if (auto* canvas = text->GetComponent<engine::Canvas>()) canvas->SetSortingLayerName("Vfx");
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->SetSortingLayerName("Vfx");
}

void FlyCoin::SetStartPosition(engine::Transform& startPos) {
    for (auto& c : coinsTF)
        if (engine::Transform* t = c.Get()) t->SetPosition(startPos.GetPosition());
}

engine::Task<void> FlyCoin::FlyToTarget(engine::Transform& startPos, engine::Transform& target, int value,
                                        float duration, std::function<void()> flyDone) {
    engine::Ref<FlyCoin> self(this);
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(SfxClip::sfx_coins_reward, SoundExtension::mp3).Forget();
    SetStartPosition(startPos);
    // The pulse waits 950 ms by itself, which meets the first landing when duration is 0.7: 0.25 s
    // of spread plus 0.7 s of flight.
    if (HeaderUIManager* header = HeaderUIManager::Instance()) header->IconCoinAnim().Forget();
    // Copied before the first wait, so the coins head for where the target was at the call, even
    // if it moves later.
    const Vector3 end = target.GetPosition();
    for (std::size_t i = 0; i < coinsTF.size(); ++i) {
        if (!self) co_return;
        engine::Transform* t = coinsTF[i].Get();
        if (!t) continue;
        t->GetGameObject().SetActive(true);
        if (i >= 7 && value > 0)
            if (engine::Transform* source = coin.Get()) source->GetGameObject().SetActive(false);
        StartAnimation(*t, t->GetPosition(), end, duration, [] { VibrationController::Haptic(); }).Forget();
        co_await engine::Delay(80);
    }
    // Counted from 80 ms after the last launch, while that coin needs 250 ms of spread before its
    // flight; the label therefore appears about 170 ms before the last landing.
    co_await engine::Delay(static_cast<int>(duration * 1000));
    if (!self) co_return;
    ShowValue(value);
    if (flyDone) flyDone();
}

void FlyCoin::ShowValue(int value) {
    engine::Text* text = txtValueAdd.Get();
    if (!text) return;
    text->GetGameObject().SetActive(true);
    // Starts transparent so the first fade has something to do: the text is full at 0.2 s, begins
    // to fade at 0.5 s and is gone at 1.5 s.
    text->SetColor(text->GetColor().WithAlpha(0));
    UiTweens::Fade(*text, 1, 0.2f);
    text->SetText(fmt::format("+{}", value));
    engine::Transform& t = text->GetTransform();
    Tweens::LocalMoveY(t, -60, 1.0f);
    engine::Ref<engine::Text> label(text);
    UiTweens::Fade(*text, 0, 1.0f).SetDelay(0.5f).OnComplete([label] {
        if (!label) return;
        label->GetGameObject().SetActive(false);
        // Undoes the move, so the next flight's label starts from the same place.
        label->GetTransform().SetLocalPosition({0, 0, 0});
    });
}

engine::Task<void> FlyCoin::StartAnimation(engine::Transform& t, Vector3 start, Vector3 end, float time,
                                           std::function<void()> action) {
    engine::Ref<engine::Transform> coinRef(t);
    t.SetPosition(start);
    // The spread is given in canvas units; the canvas scales them to world units.
    const float reach = spreadCanvasUnits * t.GetLossyScale().x;
    // With 60 canvas units and a canvas scale of 0.5, a coin strays at most 30 world units from
    // the start on x and on y.
    const Vector3 spread{start.x + engine::Random::Range(-reach, reach),
                         start.y + engine::Random::Range(-reach, reach), start.z};
    Tweens::Move(t, spread, 0.25f);
    engine::UiImage* image = nullptr;
    if (engine::Transform* sprite = Sprite(t)) {
        Tweens::Scale(*sprite, 1.25f, 0.25f);
        image = sprite->GetGameObject().GetComponent<engine::UiImage>();
    }
    if (image) {
        image->SetColor(image->GetColor().WithAlpha(0));
        engine::Task<> faded = UiTweens::Fade(*image, 1, 0.25f).AwaitCompletion();
        co_await faded;
    } else {
        // As long as the fade in the other branch, so a coin without an image still finishes its
        // spread before it flies.
        co_await engine::Delay(250);
    }
    engine::Transform* flying = coinRef.Get();
    if (!flying) co_return;
    // Separate tweens per axis bend the path: InBack makes y draw back before it heads for the
    // target, while x runs on its own easing.
    Tweens::MoveY(*flying, end.y, time).SetEase(engine::Ease::InBack, 0.75f);
    // The axes share one duration, so the end of the x tween stands for the landing.
    Tweens::MoveX(*flying, end.x, time).OnComplete([coinRef, action = std::move(action)] {
        if (action) action();
        if (coinRef) coinRef->GetGameObject().SetActive(false);
    });
    if (engine::Transform* sprite = Sprite(*flying)) Tweens::Scale(*sprite, 1.0f, time);
    Tweens::MoveZ(*flying, end.z, time);
}

// Moves the component onto the source coin, then puts the coins back at the anchored point that
// Start recorded and hides them, so Start must have run first.
void FlyCoin::ResetPosition() {
    if (engine::Transform* source = coin.Get()) GetTransform().SetPosition(source->GetPosition());
    for (auto& c : coinsTF) {
        engine::Transform* t = c.Get();
        if (!t) continue;
        if (auto* rect = t->GetGameObject().GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({starPos.x, starPos.y});
        t->GetGameObject().SetActive(false);
    }
}
