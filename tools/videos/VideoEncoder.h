#pragma once
// Writes an H.264 video in an MP4 file through the installed FFmpeg libraries, one RGBA picture a frame, in
// bit-exact mode (no dates, one encoder thread) so the same pictures give the same bytes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ClipFormat {
    int width = 240, height = 320;  // even, as 4:2:0 needs
    int fps = 30;
    int frames = 60;
    const char* preset = "medium";  // x264's speed and size trade-off
};

class VideoEncoder {
  public:
    // Fills rgba (width * height * 4, top row first) with frame `index`.
    using Painter = std::function<void(int index, std::vector<std::uint8_t>& rgba)>;
    // False with error set when the file cannot be written or no H.264 encoder exists.
    static bool Write(const std::string& path, const ClipFormat& clip, const Painter& paint,
                      std::string& error);
};

// The sample clip: a pastel gradient whose hue drifts and an orange ball crossing it, 2 s at 30 fps.
void PaintSampleFrame(const ClipFormat& clip, int index, std::vector<std::uint8_t>& rgba);
