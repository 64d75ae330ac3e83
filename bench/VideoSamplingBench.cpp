// 1280 x 720 BGRA frames on Mesa's headless context: through the video sampling (each frame into
// the second of two GL textures that then swap, with its rows put bottom first and the sampling
// state set) against raw glTexImage2D of the same bytes into one texture. Every frame ends with
// glFinish in both, so that the upload is done when the time is taken. Also the cost of a video
// player's CurFrameTexture call when the player's time has not moved (it must hand back the
// texture it has without reading a sample).

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Classes/Zelvo/VideoPlayer.h"
#include "Platform/Media/Timeline.h"
#include "Platform/Video/CMVideoSampling.h"
#include "Platform/Video/ScriptedAssets.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

void TimedFrames(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->Repetitions(5)
        ->ComputeStatistics("min", Minimum)
        ->UseRealTime()
        ->ReportAggregatesOnly(true);
}

std::unique_ptr<testsupport::HeadlessGLContext> MakeContext(benchmark::State& state)
{
    testsupport::HeadlessGLContext::Options options;
    options.clientVersion = 2;
    options.width = options.height = 16;
    auto context = std::make_unique<testsupport::HeadlessGLContext>(options);
    if (!context->IsValid())
        state.SkipWithError(context->Error().c_str());
    return context;
}

video::SampleBuffer Frame()
{
    video::SampleBuffer sample;
    sample.imageBuffer = video::ImageBuffer::Create(kWidth, kHeight);
    uint8_t* bytes = sample.imageBuffer->GetBaseAddress();
    for (size_t i = 0; i < sample.imageBuffer->GetDataSize(); ++i)
        bytes[i] = uint8_t(i * 31);
    sample.presentationTime = video::ZeroTime();
    return sample;
}

void BM_VideoSamplingSampleBuffer(benchmark::State& state)
{
    std::unique_ptr<testsupport::HeadlessGLContext> context = MakeContext(state);
    if (!context->IsValid())
        return;
    const video::SampleBuffer sample = Frame();
    video::CMVideoSampling sampling;
    video::VideoSamplingInit(&sampling);
    size_t width = 0, height = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(video::VideoSamplingSampleBuffer(&sampling, &sample, &width, &height));
        glFinish();
    }
    video::VideoSamplingRelease(&sampling);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VideoSamplingSampleBuffer)->Apply(TimedFrames);

void BM_RawTexImage2D(benchmark::State& state)
{
    std::unique_ptr<testsupport::HeadlessGLContext> context = MakeContext(state);
    if (!context->IsValid())
        return;
    const video::SampleBuffer sample = Frame();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (auto _ : state)
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                     sample.imageBuffer->GetBaseAddress());
        glFinish();
    }
    glDeleteTextures(1, &texture);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawTexImage2D)->Apply(TimedFrames);

void BM_CurFrameTextureWithoutTimeMoving(benchmark::State& state)
{
    std::unique_ptr<testsupport::HeadlessGLContext> context = MakeContext(state);
    if (!context->IsValid())
        return;
    testsupport::UIDriver driver;
    media::Timeline timeline;
    timeline.duration = 10.0;
    timeline.naturalWidth = timeline.naturalHeight = 64;
    media::SetTimeline("file:///bench/clip.mp4", timeline);
    video::ScriptedAsset asset;
    for (int i = 0; i < 250; ++i)
    {
        video::ScriptedFrame frame;
        frame.time = video::MakeTime(i * 40, 1000);
        frame.width = frame.height = 64;
        frame.bgra.assign(64 * 64 * 4, uint8_t(i));
        asset.frames.push_back(std::move(frame));
    }
    video::RegisterScriptedAsset("file:///bench/clip.mp4", asset);
    VideoPlayer player;
    player.LoadVideo("file:///bench/clip.mp4");
    driver.Advance(0.0);
    driver.Advance(0.0);
    if (!player.ReadyToPlay() || !player.PlayToTexture())
    {
        state.SkipWithError("the player did not become ready");
        return;
    }
    driver.Advance(0.05);
    player.Pause();
    const uint64_t texture = player.CurFrameTexture();
    for (auto _ : state)
        benchmark::DoNotOptimize(player.CurFrameTexture());
    if (player.CurFrameTexture() != texture || texture == 0)
        state.SkipWithError("the texture changed while the time stood");
    player.UnloadPlayer();
    video::RemoveAllScriptedAssets();
    media::ClearTimelines();
}
BENCHMARK(BM_CurFrameTextureWithoutTimeMoving)->Unit(benchmark::kNanosecond);
}  // namespace

BENCHMARK_MAIN();
