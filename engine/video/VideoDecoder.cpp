/*
 * Opens a video file, finds its best video stream and hands out its pictures one at a time, scaled
 * and converted to RGBA. Open builds the whole FFmpeg chain (container, codec, scaler, packet,
 * frame) and fills in the stream's facts; Next then pumps packets through that chain until a
 * picture falls out. All FFmpeg objects belong to one Av, so dropping the decoder at any stage
 * frees what exists so far. The abort flag given to Open is kept by address and must outlive the
 * decoder.
 */
#include "engine/video/VideoDecoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg polls this during blocking work and gives up on a nonzero result. Relaxed order is
// enough, as the flag announces no other data.
int Interrupt(void* opaque) {
    return static_cast<const std::atomic<bool>*>(opaque)->load(std::memory_order_relaxed) ? 1 : 0;
}
}  // namespace

// Owns the FFmpeg objects. The free functions accept null, so an Av that Open left half built can
// be destroyed as well.
struct VideoDecoder::Av {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool flushing = false;  // the file is read to its end; the decoder gives out what it holds

    ~Av() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, const std::atomic<bool>& abort,
                                                 std::string& error, int outWidth, int outHeight) {
    // FFmpeg's own chatter about damaged streams would flood stderr; our error names the file once.
    static std::once_flag quiet;
    // The log level is global to the process, hence set once and not per decoder.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    std::unique_ptr<VideoDecoder> d(new VideoDecoder());
    d->path = path;
    d->av = std::make_unique<Av>();
    Av& av = *d->av;
    // Returning its result from Open also destroys d, which releases everything allocated up to
    // that point.
    auto fail = [&](std::string_view what) {
        error = fmt::format("video '{}': {}", path, what);
        return nullptr;
    };
    // Allocated by hand rather than by avformat_open_input, so that the interrupt callback is in
    // place before the first read.
    av.format = avformat_alloc_context();
    if (!av.format) return fail("out of memory");
    av.format->interrupt_callback = {Interrupt, const_cast<std::atomic<bool>*>(&abort)};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // "file:" keeps a name such as "concat:a|b" or "http://..." a plain file name.
    int rc = avformat_open_input(&av.format, ("file:" + path).c_str(), nullptr, &options);
    // Opening takes out the options it used; what is left is still ours to free, on failure too. A
    // failed open has already freed the context and nulled av.format.
    av_dict_free(&options);
    if (rc < 0) return fail(fmt::format("cannot open ({})", AvError(rc)));
    if ((rc = avformat_find_stream_info(av.format, nullptr)) < 0)
        return fail(fmt::format("cannot read its streams ({})", AvError(rc)));
    const AVCodec* codec = nullptr;
    av.stream = av_find_best_stream(av.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (av.stream < 0 || !codec) return fail("has no video stream this build can decode");
    const AVStream* st = av.format->streams[av.stream];
    av.codec = avcodec_alloc_context3(codec);
    if (!av.codec || avcodec_parameters_to_context(av.codec, st->codecpar) < 0)
        return fail("bad codec parameters");
    av.codec->thread_count = 2;
    if ((rc = avcodec_open2(av.codec, codec, nullptr)) < 0)
        return fail(fmt::format("cannot start its decoder ({})", AvError(rc)));
    // The limit also keeps later sizes within int: 8192 * 4 is a stride of 32768 bytes, and 8192
    // such rows make 268435456 bytes.
    const int w = av.codec->width, h = av.codec->height;
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return fail(fmt::format("has an unusable size {}x{}", w, h));
    // Each side falls back on its own, so giving only a width keeps the video's height and changes
    // the picture's proportions.
    d->outWidth = outWidth > 0 && outWidth <= 8192 ? outWidth : w;
    d->outHeight = outHeight > 0 && outHeight <= 8192 ? outHeight : h;
    av.scaler = sws_getContext(w, h, av.codec->pix_fmt, d->outWidth, d->outHeight, AV_PIX_FMT_RGBA,
                               SWS_BILINEAR, nullptr, nullptr, nullptr);
    av.packet = av_packet_alloc();
    av.frame = av_frame_alloc();
    if (!av.scaler || !av.packet || !av.frame) return fail("cannot convert its pixel format");

    d->info.width = w;
    d->info.height = h;
    // The nominal rate: the average one counts the last frame's display time as missing.
    const AVRational rate =
        st->r_frame_rate.num > 0 && st->r_frame_rate.den > 0 ? st->r_frame_rate : st->avg_frame_rate;
    d->info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    if (st->duration > 0)
        d->info.duration = static_cast<double>(st->duration) * av_q2d(st->time_base);
    else if (av.format->duration > 0)
        d->info.duration = static_cast<double>(av.format->duration) / AV_TIME_BASE;
    // A stated count can lengthen the duration but never shorten it: 250 frames at 25 a second
    // raise a stated 9.96 s to 10 s.
    d->info.frameCount = st->nb_frames > 0 ? static_cast<long>(st->nb_frames) : 0;
    // Until the last frame has been shown for its own length.
    if (d->info.frameCount > 0 && d->info.frameRate > 0)
        d->info.duration = std::max(d->info.duration, d->info.frameCount / d->info.frameRate);
    return d;
}

// Asks the codec for a picture first and feeds it one packet only when it wants more, since a
// packet may yield no picture or several. error is not cleared here: pass it in empty to tell the
// end of the stream from a failure.
bool VideoDecoder::Next(std::vector<std::uint8_t>& rgba, double& seconds, std::string& error) {
    Av& av = *this->av;
    for (;;) {
        int rc = avcodec_receive_frame(av.codec, av.frame);
        if (rc == 0) {
            const int w = outWidth, h = outHeight;
            const std::size_t stride = static_cast<std::size_t>(w) * 4;
            rgba.resize(stride * static_cast<std::size_t>(h));
            // A negative stride from the last row writes the picture bottom row first.
            std::uint8_t* dst[4] = {rgba.data() + stride * static_cast<std::size_t>(h - 1), nullptr, nullptr,
                                    nullptr};
            // For a 4x3 picture the stride is 16: writing starts at byte 32 and goes on at 16 and
            // 0.
            int dstStride[4] = {-static_cast<int>(stride), 0, 0, 0};
            sws_scale(av.scaler, av.frame->data, av.frame->linesize, 0, info.height, dst, dstStride);
            const std::int64_t pts =
                av.frame->best_effort_timestamp != AV_NOPTS_VALUE ? av.frame->best_effort_timestamp : 0;
            const AVStream* st = av.format->streams[av.stream];
            const std::int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
            // Counted from the stream's own start: a timestamp of 1040 with a start of 1000 and a
            // time base of 1/1000 gives 0.04 s.
            seconds = static_cast<double>(pts - start) * av_q2d(st->time_base);
            av_frame_unref(av.frame);
            return true;
        }
        if (rc == AVERROR_EOF) return false;
        if (rc != AVERROR(EAGAIN)) {
            error = fmt::format("video '{}': broken frame ({})", path, AvError(rc));
            return false;
        }
        if (av.flushing) return false;
        rc = av_read_frame(av.format, av.packet);
        if (rc == AVERROR_EOF) {
            av.flushing = true;
            // A null packet starts draining: the pictures the codec still holds come out of the
            // next receives, then AVERROR_EOF ends the loop.
            avcodec_send_packet(av.codec, nullptr);
            continue;
        }
        // A read given up because of the abort flag ends here too, as an error.
        if (rc < 0) {
            error = fmt::format("video '{}': cannot read on ({})", path, AvError(rc));
            return false;
        }
        // Packets of other streams, such as sound, are dropped; rc then keeps the read's success.
        if (av.packet->stream_index == av.stream) rc = avcodec_send_packet(av.codec, av.packet);
        // Released before rc is checked, so the error return leaves no packet data behind.
        av_packet_unref(av.packet);
        if (rc < 0 && rc != AVERROR(EAGAIN)) {
            error = fmt::format("video '{}': broken data ({})", path, AvError(rc));
            return false;
        }
    }
}

}  // namespace engine
