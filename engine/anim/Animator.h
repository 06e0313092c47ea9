#pragma once
// Plays AnimationClips on its object and the objects below it, in scaled game time: samples every curve
// each frame in the Update phase and raises the clip's events in order (once per loop for a looping clip)
// through AnimationEvents on the animator's own object. A one-shot clip holds its last pose
// and stops. A component; the clips are its own copies.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Animator : public Component {
  public:
    void AddClip(AnimationClip clip);
    // Plays from the start; false with a log line when there is no clip of that name.
    bool Play(std::string_view clipName);
    // Stops where it is; no more events.
    void Stop();
    bool IsPlaying() const { return current >= 0; }
    // Seconds into the playing clip (wrapped for a loop).
    float GetTime() const { return time; }
    float GetSpeed() const { return speed; }
    void SetSpeed(float value) { speed = value < 0 ? 0 : value; }
    // The clip Start plays, when set.
    void SetDefaultClip(std::string name) { defaultClip = std::move(name); }

    // Samples the current clip at `seconds` and moves on from there, raising the events passed.
    void Advance(float seconds);

    // A one-shot clip reached its end (after its last events).
    Event<Animator&> onFinished;

  protected:
    void Start() override;
    void Update() override;

  private:
    struct Binding {
        Ref<GameObject> target;  // empty: the path found nothing (logged at Play)
    };
    void Sample(float at);
    void Raise(float from, float to, bool withEnd);

    std::vector<AnimationClip> clips;
    std::vector<Binding> bindings;  // one per curve of the current clip
    std::string defaultClip;
    int current = -1;
    float time = 0;
    float speed = 1;
};

}  // namespace engine
