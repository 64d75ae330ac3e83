#pragma once
// The system's libavcodec, opened at run time: no program links it, so a machine without it still
// plays video (through OpenH264) and the player's binary names no codec library. The headers of
// the development package give the calls' types; the library loaded must be of the same major
// versions, else it is not used.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
}

namespace media
{
// The calls this program makes into the system's libavcodec and libavutil, resolved with dlsym.
struct AvCodecCalls
{
    decltype(&::avcodec_version) avcodec_version = nullptr;
    decltype(&::avutil_version) avutil_version = nullptr;
    decltype(&::avcodec_find_decoder) avcodec_find_decoder = nullptr;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
    decltype(&::avcodec_open2) avcodec_open2 = nullptr;
    decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
    decltype(&::avcodec_flush_buffers) avcodec_flush_buffers = nullptr;
    decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
    decltype(&::avcodec_profile_name) avcodec_profile_name = nullptr;
    decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
    decltype(&::av_packet_free) av_packet_free = nullptr;
    decltype(&::av_packet_unref) av_packet_unref = nullptr;
    decltype(&::av_new_packet) av_new_packet = nullptr;
    decltype(&::av_packet_ref) av_packet_ref = nullptr;
    decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
    decltype(&::av_frame_free) av_frame_free = nullptr;
    decltype(&::av_frame_unref) av_frame_unref = nullptr;
    decltype(&::av_malloc) av_malloc = nullptr;
    decltype(&::av_mallocz) av_mallocz = nullptr;
    decltype(&::av_free) av_free = nullptr;
    decltype(&::av_log_set_level) av_log_set_level = nullptr;
    decltype(&::av_pix_fmt_desc_get) av_pix_fmt_desc_get = nullptr;
    decltype(&::av_get_pix_fmt_name) av_get_pix_fmt_name = nullptr;
};

// Loaded once on first call (thread-safe); null when the libraries are missing, when their major
// versions are not the ones the headers describe, or when libavcodec is turned off (the
// environment variable ZELVO_VIDEO_DECODER=openh264, or a test's switch). One log line says why it
// is not used.
const AvCodecCalls* AvCodec();

// Tests: true makes AvCodec() answer null, as ZELVO_VIDEO_DECODER=openh264 does; false gives back
// what the libraries answer.
void TurnOffAvCodec(bool off);
}  // namespace media
