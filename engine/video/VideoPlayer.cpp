/*
 * Runs a decoder on a worker thread and shows its pictures by the player's own clock. PrepareAsync
 * starts the worker and polls once a frame until the first picture is ready; Play starts the
 * clock, and Update swaps due pictures into the target and notices the end. Both threads meet only
 * in Shared, where a mutex guards the queue and the results, and used buffers travel back to the
 * worker for reuse. Stopping joins the worker, so no thread outlives its player.
 */
#include "engine/video/VideoPlayer.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Ref.h"
#include "engine/task/Awaitables.h"
#include "engine/video/VideoException.h"

namespace engine {

namespace {
// Frames decoded ahead: enough to ride out a slow frame of the decoder, few enough to keep memory down
// (a 1214x1620 frame is 7.9 MB).
constexpr std::size_t Ahead = 3;
}  // namespace

// Held by a shared_ptr on both sides. The paths and sizes above the mutex are written before the
// thread starts and only read afterwards, so they need no lock.
struct VideoPlayer::Shared {
    struct Frame {
        std::vector<std::uint8_t> rgba;
        double time = 0;
    };
    std::string path;
    int outWidth = 0, outHeight = 0;
    std::atomic<bool> abort{false};

    std::mutex mutex;  // guards everything below
    std::condition_variable wake;
    bool prepared = false;  // the first frame is decoded
    bool ended = false;     // the worker has finished, at the end or on error
    std::string error;
    VideoInfo info;
    std::vector<Frame> ready;                      // decoded, oldest first
    std::vector<std::vector<std::uint8_t>> spare;  // buffers to decode into again
};

// A copy points at the same target texture but starts idle, without worker, clock or event
// handlers from the original.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other), source(other.source), target(other.target) {}

// Destroying a std::thread that is still joinable would terminate the program.
VideoPlayer::~VideoPlayer() {
    StopWorker();
}

void VideoPlayer::OnDestroy() {
    Stop();
}

// Static and given only Shared, so the worker never touches the component, which belongs to the
// main thread.
void VideoPlayer::Work(std::shared_ptr<Shared> s) {
    std::string error;
    auto decoder = VideoDecoder::Open(s->path, s->abort, error, s->outWidth, s->outHeight);
    {
        std::lock_guard lock(s->mutex);
        if (!decoder) {
            s->error = error;
            s->ended = true;
            return;
        }
        s->info = decoder->Info();
        // The output size replaces the file's: a 1920x1080 video decoded for a 960x540 target
        // reports 960x540, and PrepareAsync compares that with the target.
        s->info.width = decoder->OutputWidth();
        s->info.height = decoder->OutputHeight();
    }
    for (;;) {
        std::vector<std::uint8_t> buffer;
        {
            std::unique_lock lock(s->mutex);
            // Only the worker adds to ready, and one picture per pass, so the queue never grows
            // beyond Ahead.
            s->wake.wait(lock, [&] { return s->abort.load() || s->ready.size() < Ahead; });
            if (s->abort) return;
            if (!s->spare.empty()) {
                buffer = std::move(s->spare.back());
                s->spare.pop_back();
            }
        }
        double time = 0;
        // Decoding runs without the lock; otherwise Update would wait for it.
        const bool ok = decoder->Next(buffer, time, error);
        std::lock_guard lock(s->mutex);
        // Pictures already queued stay there for Update to show; ended only says that no more will
        // come.
        if (!ok) {
            s->error = error;
            s->ended = true;
            return;
        }
        s->ready.push_back({std::move(buffer), time});
        s->prepared = true;
    }
}

// After one call there is no worker and no Shared left, so a further call does nothing.
void VideoPlayer::StopWorker() {
    if (shared) {
        shared->abort = true;
        shared->wake.notify_all();
    }
    // Bounded: the worker checks the flag between frames and FFmpeg's reads check it too.
    if (worker.joinable()) worker.join();
    shared.reset();
}

Task<void> VideoPlayer::PrepareAsync(float timeLimitSeconds) {
    // Ends an earlier worker first: assigning to a joinable std::thread would terminate the
    // program. It also raises the generation, which is why the number is read only afterwards.
    Stop();
    const std::string path = source.string();
    if (path.empty()) throw VideoException("video: no source file is set");
    const std::uint64_t generation = prepareGeneration;
    shared = std::make_shared<Shared>();
    shared->path = path;
    if (target) {
        shared->outWidth = target->GetWidth();
        shared->outHeight = target->GetHeight();
    }
    shared->ready.reserve(Ahead + 1);
    shared->spare.reserve(Ahead + 2);
    worker = std::thread(Work, shared);
    // The component may be destroyed during a wait, so after each one it is reached through this
    // Ref and not through this.
    const Ref<VideoPlayer> self(this);
    const double start = Time::UnscaledTime();
    for (;;) {
        co_await NextFrame();
        VideoPlayer* p = self.Get();
        if (!p) throw VideoException("video '" + path + "': its player went away while it was prepared");
        // Has to come before p->shared is used: Stop resets that pointer, and a newer prepare
        // replaces it.
        if (p->prepareGeneration != generation)
            throw VideoException("video '" + path + "': stopped while it was prepared");
        bool prepared = false, ended = false;
        std::string error;
        {
            std::lock_guard lock(p->shared->mutex);
            prepared = p->shared->prepared;
            ended = p->shared->ended;
            error = p->shared->error;
            p->info = p->shared->info;
        }
        // The limit is checked first: readiness seen only after the limit has passed is too late.
        if (Time::UnscaledTime() - start > timeLimitSeconds) {
            p->StopWorker();
            throw VideoException(fmt::format("video '{}': not prepared within {} s", path, timeLimitSeconds));
        }
        // An error fails the prepare even if the first picture was decoded before it. An end
        // without error and without a picture means an empty stream.
        if (!error.empty() || (ended && !prepared)) {
            p->StopWorker();
            throw VideoException(error.empty() ? "video '" + path + "': has no frames" : error);
        }
        if (!prepared) continue;
        if (!p->target || p->target->GetWidth() != p->info.width || p->target->GetHeight() != p->info.height)
            p->target = RenderTexture::Create(p->info.width, p->info.height);
        co_return;
    }
}

bool VideoPlayer::IsPrepared() const {
    if (!shared) return false;
    std::lock_guard lock(shared->mutex);
    return shared->prepared;
}

void VideoPlayer::Play() {
    if (!IsPrepared()) {
        Log::Format("video '{}': Play before it is prepared is ignored", source.string());
        return;
    }
    playing = true;
    // The clock restarts at 0, so a first picture with time 0 is due at the next Update.
    playTime = 0;
    shownTime = 0;
    framesShown = 0;
}

void VideoPlayer::Stop() {
    playing = false;
    // A PrepareAsync still waiting sees the changed number when it resumes, and throws.
    ++prepareGeneration;
    StopWorker();
}

void VideoPlayer::ClearTarget() {
    if (!target) return;
    std::vector<std::uint8_t> blank(static_cast<std::size_t>(target->GetWidth()) * target->GetHeight() * 4,
                                    0);
    target->SwapPixels(blank);
}

void VideoPlayer::Update() {
    if (!playing || !shared) return;
    playTime += Time::UnscaledDeltaTime();
    bool finished = false;
    std::string error;
    {
        std::lock_guard lock(shared->mutex);
        auto& ready = shared->ready;
        // Counts the pictures whose time has come. With times 0, 0.04 and 0.08 and a clock of
        // 0.05, due is 2: the first is dropped, the second shown, the third stays queued.
        std::size_t due = 0;
        while (due < ready.size() && ready[due].time <= playTime) ++due;
        if (due > 0) {
            // Late frames are dropped; the newest due one is shown.
            for (std::size_t i = 0; i + 1 < due; ++i) shared->spare.push_back(std::move(ready[i].rgba));
            Shared::Frame& shown = ready[due - 1];
            if (target && target->SwapPixels(shown.rgba) && !shown.rgba.empty())
                shared->spare.push_back(std::move(shown.rgba));
            shownTime = shown.time;
            ++framesShown;
            ready.erase(ready.begin(), ready.begin() + static_cast<std::ptrdiff_t>(due));
            shared->wake.notify_one();
        }
        // The last picture stays up for its own length: at 25 frames a second one shown at 9.96 s
        // ends the video at 10 s. Without a known rate it gets no extra time.
        const double frameLength = info.frameRate > 0 ? 1.0 / info.frameRate : 0;
        finished = shared->ended && ready.empty() && playTime >= shownTime + frameLength;
        error = shared->error;
    }
    if (!finished) return;
    // A stream that breaks mid-way ends as if it had reached its end, so whoever waits goes on.
    if (!error.empty()) Log::Write(error);
    playing = false;
    // Runs after the lock is released: the worker may need the mutex before it can exit, and
    // joining it while holding that would deadlock.
    StopWorker();
    // Raised last, with the player already idle, so a handler may start a new prepare without this
    // call undoing it.
    loopPointReached.Invoke(*this);
}

}  // namespace engine
