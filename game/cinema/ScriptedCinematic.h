#pragma once
// A skeleton cinematic driven by a script: steps run in time and wait, in between, for the next named
// event of the character skeleton's animation. Every wait and effect of the script goes through the
// skip token, so once Skip has taken over or the cinematic is gone, no later step moves the camera or
// writes a text. A base of the template's root component; the subclass writes the script.
#include <span>
#include <string>
#include <string_view>

#include "engine/events/EventHandle.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/cinema/IntroState.h"
#include "game/cinema/SpineCinematic.h"
#include "game/foundation/AssetHold.h"

namespace engine {
class SkeletonAnimation;
struct SkeletonData;
class Text;
class WorldText;
struct SkeletonEvent;
struct TrackEntry;
}  // namespace engine

class ScriptedCinematic : public SpineCinematic {
  public:
    static constexpr const char* kTable = "StoryIntro";
    static constexpr const char* kSkeleton = "Assets/ZorvResources/Skeletons/Story6Cinematic.json";

    engine::Ref<engine::SkeletonAnimation> characterSkeleton;
    IntroState introState = IntroState::Run;

    // The skeleton's event listener: an event of one of the class's names lets the script go on.
    void HandleEvent(engine::TrackEntry& trackEntry, const engine::SkeletonEvent& event);
    // The names of the events that move the script on.
    virtual std::span<const std::string_view> EventNames() const = 0;

  protected:
    // Loads the skeleton and adds the listener.
    void Start() override;
    void OnDisable() override;

    // --- script steps; each throws OperationCanceledException once the skip token is cancelled
    // Waits for the skeleton (loaded at start), then plays the animation once on track 0.
    engine::Task<void> PlayAnimation(std::string name);
    engine::Task<void> Wait(int milliseconds);
    // introState := Wait, then once a frame until an event sets Run.
    engine::Task<void> WaitForEvent();
    // Types the line of the table's key at seconds per character; once typed it fades out 1 s later.
    void SpeechLine(engine::WorldText& text, const std::string& key, float timePerCharacter);
    // Shows a narration line fading in; it fades out holdSeconds after.
    void Narrate(engine::Text& text, const std::string& line, float holdSeconds);
    // The main camera to pos and orthographic size over seconds (0: at once).
    void CameraTo(engine::Vector3 pos, float size, float seconds);
    void CameraSize(float size, float seconds);

  private:
    engine::Task<void> LoadSkeleton();
    engine::EventHandle eventHandle;
    AssetHold<engine::SkeletonData> skeletonData;  // loaded here, given back with this object
};
