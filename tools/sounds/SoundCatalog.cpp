/*
 * Ties each sound's path to the function that synthesises it and turns a chosen entry into file
 * bytes. A caller lists the entries or looks one up by path, then passes it to Render, which runs
 * the recipe and picks the encoder by extension. Nothing is synthesised until then, so listing and
 * searching stay cheap.
 */
#include "tools/sounds/SoundCatalog.h"

#include <string>

#include "tools/sounds/Effects.h"
#include "tools/sounds/Music.h"
#include "tools/sounds/SoundEncoder.h"

namespace sounds {

// The table is built on the first call and lives until the program ends. It is const and does not
// grow afterwards, so references and pointers to its entries stay valid.
const std::vector<SoundEntry>& SoundCatalog::All() {
    using namespace effects;
    // In the order of the game's effect list. "none", "sfx_time_running_out" and "intro_story_pellamy"
    // have no file: nothing plays them, and the list gives them no extension.
    static const std::vector<SoundEntry> entries = {
        {"BGM", "bgm_home", "mp3", music::Home},
        {"BGM", "bgm_wind", "mp3", music::Wind},
        {"BGM", "bgm_play", "mp3", music::Play},
        {"SFX", "sfx_explosion_crack", "wav", ExplosionCrack},
        {"SFX", "sfx_star_shooting", "mp3", StarShooting},
        {"SFX", "sfx_star_rating", "mp3", StarRating},
        {"SFX", "sfx_star_flying_to_chest", "mp3", StarFlyingToChest},
        {"SFX", "sfx_progress_next_level", "mp3", ProgressNextLevel},
        {"SFX", "sfx_popup_out_of_space", "mp3", PopupOutOfSpace},
        {"SFX", "sfx_level_flying_to_chest", "mp3", LevelFlyingToChest},
        {"SFX", "sfx_found_new_item", "mp3", FoundNewItem},
        {"SFX", "sfx_daily_gift_opening", "wav", DailyGiftOpening},
        {"SFX", "sfx_daily_gift_claim", "wav", DailyGiftClaim},
        {"SFX", "sfx_complete_level", "mp3", CompleteLevel},
        {"SFX", "sfx_complete_goal", "mp3", CompleteGoal},
        {"SFX", "sfx_coins_reward", "mp3", CoinsReward},
        {"SFX", "sfx_click", "mp3", Click},
        {"SFX", "sfx_chest_filled_up_chest_opening", "mp3", ChestOpening},
        {"SFX", "sfx_boosters_undo", "mp3", BoostersUndo},
        {"SFX", "sfx_boosters_magnet", "mp3", BoostersMagnet},
        {"SFX", "sfx_boosters_freeze", "mp3", BoostersFreeze},
        {"SFX", "sfx_boosters_fan", "mp3", BoostersFan},
        {"SFX", "sfx_boosters_bounce", "mp3", BoostersBounce},
        {"SFX", "sfx_boosters_airplane", "mp3", BoostersAirplane},
        {"SFX", "sfx_new_tool_hairbrush", "mp3", NewToolHairbrush},
        {"SFX", "sfx_new_tool_lipstick", "mp3", NewToolLipstick},
        {"SFX", "sfx_new_tool_powder", "mp3", NewToolPowder},
        {"SFX", "sfx_new_tool_soap", "mp3", NewToolSoap},
        {"SFX", "sfx_vo_cry_chapter1", "mp3", CryVoice},
        {"SFX", "sfx_vo_giggle_chapter1", "mp3", GiggleVoice},
        {"SFX", "sfx_collect_items", "mp3", CollectItems},
        {"SFX", "sfx_new_tool_appear", "mp3", NewToolAppear},
        {"SFX", "sfx_new_tool_apply", "mp3", NewToolApply},
        {"SFX", "sfx_hover_item", "wav", HoverItem},
        {"SFX", "sfx_reward_item_flyout_chest_", "wav", RewardItemFlyout},
        {"SFX", "sfx_loading_transition", "wav", LoadingTransition},
        {"SFX", "sfx_new_tool_accomplished", "mp3", NewToolAccomplished},
        {"SFX", "sfx_boosters_airplane_small", "mp3", AirplaneSmall},
        {"SFX", "sfx_3item_match", "wav", ThreeItemMatch},
    };
    return entries;
}

// Compares the whole path, folder and extension included, and is case-sensitive:
// "SFX/sfx_click.wav" finds nothing because that entry is an mp3. The result points into the
// static table, so the caller must not delete it.
const SoundEntry* SoundCatalog::Find(std::string_view relativePath) {
    for (const SoundEntry& entry : All())
        if (entry.RelativePath() == relativePath) return &entry;
    return nullptr;
}

// Runs the recipe afresh on each call and keeps no copy, so a caller that needs the bytes twice
// should hold on to them.
std::vector<std::uint8_t> SoundCatalog::Render(const SoundEntry& entry) {
    const std::vector<float> samples = entry.recipe().Samples();
    // Wrapping the extension in a string compares its text; two bare char pointers would compare
    // addresses. Any extension other than "wav" goes to the MP3 encoder.
    return std::string(entry.extension) == "wav" ? SoundEncoder::Wav(samples, Track::rate)
                                                 : SoundEncoder::Mp3(samples, Track::rate);
}

}  // namespace sounds
