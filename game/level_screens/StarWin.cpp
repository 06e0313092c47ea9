/*
 * Plays the entrance of one star as two overlapping steps: fade and turn at once, then after 100
 * ms the sound, the growth and the move into place. The task completes after a further 100 ms,
 * while the 0.3 s move is still running, so a caller awaiting several stars in turn gets them
 * overlapping.
 */
#include "game/level_screens/StarWin.h"

#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/SoundController.h"

engine::Task<void> StarWin::Active() {
    engine::Ref<StarWin> self(this);
    if (imgStar) engine::UiTweens::Fade(*imgStar, 1, 0.22f).SetEase(engine::Ease::Linear);
    if (star) engine::Tweens::LocalRotate(*star, {0, 0, 0}, 0.25f).SetEase(engine::Ease::Linear);
    co_await engine::Delay(100);
    if (!self) co_return;
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(SfxClip::sfx_star_rating).Forget();
    if (star) {
        engine::Tweens::Scale(*star, 1, 0.25f).SetEase(engine::Ease::Linear);
        // The callback holds its own copy of the reference and not this, so it stays valid if the
        // star component is gone when the move ends.
        engine::Ref<engine::ParticleSystem> burst = vfx;
        engine::Tweens::LocalMove(*star, {0, 0, 0}, 0.3f).SetEase(engine::Ease::Linear).OnComplete([burst] {
            if (burst) burst->Play();
        });
    }
    co_await engine::Delay(100);
}
