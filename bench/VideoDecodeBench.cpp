// Decoding an H.264 MP4 frame by frame, 320 x 180, 1280 x 720 and 1920 x 1080, Baseline (the demo's
// numbered scene made by the writer) and High with B-frames (another encoder's, TestSupport/
// VideoFixtures/Encoded), through libavcodec and through OpenH264, against each library's decoding
// alone of the same frames, its input made beforehand: libavcodec's own decoding loop on one thread
// (packets of the samples as they are, the configuration record as ffmpeg's reader gives it) and
// OpenH264's (aim: within 1.2x of the library alone). The ways a frame is shown:
// - Planes: as the player's layer does it, the sample read, decoded and its planes kept for the
//   presenter, which converts them on the GPU; through either library (`openh264`).
// - OnTheGpu: as the video texture does it, the planes uploaded and converted into a texture by the
//   shader, waited for (on this machine Mesa's software rasteriser does the GPU's work).
// - Bgra: converted into BGRA rows on the CPU, for a caller that needs the bytes.
// And the player's frame with the rewarded video up: the views over the frame, the video's layer
// bringing its picture up to date and the picture uploaded and drawn, against the same views
// showing a still picture.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <wels/codec_api.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Classes/UI/ViewRendererGLES.h"
#include "Classes/UI/ViewSceneBuilder.h"
#include "Platform/Media/AvCodecLibrary.h"
#include "Platform/Media/AvcParameters.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/PlayerLayer.h"
#include "Platform/Media/URLAsset.h"
#include "Platform/Media/VideoFrameDecoder.h"
#include "Platform/Media/VideoPictures.h"
#include "Platform/Media/YuvToBgra.h"
#include "Platform/UIKit/Window.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/TempDirectory.h"
#include "Platform/Video/ImageBuffer.h"
#include "Platform/Video/YuvTextureGLES.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "TestSupport/VideoFixtures/EncodedVideos.h"
#include "tools/Writers/Video/NumberedVideo.h"

namespace
{
double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

void Timed(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5)->ComputeStatistics("min", Minimum)->ReportAggregatesOnly(true);
}

enum Stream
{
    kBaseline,
    kHighWithBFrames,
};

// Four seconds of the scene at 25 frames a second, in a folder of its own for the run, or another
// encoder's two seconds of High (one at 1920 x 1080).
struct Clip
{
    testsupport::TempDirectory folder;
    std::string path;
    std::shared_ptr<const media::MovieFile> movie;
};

const Clip& ClipOf(int width, int height, Stream stream = kBaseline)
{
    static std::vector<std::pair<Stream, std::unique_ptr<Clip>>> clips;
    for (const auto& [kind, clip] : clips)
        if (kind == stream && clip->movie != nullptr && clip->movie->video->width == width)
            return *clip;
    auto clip = std::make_unique<Clip>();
    if (stream == kHighWithBFrames)
    {
        clip->path = testsupport::EncodedVideoPath("bench-high-" + std::to_string(width) + "x" + std::to_string(height));
    }
    else
    {
        clip->path = clip->folder.File("clip.mp4");
        std::string error;
        videofiles::WriteNumberedVideo(videofiles::NumberedVideoOf(4.0, width, height), clip->path, error);
    }
    clip->movie = media::ReadMovieFile(clip->path);
    clips.emplace_back(stream, std::move(clip));
    return *clips.back().second;
}

const Clip* ClipOfState(benchmark::State& state)
{
    const Clip& clip = ClipOf(int(state.range(0)), int(state.range(1)), Stream(state.range(2)));
    if (clip.movie == nullptr || clip.movie->video == nullptr)
    {
        state.SkipWithError("the clip was not written");
        return nullptr;
    }
    return &clip;
}

constexpr std::pair<int, int> kSizes[] = {{320, 180}, {1280, 720}, {1920, 1080}};

void Streams(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"width", "height", "high"});
    for (const int stream : {kBaseline, kHighWithBFrames})
        for (const auto& [width, height] : kSizes)
            benchmark->Args({width, height, stream});
    Timed(benchmark);
}

// The same, through each library.
void StreamsThroughEither(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"width", "height", "high", "openh264"});
    for (const int stream : {kBaseline, kHighWithBFrames})
        for (const auto& [width, height] : kSizes)
            for (const int openH264 : {0, 1})
                benchmark->Args({width, height, stream, openH264});
    Timed(benchmark);
}

// OpenH264 decodes while one lives when asked to, else libavcodec.
class LibraryChoice
{
public:
    explicit LibraryChoice(bool openH264) { media::TurnOffAvCodec(openH264); }
    ~LibraryChoice() { media::TurnOffAvCodec(false); }
    LibraryChoice(const LibraryChoice&) = delete;
    LibraryChoice& operator=(const LibraryChoice&) = delete;
};

// Every frame in turn as the player's pictures give it; a new pass seeks back to the first frame,
// as a looping player does (a new player's start, its decoder's frames allocated and cleared, is
// not what is measured: at 1920 x 1080 with 16 reference frames it took half the time of a pass).
void PicturesPath(benchmark::State& state, media::PictureForm form, bool openH264)
{
    const Clip* clip = ClipOfState(state);
    if (clip == nullptr)
        return;
    const LibraryChoice library(openH264);
    auto pictures = std::make_unique<media::VideoPictures>(clip->movie, form);
    const size_t frames = pictures->Decoder().FrameCount();
    size_t frame = 0;
    bool failed = false;
    for (auto _ : state)
    {
        if (frame == frames)
            frame = 0;
        benchmark::DoNotOptimize(pictures->PictureAt(pictures->Decoder().FrameSeconds(frame++), failed));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void Planes(benchmark::State& state) { PicturesPath(state, media::PictureForm::kPlanes, state.range(3) != 0); }
void Bgra(benchmark::State& state) { PicturesPath(state, media::PictureForm::kBgra, false); }
BENCHMARK(Planes)->Apply(StreamsThroughEither);
BENCHMARK(Bgra)->Apply(Streams);

// Every frame decoded, its planes copied into an image as the asset reader does, uploaded and
// converted into one of two textures in turn, the conversion waited for.
void OnTheGpu(benchmark::State& state)
{
    const Clip* clip = ClipOfState(state);
    if (clip == nullptr)
        return;
    testsupport::HeadlessGLContext context;
    if (!context.IsValid())
    {
        state.SkipWithError(context.Error().c_str());
        return;
    }
    auto decoder = std::make_unique<media::VideoFrameDecoder>(clip->movie);
    const media::VideoTrack& track = decoder->Track();
    GLuint textures[2] = {0, 0};
    glGenTextures(2, textures);
    video::YuvConverterGLES converter;
    video::ImageBufferRef image = video::ImageBuffer::CreateI420(track.width, track.height, track.colour);
    size_t frame = 0;
    for (auto _ : state)
    {
        if (frame == decoder->FrameCount())
        {
            frame = 0;
            decoder = std::make_unique<media::VideoFrameDecoder>(clip->movie);
        }
        decoder->Decode(frame);
        const media::DecodedPicture& picture = decoder->Picture();
        for (int plane = 0; plane < 3; ++plane)
        {
            const int width = image->GetPlaneWidth(plane), stride = picture.strides[plane == 0 ? 0 : 1];
            for (int y = 0; y < image->GetPlaneHeight(plane); ++y)
                std::memcpy(image->GetPlane(plane) + size_t(y) * size_t(width), picture.planes[plane] + std::ptrdiff_t(y) * stride,
                            size_t(width));
        }
        video::ConvertI420IntoTexture(converter, *image, textures[frame % 2], frame < 2);
        glFinish();
        ++frame;
    }
    video::ReleaseYuvConverter(converter);
    glDeleteTextures(2, textures);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(OnTheGpu)->Apply(Streams);

// Each sample's units with start codes, and the parameter sets before them.
std::vector<std::vector<uint8_t>> AnnexB(const media::MovieFile& movie, std::vector<uint8_t>& parameters)
{
    const uint8_t start[4] = {0, 0, 0, 1};
    for (const auto* sets : {&movie.video->sequenceParameters, &movie.video->pictureParameters})
        for (const std::vector<uint8_t>& set : *sets)
        {
            parameters.insert(parameters.end(), start, start + 4);
            parameters.insert(parameters.end(), set.begin(), set.end());
        }
    std::vector<std::vector<uint8_t>> units;
    // In decode order, every sample.
    for (const media::VideoSample& sample : movie.video->samples)
    {
        std::vector<uint8_t> bytes(sample.size), stream;
        movie.source->Read(sample.offset, sample.size, bytes.data());
        for (size_t at = 0; at + 4 <= bytes.size();)
        {
            const size_t length = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 | bytes[at + 3];
            stream.insert(stream.end(), start, start + 4);
            stream.insert(stream.end(), bytes.begin() + std::ptrdiff_t(at + 4), bytes.begin() + std::ptrdiff_t(at + 4 + length));
            at += 4 + length;
        }
        units.push_back(std::move(stream));
    }
    return units;
}

ISVCDecoder* StartDecoder(const std::vector<uint8_t>& parameters)
{
    ISVCDecoder* decoder = nullptr;
    WelsCreateDecoder(&decoder);
    int quiet = WELS_LOG_QUIET;
    decoder->SetOption(DECODER_OPTION_TRACE_LEVEL, &quiet);
    SDecodingParam param;
    std::memset(&param, 0, sizeof(param));
    param.uiTargetDqLayer = UCHAR_MAX;
    param.eEcActiveIdc = ERROR_CON_DISABLE;
    param.sVideoProperty.eVideoBsType = VIDEO_BITSTREAM_AVC;
    decoder->Initialize(&param);
    unsigned char* planes[3] = {};
    SBufferInfo info;
    std::memset(&info, 0, sizeof(info));
    decoder->DecodeFrameNoDelay(parameters.data(), int(parameters.size()), planes, &info);
    return decoder;
}

void StopDecoder(ISVCDecoder* decoder)
{
    decoder->Uninitialize();
    WelsDestroyDecoder(decoder);
}

void OpenH264Alone(benchmark::State& state)
{
    const Clip* clip = ClipOfState(state);
    if (clip == nullptr)
        return;
    std::vector<uint8_t> parameters;
    const std::vector<std::vector<uint8_t>> units = AnnexB(*clip->movie, parameters);
    ISVCDecoder* decoder = StartDecoder(parameters);
    size_t frame = 0;
    for (auto _ : state)
    {
        if (frame == units.size())
        {
            frame = 0;
            StopDecoder(decoder);
            decoder = StartDecoder(parameters);
        }
        unsigned char* planes[3] = {};
        SBufferInfo info;
        std::memset(&info, 0, sizeof(info));
        const std::vector<uint8_t>& unit = units[frame++];
        benchmark::DoNotOptimize(decoder->DecodeFrameNoDelay(unit.data(), int(unit.size()), planes, &info));
        benchmark::DoNotOptimize(planes[0]);
    }
    StopDecoder(decoder);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(OpenH264Alone)->Apply(Streams);

// libavcodec's decoding alone, on one thread as the player runs it: a packet of each sample made
// beforehand (as ffmpeg's own reader makes them), sent in turn, its picture taken; after the last,
// back to the first.
struct AvCodecDecoding
{
    const media::AvCodecCalls& calls;
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;

    AvCodecDecoding(const media::AvCodecCalls& library, const media::VideoTrack& track) : calls(library)
    {
        const AVCodec* codec = calls.avcodec_find_decoder(AV_CODEC_ID_H264);
        context = calls.avcodec_alloc_context3(codec);
        const std::vector<uint8_t> record = media::WriteAvcConfiguration(track);
        context->extradata = static_cast<uint8_t*>(calls.av_mallocz(record.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        std::memcpy(context->extradata, record.data(), record.size());
        context->extradata_size = int(record.size());
        context->thread_count = 1;
        calls.avcodec_open2(context, codec, nullptr);
        frame = calls.av_frame_alloc();
    }
    ~AvCodecDecoding()
    {
        calls.av_frame_free(&frame);
        calls.avcodec_free_context(&context);
    }
    AvCodecDecoding(const AvCodecDecoding&) = delete;
    AvCodecDecoding& operator=(const AvCodecDecoding&) = delete;
};

void AvCodecAlone(benchmark::State& state)
{
    const Clip* clip = ClipOfState(state);
    const media::AvCodecCalls* calls = media::AvCodec();
    if (clip == nullptr || calls == nullptr)
    {
        if (calls == nullptr)
            state.SkipWithError("libavcodec is not there");
        return;
    }
    std::vector<AVPacket*> packets;
    for (const media::VideoSample& sample : clip->movie->video->samples)
    {
        AVPacket* packet = calls->av_packet_alloc();
        calls->av_new_packet(packet, int(sample.size));
        clip->movie->source->Read(sample.offset, sample.size, packet->data);
        packets.push_back(packet);
    }
    AVPacket* sent = calls->av_packet_alloc();
    auto decoding = std::make_unique<AvCodecDecoding>(*calls, *clip->movie->video);
    size_t next = 0;
    for (auto _ : state)
    {
        // Back to the first frame, as a seek does.
        if (next == packets.size())
        {
            next = 0;
            calls->avcodec_flush_buffers(decoding->context);
        }
        calls->av_packet_ref(sent, packets[next++]);
        benchmark::DoNotOptimize(calls->avcodec_send_packet(decoding->context, sent));
        calls->av_packet_unref(sent);
        if (calls->avcodec_receive_frame(decoding->context, decoding->frame) == 0)
        {
            benchmark::DoNotOptimize(decoding->frame->data[0]);
            calls->av_frame_unref(decoding->frame);
        }
    }
    decoding.reset();
    calls->av_packet_free(&sent);
    for (AVPacket* packet : packets)
        calls->av_packet_free(&packet);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(AvCodecAlone)->Apply(Streams);

// The BGRA conversion of one decoded frame alone, by each way the processor may take, so that its
// share of the player's path reads in nanoseconds a pixel.
void Conversion(benchmark::State& state)
{
    const Clip& clip = ClipOf(int(state.range(0)), int(state.range(1)));
    if (clip.movie == nullptr || clip.movie->video == nullptr)
    {
        state.SkipWithError("the clip was not written");
        return;
    }
    media::VideoFrameDecoder decoder(clip.movie);
    if (!decoder.Decode(0))
    {
        state.SkipWithError("the first frame does not decode");
        return;
    }
    const media::DecodedPicture& picture = decoder.Picture();
    const auto lanes = media::ConversionLanes(state.range(2));
    // Two pictures in turn, as the player's layer keeps them.
    std::vector<uint8_t> bgra[2];
    for (std::vector<uint8_t>& image : bgra)
        image.resize(size_t(picture.width) * size_t(picture.height) * 4);
    size_t turn = 0;
    for (auto _ : state)
    {
        std::vector<uint8_t>& image = bgra[turn++ % 2];
        media::ConvertToBgra(picture, decoder.Track().colour, image.data(), std::ptrdiff_t(picture.width) * 4, lanes);
        benchmark::DoNotOptimize(image.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * picture.width * picture.height);
}
BENCHMARK(Conversion)
    ->ArgNames({"width", "height", "lanes"})
    ->Args({320, 180, int(media::ConversionLanes::kWidest)})
    ->Args({1280, 720, int(media::ConversionLanes::kWidest)})
    ->Args({1280, 720, int(media::ConversionLanes::kSse2)})
    ->Args({1280, 720, int(media::ConversionLanes::kOneByOne)})
    ->Apply(Timed);

// A 960 x 640 window with the ad's black player view filling it, drawn over a cleared frame each
// iteration while the clock moves a frame's step: with the player playing the 320 x 180 video, or
// with one still picture in the layer.
class PlayerView : public uikit::View
{
public:
    uikit::LayerFactory GetLayerFactory() const override { return &media::PlayerLayer::Make; }
};

void PlayerFrame(benchmark::State& state, bool playing)
{
    testsupport::HeadlessGLContext::Options options;
    options.width = 960;
    options.height = 640;
    testsupport::HeadlessGLContext context(options);
    if (!context.IsValid())
    {
        state.SkipWithError(context.Error().c_str());
        return;
    }
    testsupport::UIDriver driver;
    const Clip& clip = ClipOf(320, 180);
    uikit::Window window(uikit::Rect{0, 0, 960, 640});
    window.SetHidden(false);
    PlayerView view;
    view.SetFrame(uikit::Rect{0, 0, 960, 640});
    view.SetBackgroundColor(uikit::Color::Black());
    window.AddSubview(&view);
    auto item = std::make_shared<media::PlayerItem>(std::make_shared<media::URLAsset>(clip.path));
    media::Player player(item);
    media::PlayerLayer& layer = static_cast<media::PlayerLayer&>(view.GetLayer());
    layer.SetPlayer(&player);
    player.Play();
    driver.Advance(0.02);
    layer.UpdateContents();
    if (!playing)
    {
        layer.SetPlayer(nullptr);
        bool failed = false;
        media::VideoPictures still(clip.movie);
        layer.SetContents(still.PictureAt(1.0, failed));
    }
    ViewSceneBuilder builder;
    ViewRendererGLES renderer;
    ViewScene scene;
    double time = 0.0;
    for (auto _ : state)
    {
        // The video loops: its player seeks back to the start when it ends.
        if (playing && player.GetCurrentTime() >= item->GetDuration())
        {
            player.SeekToTime(0.0);
            player.Play();
        }
        driver.Advance(0.02);
        time += 0.02;
        glBindFramebuffer(GL_FRAMEBUFFER, context.Framebuffer());
        glClear(GL_COLOR_BUFFER_BIT);
        builder.Build(window, nullptr, 960, 640, time, scene);
        renderer.Draw(scene, context.Framebuffer());
        glFinish();
    }
    renderer.Release();
    layer.SetPlayer(nullptr);
    view.RemoveFromSuperview();
}

void PlayerFrameWithTheVideoUp(benchmark::State& state) { PlayerFrame(state, true); }
void PlayerFrameWithAStillPicture(benchmark::State& state) { PlayerFrame(state, false); }
BENCHMARK(PlayerFrameWithTheVideoUp)->Apply(Timed);
BENCHMARK(PlayerFrameWithAStillPicture)->Apply(Timed);
}  // namespace

BENCHMARK_MAIN();
