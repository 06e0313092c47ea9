#pragma once
// Reads the video stream of a local file with FFmpeg and turns each frame into RGBA8 rows, bottom row first
// as textures keep them. Only the "file" protocol is allowed, so a path can never reach the network or
// another of FFmpeg's protocols. Blocking; the VideoPlayer runs it on its worker thread. Not copyable.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct VideoInfo {
    int width = 0, height = 0;
    double frameRate = 0;  // frames a second
    double duration = 0;   // seconds
    long frameCount = 0;   // as the container states it; 0 when it does not
};

class VideoDecoder {
  public:
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Null with error set ("video '<path>': ...") when the file is missing or is no readable video. While
    // abort reads true, FFmpeg's blocking reads give up, so a worker stops within one read. Frames come out
    // scaled to outWidth x outHeight; 0 keeps the video's own size.
    static std::unique_ptr<VideoDecoder> Open(const std::string& path, const std::atomic<bool>& abort,
                                              std::string& error, int outWidth = 0, int outHeight = 0);

    const VideoInfo& Info() const { return info; }
    int OutputWidth() const { return outWidth; }
    int OutputHeight() const { return outHeight; }
    // The next frame into rgba (resized to output width * height * 4 when it is not) and its time in seconds.
    // False at the end of the stream (error empty) or on a broken stream (error set).
    bool Next(std::vector<std::uint8_t>& rgba, double& seconds, std::string& error);

  private:
    VideoDecoder() = default;
    struct Av;  // FFmpeg's objects, kept out of this header
    std::unique_ptr<Av> av;
    std::string path;
    VideoInfo info;
    int outWidth = 0, outHeight = 0;
};

}  // namespace engine
