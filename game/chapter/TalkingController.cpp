/*
 * Shows a text bubble that grows, waits and shrinks again. SetRequieLevel chooses text and
 * position, a language change rebuilds the text, and CheckShowRequieLevel pops the bubble only
 * while canShowTalk is set. That flag is cleared by a pop and set again by the Rearm loop.
 */
#include "game/chapter/TalkingController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/TGlobal.h"
#include "game/story/StoriesManager.h"

namespace {

bool AwaitingNewChapters() {
    StoriesManager* story = StoriesManager::Instance.Get();
    return story && story->IsPendingUpdateChapter();
}

std::string TextFor(int level) {
    if (level > 0) return TGlobal::GetLocalizedString("Zorv", "new_item_at_level_xxx", std::to_string(level));
    return AwaitingNewChapters() ? TGlobal::GetLocalizedString("Zorv", "new_chapters_are_coming_soon") : "";
}

// Re-arms on fixed ticks from the bubble's start, not from its last pop.
engine::Task<void> Rearm(engine::Ref<TalkingController> bubble) {
    while (bubble) {
        co_await engine::Delay(static_cast<int>(bubble->time * 1000));
        // The bubble may have been destroyed during the delay, so it is tested again before the
        // write.
        if (!bubble) co_return;
        bubble->canShowTalk = true;
    }
}

}  // namespace

void TalkingController::Awake() {
    if (!instance) instance = this;
}

void TalkingController::Start() {
    PlaceForLevel();
    canShowTalk = true;
    Rearm(engine::Ref<TalkingController>(this)).Forget();
}

void TalkingController::OnEnable() {
    if (LanguageLoader* l = LanguageLoader::Instance.Get())
        languageHandle = l->languageChanged.Add([this] { ChangeLanguage(); });
}

void TalkingController::OnDisable() {
    if (LanguageLoader* l = LanguageLoader::Instance.Get()) l->languageChanged.Remove(languageHandle);
}

// The first entry in list order whose level is reached wins.
void TalkingController::PlaceForLevel() {
    const int levelIndex = Configs::LevelIndex;
    // The backward walk does not stop at a match, so the lowest index writes last. With levels 20,
    // 10, 0 and LevelIndex 12, entry 0 is applied, then 10, which stays.
    for (auto it = levelPos.rbegin(); it != levelPos.rend(); ++it)
        if (it->level <= levelIndex) GetTransform().SetLocalPosition({it->pos.x, it->pos.y, 0});
}

void TalkingController::SetRequieLevel(int level) {
    m_level = level;
    PlaceForLevel();
    if (txtLevel) txtLevel->SetText(TextFor(level));
}

void TalkingController::ChangeLanguage() {
    // Passing -1 forces the coming-soon text even when m_level holds a positive level.
    if (txtLevel) txtLevel->SetText(AwaitingNewChapters() ? TextFor(-1) : TextFor(m_level));
}

void TalkingController::ShowRequieLevel() {
    engine::WorldText* text = txtLevel.Get();
    if (!text || text->GetText().empty()) return;
    text->SetAlpha(0);
    engine::Ref<engine::WorldText> fadeIn(text);
    engine::Tweens::Scale(GetTransform(), kShownScale, 0.25f).OnComplete([fadeIn] {
        if (fadeIn) engine::UiTweens::Fade(*fadeIn, 1, 0.25f);
    });
    // Both scale tweens are created now, so the delay counts from the pop's start: full size at
    // 0.25 s, shrinking from 3 s.
    engine::Tweens::Scale(GetTransform(), 0.0f, 0.25f).SetDelay(3);
}

void TalkingController::CheckShowRequieLevel() {
    if (!Configs::CanShowRequieLevel || !canShowTalk) return;
    canShowTalk = false;
    ShowRequieLevel();
}
