#pragma once
// Plays a video file into a render texture (which a RawImage shows): a worker thread decodes a few frames
// ahead, and each frame the player hands over the frame that is due by swapping buffers, so the frame loop
// never waits on the decoder. Plays in unscaled time, at the file's own pace, dropping frames it is late
// for. A component; the worker lives from a prepare until Stop, a failed prepare or the component's end.
//
// States: idle -> preparing (PrepareAsync) -> prepared (first frame decoded) -> playing (Play) -> idle again
// at the end (loopPointReached, raised once, in the Update phase) or on Stop. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/events/Event.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoPlayer : public Component {
  public:
    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer& other);
    ~VideoPlayer() override;

    // A local file (resolved through the asset catalogue by the caller). Takes effect at the next prepare.
    void SetSource(std::filesystem::path file) { source = std::move(file); }
    const std::filesystem::path& GetSource() const { return source; }
    // Where frames go; a prepare makes one of the video's size when none is set or its size differs.
    const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { target = std::move(texture); }

    // Opens the source and decodes its first frame on the worker; completes in a later frame. Throws
    // VideoException naming the file when it is missing or no readable video, or when it is not ready
    // within timeLimit seconds of unscaled time (checked once a frame); the worker is stopped then.
    Task<void> PrepareAsync(float timeLimitSeconds = 10);
    bool IsPrepared() const;
    // From the first frame; nothing when not prepared (logged).
    void Play();
    // Stops playing and the worker; the texture keeps its last frame (ClearTarget blanks it).
    void Stop();
    bool IsPlaying() const { return playing; }
    // Fills the target with transparent black.
    void ClearTarget();

    // Known once prepared.
    const VideoInfo& GetInfo() const { return info; }
    // Frames shown since Play, and the time of the one on screen (seconds).
    long GetFramesShown() const { return framesShown; }
    double GetTime() const { return shownTime; }

    // The video reached its end; raised once per play.
    Event<VideoPlayer&> loopPointReached;

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    struct Shared;
    static void Work(std::shared_ptr<Shared> shared);
    void StopWorker();

    std::filesystem::path source;
    std::shared_ptr<RenderTexture> target;
    std::shared_ptr<Shared> shared;
    std::thread worker;
    VideoInfo info;
    bool playing = false;
    double playTime = 0;
    double shownTime = 0;
    long framesShown = 0;
    std::uint64_t prepareGeneration = 0;  // a newer prepare or a Stop ends an older one's wait
};

}  // namespace engine
