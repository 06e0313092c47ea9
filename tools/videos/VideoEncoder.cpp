/*
 * Encodes painted RGBA frames as H.264 in an MP4 file. Write sets up the muxer, encoder, frame and
 * colour converter in the order FFmpeg needs, then for each frame calls the painter, converts to
 * 4:2:0, sends the frame to the encoder and lets Drain move finished packets into the file. A
 * final flush and the trailer complete it. PaintSampleFrame is a painter body that computes its
 * picture from the frame index alone.
 */
#include "tools/videos/VideoEncoder.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

// Owns the FFmpeg objects of one Write call, so a return at any stage frees what exists by then;
// the free functions accept null. The file handle must be closed before the format context that
// points to it is freed.
struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    ~Output() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format && format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

// Moves every packet that is ready into the file. EAGAIN means the encoder wants more frames and
// EOF that it is flushed; both are normal ends.
bool Drain(Output& o, AVStream* stream) {
    for (;;) {
        const int rc = avcodec_receive_packet(o.codec, o.packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return false;
        // The muxer may change the stream's time base when the header is written. With 1/15360
        // instead of 1/30, a timestamp of 1 becomes 512.
        av_packet_rescale_ts(o.packet, o.codec->time_base, stream->time_base);
        o.packet->stream_index = stream->index;
        if (av_interleaved_write_frame(o.format, o.packet) < 0) return false;
    }
}

}  // namespace

bool VideoEncoder::Write(const std::string& path, const ClipFormat& clip, const Painter& paint,
                         std::string& error) {
    av_log_set_level(AV_LOG_ERROR);
    Output o;
    auto fail = [&](const std::string& what) {
        error = path + ": " + what;
        return false;
    };
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec) return fail("this FFmpeg build has no H.264 encoder");
    if (avformat_alloc_output_context2(&o.format, nullptr, "mp4", path.c_str()) < 0)
        return fail("no mp4 muxer");
    o.format->flags |= AVFMT_FLAG_BITEXACT;
    AVStream* stream = avformat_new_stream(o.format, nullptr);
    o.codec = avcodec_alloc_context3(codec);
    if (!stream || !o.codec) return fail("out of memory");
    o.codec->width = clip.width;
    o.codec->height = clip.height;
    o.codec->time_base = {1, clip.fps};
    o.codec->framerate = {clip.fps, 1};
    o.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    o.codec->gop_size = clip.fps;
    o.codec->thread_count = 1;
    o.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // MP4 keeps the codec's parameter sets in its header, not in the packets. The flag must be set
    // before the encoder opens, and the parameters are copied to the stream after that, once they
    // exist.
    if (o.format->oformat->flags & AVFMT_GLOBALHEADER) o.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(o.codec->priv_data, "preset", clip.preset, 0);
    av_opt_set(o.codec->priv_data, "crf", "26", 0);
    if (avcodec_open2(o.codec, codec, nullptr) < 0) return fail("cannot start the H.264 encoder");
    if (avcodec_parameters_from_context(stream->codecpar, o.codec) < 0) return fail("bad stream parameters");
    stream->time_base = o.codec->time_base;
    if (avio_open(&o.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return fail("cannot open for writing");
    if (avformat_write_header(o.format, nullptr) < 0) return fail("cannot write the header");

    o.frame = av_frame_alloc();
    o.packet = av_packet_alloc();
    o.frame->format = AV_PIX_FMT_YUV420P;
    o.frame->width = clip.width;
    o.frame->height = clip.height;
    if (av_frame_get_buffer(o.frame, 0) < 0) return fail("out of memory");
    o.scaler =
        sws_getContext(clip.width, clip.height, AV_PIX_FMT_RGBA, clip.width, clip.height, AV_PIX_FMT_YUV420P,
                       SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!o.scaler) return fail("cannot convert to 4:2:0");
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(clip.width) * clip.height * 4);
    for (int i = 0; i < clip.frames; ++i) {
        paint(i, rgba);
        // The encoder may still hold the previous frame's buffer; this gives the frame a fresh one
        // in that case, so the conversion does not overwrite a picture in use.
        if (av_frame_make_writable(o.frame) < 0) return fail("out of memory");
        const std::uint8_t* src[1] = {rgba.data()};
        const int srcStride[1] = {clip.width * 4};
        sws_scale(o.scaler, src, srcStride, 0, clip.height, o.frame->data, o.frame->linesize);
        // Ticks are 1/fps long, so the frame number is the timestamp.
        o.frame->pts = i;
        if (avcodec_send_frame(o.codec, o.frame) < 0 || !Drain(o, stream)) return fail("encoding failed");
    }
    // A null frame starts the flush. Without it the frames the encoder holds back for reordering
    // would be missing at the end.
    if (avcodec_send_frame(o.codec, nullptr) < 0 || !Drain(o, stream)) return fail("encoding failed");
    if (av_write_trailer(o.format) < 0) return fail("cannot finish the file");
    return true;
}

void PaintSampleFrame(const ClipFormat& clip, int index, std::vector<std::uint8_t>& rgba) {
    const float t = clip.frames > 1 ? static_cast<float>(index) / (clip.frames - 1) : 0;
    // At 240x320 the centre runs from x 36 to 204 and swings 80 rows around the middle, down
    // first; with a radius of 28.8 the ball stays in the frame.
    const float ballX = clip.width * (0.15f + 0.7f * t),
                ballY = clip.height * (0.5f + 0.25f * std::sin(t * 6.2832f));
    const float radius = clip.width * 0.12f;
    for (int y = 0; y < clip.height; ++y) {
        const float v = static_cast<float>(y) / clip.height;
        for (int x = 0; x < clip.width; ++x) {
            // Writes in place without resizing, so rgba must already hold width * height * 4
            // bytes, as Write's buffer does.
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * clip.width + x) * 4];
            float r = 255 - 75 * v, g = 200 + 10 * v + 30 * t, b = 220 + 35 * v;
            const float d = std::hypot(x - ballX, y - ballY);
            // Gives the ball a one-pixel soft edge: 1 from half a pixel inside the radius, 0.5 on
            // it and 0 from half a pixel outside.
            const float ball = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            r += (255 - r) * ball;
            g += (140 - g) * ball;
            b += (40 - b) * ball;
            p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 255.0f));
            p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 255.0f));
            p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 255.0f));
            p[3] = 255;
        }
    }
}
