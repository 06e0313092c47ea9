// The sound service over the shipped sound files: clip names and files, the persisted switches, the
// advert mute, music requests and the effect cancellation rules.
#include "game/foundation/SoundController.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioAssets.h"

#include "FoundationFixture.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/task/Awaitables.h"
#include "game/foundation/AddressablesManager.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Prefs;

// The table of effect names and extensions the players pass.
struct ClipRow {
    // The value is the key to both lookups under test, EnumName and SfxClipExtension.
    SfxClip clip;
    const char* name;
    const char* extension;  // "" for none
};
// Holds 39 rows, three of them without an extension: none, sfx_time_running_out and
// intro_story_pellamy. That leaves 36 effects with a file, the number the decoding test counts on.
// A new effect needs a row here and new totals in both tests.
const ClipRow kClips[] = {
    {SfxClip::none, "none", ""},
    {SfxClip::sfx_explosion_crack, "sfx_explosion_crack", "wav"},
    {SfxClip::sfx_star_shooting, "sfx_star_shooting", "mp3"},
    {SfxClip::sfx_star_rating, "sfx_star_rating", "mp3"},
    {SfxClip::sfx_star_flying_to_chest, "sfx_star_flying_to_chest", "mp3"},
    {SfxClip::sfx_progress_next_level, "sfx_progress_next_level", "mp3"},
    {SfxClip::sfx_popup_out_of_space, "sfx_popup_out_of_space", "mp3"},
    {SfxClip::sfx_level_flying_to_chest, "sfx_level_flying_to_chest", "mp3"},
    {SfxClip::sfx_found_new_item, "sfx_found_new_item", "mp3"},
    {SfxClip::sfx_daily_gift_opening, "sfx_daily_gift_opening", "wav"},
    {SfxClip::sfx_daily_gift_claim, "sfx_daily_gift_claim", "wav"},
    {SfxClip::sfx_complete_level, "sfx_complete_level", "mp3"},
    {SfxClip::sfx_complete_goal, "sfx_complete_goal", "mp3"},
    {SfxClip::sfx_coins_reward, "sfx_coins_reward", "mp3"},
    {SfxClip::sfx_click, "sfx_click", "mp3"},
    {SfxClip::sfx_chest_filled_up_chest_opening, "sfx_chest_filled_up_chest_opening", "mp3"},
    {SfxClip::sfx_boosters_undo, "sfx_boosters_undo", "mp3"},
    {SfxClip::sfx_boosters_magnet, "sfx_boosters_magnet", "mp3"},
    {SfxClip::sfx_boosters_freeze, "sfx_boosters_freeze", "mp3"},
    {SfxClip::sfx_boosters_fan, "sfx_boosters_fan", "mp3"},
    {SfxClip::sfx_boosters_bounce, "sfx_boosters_bounce", "mp3"},
    {SfxClip::sfx_boosters_airplane, "sfx_boosters_airplane", "mp3"},
    {SfxClip::sfx_new_tool_hairbrush, "sfx_new_tool_hairbrush", "mp3"},
    {SfxClip::sfx_new_tool_lipstick, "sfx_new_tool_lipstick", "mp3"},
    {SfxClip::sfx_new_tool_powder, "sfx_new_tool_powder", "mp3"},
    {SfxClip::sfx_new_tool_soap, "sfx_new_tool_soap", "mp3"},
    {SfxClip::sfx_vo_cry_chapter1, "sfx_vo_cry_chapter1", "mp3"},
    {SfxClip::sfx_vo_giggle_chapter1, "sfx_vo_giggle_chapter1", "mp3"},
    {SfxClip::sfx_collect_items, "sfx_collect_items", "mp3"},
    {SfxClip::sfx_new_tool_appear, "sfx_new_tool_appear", "mp3"},
    {SfxClip::sfx_new_tool_apply, "sfx_new_tool_apply", "mp3"},
    {SfxClip::sfx_hover_item, "sfx_hover_item", "wav"},
    {SfxClip::sfx_reward_item_flyout_chest_, "sfx_reward_item_flyout_chest_", "wav"},
    {SfxClip::sfx_time_running_out, "sfx_time_running_out", ""},
    {SfxClip::sfx_loading_transition, "sfx_loading_transition", "wav"},
    {SfxClip::sfx_new_tool_accomplished, "sfx_new_tool_accomplished", "mp3"},
    {SfxClip::sfx_boosters_airplane_small, "sfx_boosters_airplane_small", "mp3"},
    {SfxClip::intro_story_pellamy, "intro_story_pellamy", ""},
    {SfxClip::sfx_3item_match, "sfx_3item_match", "wav"},
};

// Fixture that runs the real service against the shipped sounds. The tests judge loading and
// releasing by the asset manager's reference counts, and playback by the state of the four audio
// sources.
class SoundControllerTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        // Registered before Start so that a loader for clips is in place by the time anything is
        // requested.
        engine::AudioAssets::RegisterLoaders();
        Start();
    }
    // The event is static, so a handler left on it would outlive its test and write into local
    // variables that no longer exist.
    void TearDown() override { SoundController::onSFXLoopChangeToMute.Clear(); }

    // The service's object as the loading scene builds it; Start runs on the next frame.
    SoundController& Make() {
        // The four sources become children of the service's object, so they share its place in the
        // scene and its lifetime.
        GameObject& root = GameObject::Create("SoundController");
        auto source = [&](const char* name) {
            return engine::Ref<AudioSource>(
                GameObject::Create(name, &root.GetTransform()).AddComponent<AudioSource>());
        };
        auto bgm = source("BGM"), sfx = source("SFX"), loop = source("SFXLoop"), extra = source("BGMExtra");
        // Adding the component comes before its fields are filled, which works because Start waits
        // for the next frame. Start mutes or unmutes these sources, so all four must be assigned
        // before the Step below.
        auto& sc = root.AddComponent<SoundController>();
        sc.bgmAudioSource = bgm;
        sc.sFXAudioSource = sfx;
        sc.sFXLoopAudioSource = loop;
        sc.bgmExtra = extra;
        Step();
        return sc;
    }
    // Number of loads of this address that haven't been released yet. Zero means the service has
    // given the clip back.
    int Refs(const std::string& address) { return assets->ReferenceCount<AudioClip>(address); }
};

TEST(SfxClip, HasTheThirtyNineNamesWithTheirExtensions) {
    ASSERT_EQ(EnumMembers(SfxClip{}).size(), 39u);
    for (const auto& row : kClips) {
        EXPECT_EQ(EnumName(row.clip), row.name);
        // The extension is optional. An effect without one gives an empty value, which is compared
        // here as an empty string against the table's "".
        auto ext = SfxClipExtension(row.clip);
        EXPECT_EQ(ext ? std::string(EnumName(*ext)) : std::string(), row.extension) << row.name;
    }
    // The address is the folder, the name of the enumerator, a dot and the extension, so renaming
    // an enumerator also changes the file that is looked for.
    EXPECT_EQ(SoundController::EffectAddress(SfxClip::sfx_click, SoundExtension::mp3),
              "Assets/ZorvResources/Sounds/SFX/sfx_click.mp3");
    // Music takes a plain name and the mp3 extension is added for it, unlike effects, where the
    // extension is a parameter.
    EXPECT_EQ(SoundController::MusicAddress("bgm_wind"), "Assets/ZorvResources/Sounds/BGM/bgm_wind.mp3");
}

TEST_F(SoundControllerTest, EveryEffectAndTrackHasAFileThatDecodes) {
    std::vector<std::string> addresses;
    for (const auto& row : kClips)
        if (auto ext = SfxClipExtension(row.clip))
            addresses.push_back(SoundController::EffectAddress(row.clip, *ext));
    for (const char* m : {"bgm_home", "bgm_wind", "bgm_play"})
        addresses.push_back(SoundController::MusicAddress(m));
    // 39 rows less the 3 without an extension gives 36 effects, plus 3 music tracks. Without this
    // check a table that lost rows would make the loop pass on fewer files.
    ASSERT_EQ(addresses.size(), 36u + 3u);
    for (const auto& a : addresses) {
        auto task = AddressablesManager::Load<AudioClip>(a);
        Step(2);
        ASSERT_TRUE(task.IsDone()) << a;
        std::shared_ptr<AudioClip> clip = task.Result();
        // A positive length shows that the data was decoded, not just that a file was found.
        EXPECT_GT(clip->GetDuration(), 0.0) << a;
        // Pairs the load above with a release, so the clips don't pile up in memory over 39 files.
        AddressablesManager::ReleaseAsset(clip);
    }
}

TEST_F(SoundControllerTest, SwitchesMeanOffWhileTheirKeyIsPresent) {
    // With neither key stored both channels count as on, which is the state of a fresh install.
    EXPECT_TRUE(SoundController::GetMusicState());
    EXPECT_TRUE(SoundController::GetSoundState());
    // The values 7 and 0 show that the presence of the key decides, not its value: even a stored 0
    // means off.
    Prefs::SetInt("TURN_OFF_MUSIC", 7);
    Prefs::SetInt("TURN_OFF_SOUND", 0);
    std::vector<bool> announced;
    // The handler is added before the service exists because Start already announces the loop's
    // mute state, and that first call has to be heard.
    auto h = SoundController::onSFXLoopChangeToMute.Add([&](bool m) { announced.push_back(m); });
    SoundController& sc = Make();
    EXPECT_TRUE(sc.bgmAudioSource->IsMuted());
    EXPECT_TRUE(sc.bgmExtra->IsMuted());
    EXPECT_TRUE(sc.sFXAudioSource->IsMuted());
    EXPECT_TRUE(sc.sFXLoopAudioSource->IsMuted());
    EXPECT_EQ(Prefs::GetInt("TURN_OFF_MUSIC"), 1) << "rewritten as 1 at start";
    EXPECT_EQ(Prefs::GetInt("TURN_OFF_SOUND"), 1);
    // One entry for two switches: the start announces the state of the effects and says nothing
    // about the music.
    EXPECT_EQ(announced, std::vector<bool>{true});
    EXPECT_FALSE(SoundController::GetMusicState());

    sc.SetMuteBGM(false);
    sc.SetMuteSFX(false);
    // Switching a channel on deletes its key. Storing 0 instead would leave it switched off at the
    // next start.
    EXPECT_FALSE(Prefs::HasKey("TURN_OFF_MUSIC"));
    EXPECT_FALSE(Prefs::HasKey("TURN_OFF_SOUND"));
    EXPECT_FALSE(sc.bgmAudioSource->IsMuted());
    EXPECT_FALSE(sc.sFXLoopAudioSource->IsMuted());
    // The two calls above add a single false, so a listener hears about the change once.
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    // Taken off while the captured vector is still alive.
    SoundController::onSFXLoopChangeToMute.Remove(h);
}

TEST_F(SoundControllerTest, AdvertMuteLeavesSwitchedOffChannelsMuted) {
    SoundController& sc = Make();
    // The advert mute covers all four sources, whatever the player's switches say.
    sc.MuteBGSound(true);
    for (AudioSource* s :
         {sc.bgmAudioSource.Get(), sc.bgmExtra.Get(), sc.sFXAudioSource.Get(), sc.sFXLoopAudioSource.Get()})
        EXPECT_TRUE(s->IsMuted());
    sc.MuteBGSound(false);
    EXPECT_FALSE(sc.bgmAudioSource->IsMuted());
    EXPECT_FALSE(sc.sFXAudioSource->IsMuted());

    sc.SetMuteBGM(true);
    // Lifting the advert mute must look at each switch again. Unmuting everything would bring back
    // music that the player has turned off.
    sc.MuteBGSound(false);
    EXPECT_TRUE(sc.bgmAudioSource->IsMuted()) << "music switched off stays muted";
    EXPECT_TRUE(sc.bgmExtra->IsMuted());
    EXPECT_FALSE(sc.sFXAudioSource->IsMuted());
    EXPECT_TRUE(Prefs::HasKey("TURN_OFF_MUSIC")) << "the advert mute touches no key";
}

TEST_F(SoundControllerTest, MusicPlaysByNameAtHalfVolumeAndUnpausesFirst) {
    SoundController& sc = Make();
    // A paused source would stay silent when given a new clip, so the request has to lift the
    // pause before it plays.
    sc.bgmAudioSource->Pause();
    auto task = sc.LoadAddressableBGM("bgm_home", *sc.bgmAudioSource);
    // The name is recorded as soon as the request is made, before the clip has loaded. A later
    // request can therefore replace it while the first is still loading.
    EXPECT_EQ(sc.currentBGMString, "bgm_home");
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }));
    ASSERT_TRUE(sc.bgmAudioSource->GetClip());
    EXPECT_EQ(sc.bgmAudioSource->GetClip()->GetName(), "bgm_home");
    EXPECT_TRUE(sc.bgmAudioSource->IsPlaying());
    EXPECT_TRUE(sc.bgmAudioSource->IsLooping());
    EXPECT_FLOAT_EQ(sc.bgmAudioSource->GetVolume(), 0.5f);

    // The next track releases the one before.
    auto next = sc.LoadAddressableBGM("bgm_wind", *sc.bgmAudioSource);
    ASSERT_TRUE(StepUntil([&] { return next.IsDone(); }));
    EXPECT_EQ(sc.bgmAudioSource->GetClip()->GetName(), "bgm_wind");
    // Loading bgm_wind has to give back the clip it replaces; otherwise one track would stay in
    // memory for each change of screen.
    EXPECT_EQ(Refs(SoundController::MusicAddress("bgm_home")), 0);
    // Stopping detaches the clip from the source and then gives up the service's last reference to
    // it.
    sc.StopBG();
    EXPECT_FALSE(sc.bgmAudioSource->GetClip());
    EXPECT_EQ(Refs(SoundController::MusicAddress("bgm_wind")), 0);
}

TEST_F(SoundControllerTest, TwoQuickMusicRequestsEndOnTheLaterTrack) {
    SoundController& sc = Make();
    // Both requests use the same source and no frame runs between them, so two loads are under way
    // at once and the order in which they finish must not matter.
    auto first = sc.LoadAddressableBGM("bgm_play", *sc.bgmAudioSource);
    auto second = sc.LoadAddressableBGM("bgm_home", *sc.bgmAudioSource);
    ASSERT_TRUE(StepUntil([&] { return first.IsDone() && second.IsDone(); }));
    // A few more frames after both tasks have ended would show a late write by the older request.
    Step(3);
    EXPECT_EQ(sc.bgmAudioSource->GetClip()->GetName(), "bgm_home");
    EXPECT_EQ(sc.currentBGMString, "bgm_home");
    EXPECT_EQ(Refs(SoundController::MusicAddress("bgm_play")), 0) << "the stale track is released";
}

TEST_F(SoundControllerTest, AMissingTrackLogsAndLeavesTheMusicSilent) {
    SoundController& sc = Make();
    // Opened after the service is built, so that messages from its start are not in the count.
    engine::LogCapture log;
    auto task = sc.LoadAddressableBGM("bgm_nowhere", *sc.bgmAudioSource);
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }));
    // The failed load is caught inside and logged once. A caller that awaits the task gets a
    // normal end and needs no handling of its own.
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_EQ(log.Count("LoadBGMAudio "), 1u);
    EXPECT_FALSE(sc.bgmAudioSource->GetClip());
}

TEST_F(SoundControllerTest, AnEffectPlaysOnceAndIsReleasedWhenItEnds) {
    SoundController& sc = Make();
    const std::string click = SoundController::EffectAddress(SfxClip::sfx_click, SoundExtension::mp3);
    // Without an extension the call uses mp3, as the reference count on the mp3 address shows
    // further down.
    auto task = sc.LoadAddressableSFX(SfxClip::sfx_click);
    ASSERT_TRUE(StepUntil([&] { return sc.sFXAudioSource->IsPlaying(); }));
    EXPECT_EQ(Refs(click), 1);
    // The task lasts as long as the sound does, because the clip may be released only after the
    // source has finished with it.
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }));
    EXPECT_FALSE(sc.sFXAudioSource->IsPlaying());
    EXPECT_EQ(Refs(click), 0);
}

TEST_F(SoundControllerTest, ALaterEffectCancelsOneStillLoadingAndOutlivesOneSounding) {
    SoundController& sc = Make();
    const std::string click = SoundController::EffectAddress(SfxClip::sfx_click, SoundExtension::mp3);
    const std::string coins = SoundController::EffectAddress(SfxClip::sfx_coins_reward, SoundExtension::mp3);
    auto loading = sc.LoadAddressableSFX(SfxClip::sfx_click);
    // The later effect comes in the Tasks phase where the first one's delay ends, before its clip has loaded
    // (loads that are ready complete within the same phase).
    std::optional<engine::Task<void>> later;
    // The lambda has a name because its coroutine reaches the captured variables through the
    // closure object. A temporary closure would be gone when the coroutine resumes after the
    // delay.
    auto requestLater = [&]() -> engine::Task<void> {
        co_await engine::Delay(0);
        later = sc.LoadAddressableSFX(SfxClip::sfx_coins_reward);
    };
    // The task is kept in a variable so that the coroutine has an owner while it waits.
    engine::Task<void> request = requestLater();
    ASSERT_TRUE(StepUntil([&] { return loading.IsDone(); }));
    ASSERT_TRUE(later);
    EXPECT_TRUE(loading.IsCanceled()) << "the earlier effect never sounds";
    // Cancelling before the sound starts must also hand back whatever was loaded, so no reference
    // to the click remains.
    EXPECT_EQ(Refs(click), 0);
    ASSERT_TRUE(StepUntil([&] { return sc.sFXAudioSource->IsPlaying(); }));

    // A third effect while the second sounds: both play on; the second's clip is not released.
    auto third = sc.LoadAddressableSFX(SfxClip::sfx_click);
    ASSERT_TRUE(StepUntil([&] { return later->IsDone(); }));
    // The third request cancels the second one's task although its sound plays on. The wait that
    // would have released the coins clip is cut short, so its count stays at 1.
    EXPECT_TRUE(later->IsCanceled());
    EXPECT_EQ(Refs(coins), 1);
    ASSERT_TRUE(StepUntil([&] { return third.IsDone(); }));
    // The last request has nothing after it to cancel it, so it runs to its end and releases its
    // clip as usual.
    EXPECT_FALSE(third.IsCanceled());
    EXPECT_EQ(Refs(click), 0);
}

TEST_F(SoundControllerTest, ADelayedEffectStillPlaysAfterItsDelay) {
    SoundController& sc = Make();
    const std::string star =
        SoundController::EffectAddress(SfxClip::sfx_star_flying_to_chest, SoundExtension::mp3);
    // Waits out its delay of 80 while the quick effect is requested and starts. The newer request
    // must not wipe out one that is still waiting.
    auto delayed = sc.LoadAddressableSFX(SfxClip::sfx_star_flying_to_chest, SoundExtension::mp3, 80);
    auto quick = sc.LoadAddressableSFX(SfxClip::sfx_click);
    // Both conditions are needed: the source may be playing the click, and only the reference
    // count tells that the star clip has been loaded too.
    bool starHeard = StepUntil([&] { return Refs(star) == 1 && sc.sFXAudioSource->IsPlaying(); }, 60);
    EXPECT_TRUE(starHeard);
    ASSERT_TRUE(StepUntil([&] { return delayed.IsDone() && quick.IsDone(); }));
}

TEST_F(SoundControllerTest, EffectsPlayMutedWhileSoundIsOff) {
    // Stored before the service is built, because Start turns the key into the mute state of the
    // sources.
    Prefs::SetInt("TURN_OFF_SOUND", 1);
    SoundController& sc = Make();
    auto task = sc.LoadAddressableSFX(SfxClip::sfx_3item_match, SoundExtension::wav);
    // With sound off the effect is still loaded and played, with the source muted. Its task
    // therefore keeps the same timing whether sound is on or off.
    ASSERT_TRUE(StepUntil([&] { return sc.sFXAudioSource->IsPlaying(); }));
    EXPECT_TRUE(sc.sFXAudioSource->IsMuted());
}

TEST_F(SoundControllerTest, TheLoopPlaysUntilStoppedAndUnloaded) {
    SoundController& sc = Make();
    const std::string freeze =
        SoundController::EffectAddress(SfxClip::sfx_boosters_freeze, SoundExtension::mp3);
    auto task = sc.LoadAddressableSFXLoop(SfxClip::sfx_boosters_freeze);
    // The loop's task ends once the sound is running, unlike that of a single effect, which waits
    // for the end of the clip. A loop has no such end, so someone has to stop it.
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }));
    EXPECT_TRUE(sc.sFXLoopAudioSource->IsPlaying());
    EXPECT_TRUE(sc.sFXLoopAudioSource->IsLooping());
    // Stops the source and releases its clip in one call. Stopping alone would leave the reference
    // count at 1.
    sc.StopAndUnload(*sc.sFXLoopAudioSource);
    EXPECT_FALSE(sc.sFXLoopAudioSource->IsPlaying());
    EXPECT_EQ(Refs(freeze), 0);
}

TEST_F(SoundControllerTest, ASecondServiceRemovesItsOwnObject) {
    SoundController& first = Make();
    engine::Ref<GameObject> other(GameObject::Create("Copy"));
    // The copy has none of its audio sources assigned, so it has to notice the existing instance
    // before it touches any of them.
    other->AddComponent<SoundController>();
    Step();
    // The first service keeps its place, so references taken to it earlier stay valid.
    EXPECT_EQ(SoundController::instance.Get(), &first);
    EXPECT_FALSE(other) << "the copy's object is destroyed";
}

}  // namespace
