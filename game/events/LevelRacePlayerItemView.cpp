/*
 * Fills one row of the race panel and plays its car. InitLevelRaceItem comes first: it copies the
 * participant, resets the look and works out the pixel step per level with the car's last and
 * current positions. ShowRunCarAnim then drives between those two positions, so it relies on that
 * call. SetLoseState and SetClaimableState put an outcome on top of the normal look and write the
 * panel's introduction through LevelRaceManager. ClaimReward closes the race and pays the prize
 * for the row's rank.
 */
#include "game/events/LevelRacePlayerItemView.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/events/LevelRaceAvatars.h"
#include "game/events/LevelRaceManager.h"
#include "game/foundation/TGlobal.h"

namespace {

// Gold, silver and bronze frames for the first three, plain for the rest.
const engine::Color kFrames[] = {{1.0f, 0.80f, 0.20f},
                                 {0.80f, 0.84f, 0.90f},
                                 {0.86f, 0.55f, 0.30f},
                                 {0.55f, 0.45f, 0.75f},
                                 {0.55f, 0.45f, 0.75f}};
const engine::Color kLoseFrame{0.45f, 0.45f, 0.48f};
const engine::Color kGrey{115 / 255.0f, 115 / 255.0f, 115 / 255.0f, 1};

}  // namespace

// A cloned row must point at its own children and not at the template's, so a new Ref field has to
// be added to this list too.
void LevelRacePlayerItemView::RemapReferences(const engine::CloneMap& map) {
    map.Remap(roadNormalItem);
    map.Remap(roadDisItem);
    map.Remap(txtpPayerName);
    map.Remap(txtProgress);
    map.Remap(carTF);
    map.Remap(borderAvatar);
    map.Remap(avatar);
    map.Remap(avatarLetter);
    map.Remap(btnClaim);
    map.Remap(medal);
}

// Takes back the road and claim button changes of the two outcome states, which lets a row be
// filled again.
void LevelRacePlayerItemView::SetNormalState() {
    if (engine::GameObject* claim = btnClaim.Get()) claim->SetActive(false);
    if (engine::UiImage* road = roadNormalItem.Get()) road->GetGameObject().SetActive(true);
    if (engine::UiImage* road = roadDisItem.Get()) road->GetGameObject().SetActive(false);
}

// index is the place counted from 0 and must not be negative. rank is not derived from it: whoever
// fills the row sets rank separately, and its default of 0 means first place.
void LevelRacePlayerItemView::InitLevelRaceItem(const LevelRacePlayer& participant, int index, int target) {
    // The copy is kept because SetLoseState later asks whether this row is the player's.
    levelRacePlayer = participant;
    SetNormalState();
    // Places from the fourth on share the plain frame; the cap at 4 keeps a longer list inside the
    // table.
    if (engine::UiImage* frame = borderAvatar.Get()) frame->SetColor(kFrames[std::min(index, 4)]);
    const std::string name =
        participant.IsPlayer ? TGlobal::GetLocalizedString("Zorv", "you") : participant.PlayerName();
    if (engine::UiImage* face = avatar.Get())
        face->SetColor(participant.IsPlayer ? LevelRaceAvatars::PlayerColour()
                                            : LevelRaceAvatars::ColourOf(participant.Avatar()));
    if (engine::Text* letter = avatarLetter.Get())
        letter->SetText(name.empty() ? std::string() : name.substr(0, 1));
    if (engine::UiImage* m = medal.Get()) m->GetGameObject().SetActive(index < 3);
    if (engine::Text* text = txtpPayerName.Get()) text->SetText(name);
    const int progress = participant.CurrentProgress();
    if (engine::Text* text = txtProgress.Get())
        text->SetText(std::to_string(progress) + "/" + std::to_string(target));
    // With the default ends and a target of 10, a level is (184 + 163) / 10 = 34.7 wide, so
    // progress 4 puts the car at -163 + 138.8 = -24.2. A target of 0 gives width 0 and leaves the
    // car at the start.
    distanceUnit = target > 0 ? (endPosX - startPosX) / static_cast<float>(target) : 0;
    currentPosX = startPosX + distanceUnit * static_cast<float>(progress);
    lastPosX = startPosX + distanceUnit * static_cast<float>(participant.LastOpenProgress());
    // The car waits where it was last shown; ShowRunCarAnim moves it on. Only x changes, so the
    // row's layout keeps its y.
    if (engine::RectTransform* car = carTF.Get())
        car->SetAnchoredPosition({lastPosX, car->GetAnchoredPosition().y});
}

engine::Task<void> LevelRacePlayerItemView::ShowRunCarAnim() {
    engine::RectTransform* car = carTF.Get();
    // The distance is turned back into levels: from level 1 to 4 is 104.1 / 34.7 = 3 levels, or
    // 0.45 s. The zero test avoids a division by zero when there was no target.
    const float duration = distanceUnit != 0 ? (currentPosX - lastPosX) / distanceUnit * 0.15f : 0;
    if (!car) co_return;
    // No progress, or a fall in progress, gives no drive: the car is placed at once.
    if (duration <= 0) {
        IsRuningCar = false;
        car->SetAnchoredPosition({currentPosX, car->GetAnchoredPosition().y});
        co_return;
    }
    IsRuningCar = true;
    engine::Task<> moved = engine::UiTweens::AnchorPosX(*car, currentPosX, duration)
                               .SetEase(engine::Ease::Linear)
                               .AwaitCompletion();
    co_await moved;
}

void LevelRacePlayerItemView::SetPlayerTextColor(engine::Color colour) {
    if (engine::Text* text = txtpPayerName.Get()) text->SetColor(colour);
    if (engine::Text* text = txtProgress.Get()) text->SetColor(colour);
}

void LevelRacePlayerItemView::SetLoseState(engine::Color colour) {
    if (engine::UiImage* road = roadNormalItem.Get()) road->GetGameObject().SetActive(false);
    if (engine::UiImage* road = roadDisItem.Get()) road->GetGameObject().SetActive(true);
    SetPlayerTextColor(colour);
    if (engine::UiImage* face = avatar.Get()) face->SetColor(kGrey);
    if (engine::UiImage* frame = borderAvatar.Get()) frame->SetColor(kLoseFrame);
    // The introduction belongs to the whole panel, so only the player's own row may change it.
    if (levelRacePlayer.IsPlayer)
        if (LevelRaceManager* race = LevelRaceManager::instance.Get())
            race->SetTextIntroduce(TGlobal::GetLocalizedString("Events", "you_havent_won"));
}

void LevelRacePlayerItemView::SetClaimableState() {
    if (engine::GameObject* claim = btnClaim.Get()) claim->SetActive(true);
    LevelRaceManager* race = LevelRaceManager::instance.Get();
    if (!race) return;
    static const char* texts[] = {"rank_1", "rank_2", "rank_3"};
    // A rank outside the three prize places clears the introduction and never reads past the
    // table.
    race->SetTextIntroduce(rank >= 0 && rank < 3 ? TGlobal::GetLocalizedString("Events", texts[rank])
                                                 : std::string());
    if (engine::GameObject* cont = race->btnContinue.Get()) cont->SetActive(false);
}

// The race ends and its prize is paid in one write, so a stop never loses the prize nor repeats it.
void LevelRacePlayerItemView::ClaimReward() {
    // The button goes first, so a second tap cannot claim again while the prize is being paid.
    if (engine::GameObject* claim = btnClaim.Get()) claim->SetActive(false);
    LevelRaceManager* race = LevelRaceManager::instance.Get();
    if (!race) return;
    engine::PrefsBatch batch;
    race->ResetSeason();
    race->ShowReward(rank);
    batch.Commit();
}
