/*
 * Links each sound effect to the two parts of its file name: the text of the enumerator and the
 * extension. EnumMembers is the table of names and SfxClipExtension a switch over the same enum;
 * both are constexpr and share no state. SoundController builds a load address from a clip and an
 * extension, so an enumerator, its row in the table and its case in the switch have to be changed
 * together.
 */
#pragma once
// The sound effects every subsystem plays by name: a member's name is its clip's file name, and
// SfxClipExtension gives the extension its players pass (none for the three that nothing plays).
#include <array>
#include <optional>

#include "game/foundation/EnumNames.h"
#include "game/foundation/SoundExtension.h"

// Every value is written out, so moving a line does not renumber the others. Values run from 0 to
// 38 without a gap, which makes 39 the next free one.
enum class SfxClip {
    none = 0,
    sfx_explosion_crack = 1,
    sfx_star_shooting = 2,
    sfx_star_rating = 3,
    sfx_star_flying_to_chest = 4,
    sfx_progress_next_level = 5,
    sfx_popup_out_of_space = 6,
    sfx_level_flying_to_chest = 7,
    sfx_found_new_item = 8,
    sfx_daily_gift_opening = 9,
    sfx_daily_gift_claim = 10,
    sfx_complete_level = 11,
    sfx_complete_goal = 12,
    sfx_coins_reward = 13,
    sfx_click = 14,
    sfx_chest_filled_up_chest_opening = 15,
    sfx_boosters_undo = 16,
    sfx_boosters_magnet = 17,
    sfx_boosters_freeze = 18,
    sfx_boosters_fan = 19,
    sfx_boosters_bounce = 20,
    sfx_boosters_airplane = 21,
    sfx_new_tool_hairbrush = 22,
    sfx_new_tool_lipstick = 23,
    sfx_new_tool_powder = 24,
    sfx_new_tool_soap = 25,
    sfx_vo_cry_chapter1 = 26,
    sfx_vo_giggle_chapter1 = 27,
    sfx_collect_items = 28,
    sfx_new_tool_appear = 29,
    sfx_new_tool_apply = 30,
    sfx_hover_item = 31,
    // The trailing underscore belongs to the name. The text in the table goes into the load
    // address as it stands, so trimming it there would ask for a different file.
    sfx_reward_item_flyout_chest_ = 32,
    sfx_time_running_out = 33,
    sfx_loading_transition = 34,
    sfx_new_tool_accomplished = 35,
    sfx_boosters_airplane_small = 36,
    intro_story_pellamy = 37,
    sfx_3item_match = 38,
};

// The parameter has no name because only its type counts: it lets overload resolution pick this
// table for SfxClip. The size 39 is the number of enumerators, none included. A new clip needs a
// row and a size of 40; a row added without raising the size does not compile.
constexpr std::array<EnumMember<SfxClip>, 39> EnumMembers(SfxClip) {
    // Rows follow the order of the values, so the row index equals the enumerator's number: row 14
    // is sfx_click. The outermost braces are for the std::array, the next for the plain array
    // inside it, and the inner ones for the single rows.
    return {{{"none", SfxClip::none},
             {"sfx_explosion_crack", SfxClip::sfx_explosion_crack},
             {"sfx_star_shooting", SfxClip::sfx_star_shooting},
             {"sfx_star_rating", SfxClip::sfx_star_rating},
             {"sfx_star_flying_to_chest", SfxClip::sfx_star_flying_to_chest},
             {"sfx_progress_next_level", SfxClip::sfx_progress_next_level},
             {"sfx_popup_out_of_space", SfxClip::sfx_popup_out_of_space},
             {"sfx_level_flying_to_chest", SfxClip::sfx_level_flying_to_chest},
             {"sfx_found_new_item", SfxClip::sfx_found_new_item},
             {"sfx_daily_gift_opening", SfxClip::sfx_daily_gift_opening},
             {"sfx_daily_gift_claim", SfxClip::sfx_daily_gift_claim},
             {"sfx_complete_level", SfxClip::sfx_complete_level},
             {"sfx_complete_goal", SfxClip::sfx_complete_goal},
             {"sfx_coins_reward", SfxClip::sfx_coins_reward},
             {"sfx_click", SfxClip::sfx_click},
             {"sfx_chest_filled_up_chest_opening", SfxClip::sfx_chest_filled_up_chest_opening},
             {"sfx_boosters_undo", SfxClip::sfx_boosters_undo},
             {"sfx_boosters_magnet", SfxClip::sfx_boosters_magnet},
             {"sfx_boosters_freeze", SfxClip::sfx_boosters_freeze},
             {"sfx_boosters_fan", SfxClip::sfx_boosters_fan},
             {"sfx_boosters_bounce", SfxClip::sfx_boosters_bounce},
             {"sfx_boosters_airplane", SfxClip::sfx_boosters_airplane},
             {"sfx_new_tool_hairbrush", SfxClip::sfx_new_tool_hairbrush},
             {"sfx_new_tool_lipstick", SfxClip::sfx_new_tool_lipstick},
             {"sfx_new_tool_powder", SfxClip::sfx_new_tool_powder},
             {"sfx_new_tool_soap", SfxClip::sfx_new_tool_soap},
             {"sfx_vo_cry_chapter1", SfxClip::sfx_vo_cry_chapter1},
             {"sfx_vo_giggle_chapter1", SfxClip::sfx_vo_giggle_chapter1},
             {"sfx_collect_items", SfxClip::sfx_collect_items},
             {"sfx_new_tool_appear", SfxClip::sfx_new_tool_appear},
             {"sfx_new_tool_apply", SfxClip::sfx_new_tool_apply},
             {"sfx_hover_item", SfxClip::sfx_hover_item},
             {"sfx_reward_item_flyout_chest_", SfxClip::sfx_reward_item_flyout_chest_},
             {"sfx_time_running_out", SfxClip::sfx_time_running_out},
             {"sfx_loading_transition", SfxClip::sfx_loading_transition},
             {"sfx_new_tool_accomplished", SfxClip::sfx_new_tool_accomplished},
             {"sfx_boosters_airplane_small", SfxClip::sfx_boosters_airplane_small},
             {"intro_story_pellamy", SfxClip::intro_story_pellamy},
             {"sfx_3item_match", SfxClip::sfx_3item_match}}};
}

// The extension of the clip's file; empty for none, sfx_time_running_out and intro_story_pellamy.
constexpr std::optional<SoundExtension> SfxClipExtension(SfxClip clip) {
    // Only the wav clips and the ones without an extension are listed. That is seven and three,
    // which leaves 29 of the 39 to the default.
    switch (clip) {
        case SfxClip::sfx_explosion_crack:
        case SfxClip::sfx_daily_gift_opening:
        case SfxClip::sfx_daily_gift_claim:
        case SfxClip::sfx_hover_item:
        case SfxClip::sfx_reward_item_flyout_chest_:
        case SfxClip::sfx_loading_transition:
        case SfxClip::sfx_3item_match:
            return SoundExtension::wav;
        // Callers have to test the result before reading it, since dereferencing an empty optional
        // is undefined behaviour.
        case SfxClip::none:
        case SfxClip::sfx_time_running_out:
        case SfxClip::intro_story_pellamy:
            return std::nullopt;
        // A clip added to the enum without a case of its own lands here and counts as mp3. Because
        // of the default the compiler does not warn about the missing case, so a new wav clip must
        // be added to the list above.
        default:
            return SoundExtension::mp3;
    }
}
