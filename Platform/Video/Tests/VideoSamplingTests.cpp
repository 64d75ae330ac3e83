// Media times, image buffers and the video sampling over two swapped GL textures: frames alternate
// between the textures and each keeps its frame while the next uploads, the texture is upright,
// the sampling state follows the rendering interface, decoded planes are converted on the GPU as
// the CPU converts them, and there is no texture cache.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <limits>
#include <string>
#include <vector>

#include "Platform/Media/YuvToBgra.h"
#include "Platform/Video/CMVideoSampling.h"
#include "Platform/Video/CVTextureCache.h"
#include "Platform/Video/MediaTime.h"
#include "Platform/Video/VideoLog.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/RequireGL.h"

namespace videosamplingtests
{
namespace
{
// Tests that expect a quiet run check that this stays empty. The front line they stream on failure
// is evaluated only when the check fails, so an empty list is not read.
std::vector<std::string> g_Lines;
void CollectLine(int, const char* line)
{
    g_Lines.push_back(line);
}

// The rendering interface that the sampling is told about. The query is installed as a plain
// function, so a test chooses its answer by setting this variable before it initialises a
// sampling.
int g_API = 0;
int ScriptedAPI()
{
    return g_API;
}

// A picture whose every pixel says where it is: B = x, G = y (from the top), R = tag.
video::ImageBufferRef Picture(int width, int height, uint8_t tag, int bytesPerRow = 0)
{
    // A row length of 0 asks for rows without padding. Writing through GetRow keeps this function
    // independent of the order of rows in memory and of any padding behind them.
    video::ImageBufferRef image = video::ImageBuffer::Create(width, height, bytesPerRow);
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = image->GetRow(y);
        for (int x = 0; x < width; ++x)
        {
            row[x * 4] = uint8_t(x);
            row[x * 4 + 1] = uint8_t(y);
            row[x * 4 + 2] = tag;
            row[x * 4 + 3] = 255;
        }
    }
    return image;
}

// The picture is moved into the sample, so a test that wants to look at it afterwards must keep
// its own reference or go through the sample.
video::SampleBuffer Sample(video::ImageBufferRef image)
{
    return video::SampleBuffer{std::move(image), video::ZeroTime()};
}

// RGBA of the texture, bottom row first as GL reads it.
std::vector<uint8_t> ReadTexture(GLuint texture, int width, int height)
{
    // OpenGL ES cannot read a texture back directly, so it is attached to a temporary framebuffer
    // and read from there. The framebuffer binding is 0 afterwards, whatever it was before.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return rgba;
}

class VideoSamplingTest : public testing::Test
{
protected:
    // The interface, the query and the cache flag are all put in a known state, since each of them
    // changes what initialising a sampling does. No context is made here; tests that need one ask
    // for it.
    void SetUp() override
    {
        g_Lines.clear();
        g_API = 0;
        video::SetVideoLogSink(&CollectLine);
        video::SetRenderingAPIQuery(&ScriptedAPI);
        video::SetTextureCacheSupported(false);
    }
    void TearDown() override
    {
        video::SetVideoLogSink(nullptr);
        video::SetRenderingAPIQuery(nullptr);
        video::SetTextureCacheSupported(false);
    }
    // Contexts are made on request so that tests can also run without one. A false result leaves
    // the object in place, because its error text is what the caller then reports.
    bool MakeContext(int clientVersion = 2)
    {
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = clientVersion;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        return m_Context->IsValid();
    }
    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
};

TEST(MediaTimeTest, SecondsAreCutToTheTimescaleAndTimesCompareExactly)
{
    // Cutting goes toward zero and not down: 2.7 gives 2 and -2.7 gives -2, where rounding down
    // would give -3.
    EXPECT_EQ(video::MakeTimeWithSeconds(2.7, 1).value, 2);
    EXPECT_EQ(video::MakeTimeWithSeconds(-2.7, 1).value, -2);
    EXPECT_EQ(video::MakeTimeWithSeconds(0.05, 1000).value, 50);
    // What cannot be held as a count gives an invalid time instead of a wrong one: not a number,
    // infinity, 1e300 x 600, which is far beyond 64 bits, and a timescale of 0.
    EXPECT_FALSE(video::MakeTimeWithSeconds(std::nan(""), 600).IsValid());
    EXPECT_FALSE(video::MakeTimeWithSeconds(std::numeric_limits<double>::infinity(), 600).IsValid());
    EXPECT_FALSE(video::MakeTimeWithSeconds(1e300, 600).IsValid());
    EXPECT_FALSE(video::MakeTimeWithSeconds(1.0, 0).IsValid());
    // 3 x 40 ms against 0.12 s of another timescale: equal, without rounding.
    EXPECT_EQ(video::MakeTime(120, 1000), video::MakeTime(3, 25));
    // 2/25 s is 80 ms, just under 81 ms. Brought to a common scale, 2 x 1000 = 2000 stands against
    // 81 x 25 = 2025, so no rounding is needed to order them.
    EXPECT_LT(video::MakeTime(2, 25), video::MakeTime(81, 1000));
    // An invalid time still has a place in the order: it comes before zero, equals another invalid
    // time and counts as 0 seconds. Code that sorts or compares times need not sort it out first.
    EXPECT_LT(video::MediaTime{}, video::ZeroTime());
    EXPECT_EQ(video::MediaTime{}, video::MediaTime{});
    EXPECT_DOUBLE_EQ(video::MakeTime(-3, 4).Seconds(), -0.75);
    EXPECT_EQ(video::MediaTime{}.Seconds(), 0.0);
}

TEST(ImageBufferTest, BadSizesAndByteCountsAreRefused)
{
    EXPECT_EQ(video::ImageBuffer::Create(0, 4), nullptr);
    EXPECT_EQ(video::ImageBuffer::Create(4, -1), nullptr);
    EXPECT_EQ(video::ImageBuffer::Create(video::ImageBuffer::kMaxSide + 1, 1), nullptr);
    // Four pixels need 4 x 4 = 16 bytes a row, so a row length of 15 cannot hold them and is
    // refused.
    EXPECT_EQ(video::ImageBuffer::Create(4, 4, 15), nullptr);
    const std::vector<uint8_t> pixels(2 * 2 * 4, 7);
    // The byte count must cover the picture: 2 x 2 x 4 = 16 are needed and 15 are offered. A null
    // pointer is refused even with the right count.
    EXPECT_EQ(video::ImageBuffer::FromPixels(2, 2, pixels.data(), pixels.size() - 1), nullptr);
    EXPECT_EQ(video::ImageBuffer::FromPixels(2, 2, nullptr, pixels.size()), nullptr);
    // Three pixels fill 12 of the 16 bytes in each row. The size counts the padding as well, 2 x
    // 16 = 32, and the buffer is therefore not tight.
    video::ImageBufferRef padded = video::ImageBuffer::Create(3, 2, 16);
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(padded->GetDataSize(), 32u);
    // Rows top first in, bottom first in memory.
    const std::vector<uint8_t> rows = {1, 1, 1, 1, 2, 2, 2, 2};
    video::ImageBufferRef copy = video::ImageBuffer::FromPixels(1, 2, rows.data(), rows.size());
    ASSERT_NE(copy, nullptr);
    // Row 0 is the top row, which was first in the input, while the base address points at the
    // bottom row. Code that walks the memory from its base meets the picture upside down, which is
    // the order GL uploads expect.
    EXPECT_EQ(copy->GetRow(0)[0], 1);
    EXPECT_EQ(copy->GetBaseAddress()[0], 2);
    EXPECT_TRUE(copy->IsTight());
    EXPECT_FALSE(padded->IsTight());
}

TEST_F(VideoSamplingTest, ConsecutiveFramesAlternateAndEachTextureKeepsItsFrameUpright)
{
    if (!MakeContext())
        STOP_WITHOUT_GL() << m_Context->Error();
    video::CMVideoSampling sampling;
    video::VideoSamplingInit(&sampling);
    ASSERT_NE(sampling.glTex[0], 0u);
    ASSERT_NE(sampling.glTex[1], 0u);

    const int width = 5, height = 3;  // odd sizes: rows are not a multiple of 8 bytes
    size_t outWidth = 0, outHeight = 0;
    video::ImageBufferRef first = Picture(width, height, 1);
    const video::SampleBuffer firstSample = Sample(first);
    const uint64_t firstTexture = video::VideoSamplingSampleBuffer(&sampling, &firstSample, &outWidth, &outHeight);
    EXPECT_EQ(outWidth, size_t(width));
    EXPECT_EQ(outHeight, size_t(height));
    // Rows of 32 bytes for 5 pixels leave 12 bytes of padding after the 20 that are used. If the
    // upload took the padding for pixels, the rows after the first would be shifted.
    const video::SampleBuffer secondSample = Sample(Picture(width, height, 2, 32));
    const uint64_t secondTexture = video::VideoSamplingSampleBuffer(&sampling, &secondSample, &outWidth, &outHeight);
    const video::SampleBuffer thirdSample = Sample(Picture(width, height, 3));
    ASSERT_NE(firstTexture, 0u);
    ASSERT_NE(secondTexture, 0u);
    EXPECT_NE(firstTexture, secondTexture);
    EXPECT_EQ(video::VideoSamplingCurrentTexture(&sampling), secondTexture);

    // The first frame's texture still holds the first frame once the second has uploaded.
    const std::vector<uint8_t> kept = ReadTexture(GLuint(firstTexture), width, height);
    const std::vector<uint8_t> shown = ReadTexture(GLuint(secondTexture), width, height);
    for (int row = 0; row < height; ++row)  // GL's row 0 is the picture's bottom row
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* keptPixel = &kept[(size_t(row) * width + x) * 4];
            const uint8_t* shownPixel = &shown[(size_t(row) * width + x) * 4];
            // The texture is read as RGBA, so blue, which holds x, is at index 2 and red, which
            // holds the tag, at index 0.
            EXPECT_EQ(keptPixel[2], x);
            // The picture's y counts from the top and GL's rows from the bottom: with a height of
            // 3, row 0 must hold y = 2.
            EXPECT_EQ(keptPixel[1], height - 1 - row);
            EXPECT_EQ(keptPixel[0], 1) << "red of the first frame";
            EXPECT_EQ(shownPixel[0], 2) << "red of the second frame";
            EXPECT_EQ(shownPixel[1], height - 1 - row);
        }
    // The third frame goes back to the first texture. A texture thus keeps its frame for just one
    // further upload, and a caller must not use it for the old frame after that.
    EXPECT_EQ(video::VideoSamplingSampleBuffer(&sampling, &thirdSample, &outWidth, &outHeight), firstTexture);
    // Whatever locks the upload takes on the picture must be given back, or the count would stay
    // above 0.
    EXPECT_EQ(first->GetLockCount(), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(g_Lines.empty()) << g_Lines.front();

    // Release deletes the textures and also sets their names to 0, so asking for the current
    // texture afterwards gives 0 and not the name of a deleted one.
    video::VideoSamplingRelease(&sampling);
    EXPECT_EQ(sampling.glTex[0], 0u);
    EXPECT_FALSE(glIsTexture(GLuint(firstTexture)));
    EXPECT_FALSE(glIsTexture(GLuint(secondTexture)));
    EXPECT_EQ(video::VideoSamplingCurrentTexture(&sampling), 0u);
}

TEST_F(VideoSamplingTest, SamplingStateIsSetUnderOpenGLESOnlyAndTheBindingIsKept)
{
    if (!MakeContext())
        STOP_WITHOUT_GL() << m_Context->Error();
    // Stands for a texture that was bound before the sampling is called. Binding it turns the
    // generated name into a real texture, and its name is what the binding is compared with
    // afterwards.
    GLuint bound = 0;
    glGenTextures(1, &bound);
    glBindTexture(GL_TEXTURE_2D, bound);
    const video::SampleBuffer sample = Sample(Picture(4, 4, 0));
    for (int api : {video::kRenderingAPIGLES2, video::kRenderingAPIGLES3, video::kRenderingAPIMetal})
    {
        // The interface is set before the sampling is initialised, and each interface gets a new
        // sampling, so no texture carries its parameters over from the round before.
        g_API = api;
        video::CMVideoSampling sampling;
        video::VideoSamplingInit(&sampling);
        // Both size arguments may be null when the caller does not want them.
        const GLuint texture = GLuint(video::VideoSamplingSampleBuffer(&sampling, &sample, nullptr, nullptr));
        ASSERT_NE(texture, 0u);
        GLint binding = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        EXPECT_EQ(GLuint(binding), bound);
        // Texture parameters can be queried only through the binding, so the texture is bound here
        // after the check that the call had left the binding alone.
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint minFilter = 0, wrapT = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        const bool metal = api == video::kRenderingAPIMetal;
        // Under Metal the parameters are left alone, so GL's initial values show: a minifying
        // filter that uses mipmaps, and repeating. The two ES interfaces get linear filtering and
        // clamped edges.
        EXPECT_EQ(minFilter, metal ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR) << "interface " << api;
        EXPECT_EQ(wrapT, metal ? GL_REPEAT : GL_CLAMP_TO_EDGE) << "interface " << api;
        // The next round expects this binding again. It is restored before the release because
        // deleting a bound texture would set the binding to 0.
        glBindTexture(GL_TEXTURE_2D, bound);
        video::VideoSamplingRelease(&sampling);
    }
    glDeleteTextures(1, &bound);
}

TEST_F(VideoSamplingTest, WithoutATextureCacheTheCacheFunctionsAnswerNone)
{
    EXPECT_FALSE(video::IsTextureCacheSupported());
    EXPECT_EQ(video::CreateTextureCache(), nullptr);
    // Each function takes the null that the one before it answers, so a caller can run through the
    // whole chain without checks and ends with texture 0, and nothing is logged on the way.
    EXPECT_EQ(video::CreateCacheTexture(nullptr, Picture(2, 2, 0), 2, 2), nullptr);
    EXPECT_EQ(video::GetGLTextureFromCVTextureCache(nullptr), 0u);
    EXPECT_EQ(video::GetCacheTextureHandle(nullptr), 0u);
    EXPECT_TRUE(g_Lines.empty());

    // A cache asked for anyway fails as the platform's would, and frames then have no texture.
    video::SetTextureCacheSupported(true);
    video::CMVideoSampling sampling;
    video::VideoSamplingInit(&sampling);
    ASSERT_EQ(g_Lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line and leaves the rest of the message open.
    EXPECT_EQ(g_Lines[0].rfind("Error at CVOpenGLESTextureCacheCreate: ", 0), 0u);
    EXPECT_EQ(sampling.glTex[0], 0u);
    const video::SampleBuffer sample = Sample(Picture(3, 2, 0));
    size_t width = 0, height = 0;
    // There is no texture, but the size is still reported and the sampling holds on to the
    // picture.
    EXPECT_EQ(video::VideoSamplingSampleBuffer(&sampling, &sample, &width, &height), 0u);
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(sampling.cvImageBuffer, sample.imageBuffer);
    video::VideoSamplingRelease(&sampling);
}

// Planes of a decoded picture: gradients across and down, with the extremes mixed in.
video::ImageBufferRef Planes(int width, int height, media::VideoColour colour)
{
    video::ImageBufferRef image = video::ImageBuffer::CreateI420(width, height, colour);
    // These values go on every seventh diagonal and the gradients everywhere else. In plane 0 at x
    // = 7, y = 0 the sum is divisible by 7 and index 7 % 6 = 1 gives 255; at x = 2, y = 1 the
    // gradient gives (6 + 5) x 7 = 77.
    const uint8_t ends[] = {0, 255, 16, 235, 128, 240};
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < image->GetPlaneHeight(plane); ++y)
            for (int x = 0; x < image->GetPlaneWidth(plane); ++x)
                image->GetPlane(plane)[size_t(y) * size_t(image->GetPlaneWidth(plane)) + size_t(x)] =
                    (x + y) % 7 == 0 ? ends[(x + plane) % 6] : uint8_t((x * (3 + plane) + y * (5 - plane)) * 7 % 256);
    return image;
}

// What the engine may have left bound and set when a frame's video texture is asked for.
struct EngineState
{
    // The vertex array and the pixel buffer stay 0 on ES 2, where Set does not make them. Set,
    // Expect and Clear must be given the same es3 value.
    GLuint framebuffer = 0, target = 0, texture = 0, vertexArray = 0, pixelBuffer = 0;

    // Must start with texture unit 0 active, so that the target is bound there and the other
    // texture on unit 1. Nearly every value set here differs from GL's initial one, since a state
    // reset to its default would otherwise pass for a restored one.
    void Set(bool es3)
    {
        glGenTextures(1, &texture);
        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, texture);
        glViewport(1, 2, 3, 4);
        glEnable(GL_BLEND);
        glEnable(GL_SCISSOR_TEST);
        // Green and alpha are masked off. A conversion that drew without setting its own mask
        // would lose both, which the comparison of pixels would show.
        glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
        // An alignment of 8 would make GL read a plane row of 7 bytes as 8, so the planes come out
        // right only if the upload sets its own alignment.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
        if (es3)
        {
            glGenVertexArrays(1, &vertexArray);
            glBindVertexArray(vertexArray);
            glGenBuffers(1, &pixelBuffer);
            // While a buffer is bound here, GL takes the pointer of an upload as an offset into
            // that buffer. This one has no storage, so planes uploaded from memory need it unbound
            // first.
            glBindBuffer(GL_PIXEL_UNPACK_BUFFER, pixelBuffer);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
        }
    }

    // Compares against the names that Set stored, so it must run before Clear, which deletes the
    // objects and resets the state.
    void Expect(bool es3) const
    {
        GLint value = 0, viewport[4] = {};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &value);
        EXPECT_EQ(GLuint(value), framebuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
        EXPECT_EQ(value, GL_TEXTURE1);
        // This query answers for the active unit. The check above has established that it is unit
        // 1, where Set bound this texture.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
        EXPECT_EQ(GLuint(value), texture);
        glGetIntegerv(GL_VIEWPORT, viewport);
        // Width and height are packed into one number: 3 x 10 + 4 = 34.
        EXPECT_EQ(viewport[2] * 10 + viewport[3], 34);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        GLboolean mask[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        // Green was masked off by Set, so a mask left fully open by the conversion fails here.
        EXPECT_FALSE(mask[1]);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
        EXPECT_EQ(value, 8);
        if (!es3)
            return;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &value);
        EXPECT_EQ(GLuint(value), vertexArray);
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &value);
        EXPECT_EQ(GLuint(value), pixelBuffer);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &value);
        EXPECT_EQ(value, 3);
    }

    // Returns GL to the state that the next Set starts from. With the pixel buffer still bound,
    // for example, the null pointer in its glTexImage2D would no longer mean empty storage.
    void Clear(bool es3)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        glDeleteTextures(1, &target);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glViewport(0, 0, 1, 1);
        if (es3)
        {
            glBindVertexArray(0);
            glDeleteVertexArrays(1, &vertexArray);
            glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
            glDeleteBuffers(1, &pixelBuffer);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
    }
};

// A video reader's planes become the texture on the GPU: upright as the BGRA pictures are, within a
// level of the CPU's conversion in either matrix and range, at uneven sizes (chroma planes of odd
// widths), on both interfaces, and whatever the engine had bound and set stays so.
TEST_F(VideoSamplingTest, DecodedPlanesAreConvertedOnTheGpuAsTheCpuConvertsThemAndTheEnginesStateStays)
{
    for (const int version : {2, 3})
    {
        // The old context goes before the new one is made. Without this, the assignment in
        // MakeContext would build the ES 3 context while the ES 2 one still existed.
        m_Context.reset();
        if (!MakeContext(version))
            STOP_WITHOUT_GL() << m_Context->Error();
        const bool es3 = version == 3;
        // One sampling serves all six pictures of a version, two colours in three sizes, so its
        // two textures also have to follow a change of size and of colour from frame to frame.
        video::CMVideoSampling sampling;
        video::VideoSamplingInit(&sampling);
        for (const media::VideoColour colour : {media::VideoColour{false, false}, media::VideoColour{true, true}})
            for (const auto& [width, height] : std::vector<std::pair<int, int>>{{334, 186}, {7, 5}, {64, 32}})
            {
                const std::string name = "ES " + std::to_string(version) + ", " + std::to_string(width) + "x" +
                                         std::to_string(height) + (colour.bt709 ? " BT.709 full" : " BT.601 video");
                const video::SampleBuffer sample = Sample(Planes(width, height, colour));
                const video::ImageBuffer& image = *sample.imageBuffer;
                media::DecodedPicture picture;
                picture.width = width;
                picture.height = height;
                for (int plane = 0; plane < 3; ++plane)
                    picture.planes[plane] = image.GetPlane(plane);
                // The picture is described to the CPU by pointers into the same planes that the
                // GPU will get, so both convert identical input. The second stride serves both
                // chroma planes.
                picture.strides[0] = width;
                picture.strides[1] = image.GetPlaneWidth(1);
                std::vector<uint8_t> bgra(size_t(width) * size_t(height) * 4);
                // The reference is BGRA with the top row first, unlike the texture, which is read
                // back as RGBA from the bottom. The comparison below has to undo both differences.
                media::ConvertToBgra(picture, colour, bgra.data(), std::ptrdiff_t(width) * 4);

                EngineState engine;
                // The state is set right before the call and checked right after it, so that
                // nothing but the sampling can have changed it.
                engine.Set(es3);
                size_t shownWidth = 0, shownHeight = 0;
                const GLuint texture = GLuint(video::VideoSamplingSampleBuffer(&sampling, &sample, &shownWidth, &shownHeight));
                ASSERT_NE(texture, 0u) << name;
                EXPECT_EQ(shownWidth, size_t(width)) << name;
                engine.Expect(es3);
                engine.Clear(es3);
                EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << name;

                const std::vector<uint8_t> rgba = ReadTexture(texture, width, height);
                int largest = 0;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                    {
                        const uint8_t* cpu = &bgra[(size_t(y) * size_t(width) + size_t(x)) * 4];
                        // Row y from the top is row height - 1 - y in GL's order: with a height of
                        // 5, the top row is the texture's row 4.
                        const uint8_t* gpu = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
                        // Only colour is compared with the CPU, and 2 - c swaps the order: red is
                        // at index 0 in the texture and at index 2 in BGRA. Alpha is checked on
                        // its own and must be opaque.
                        for (int c = 0; c < 3; ++c)
                            largest = std::max(largest, std::abs(int(gpu[c]) - int(cpu[2 - c])));
                        EXPECT_EQ(gpu[3], 255) << name;
                    }
                // One level is allowed because the two conversions may round differently. The
                // largest difference is gathered first, so a bad picture gives one failure and not
                // one for each pixel.
                EXPECT_LE(largest, 1) << name;
            }
        // The release comes while this version's context still exists, since the GL objects belong
        // to it. The converter's program must go along with the textures.
        video::VideoSamplingRelease(&sampling);
        EXPECT_EQ(sampling.converter.program, 0u);
        EXPECT_TRUE(g_Lines.empty()) << g_Lines.front();
    }
}

TEST_F(VideoSamplingTest, WithoutAContextOrAPictureTheSamplingAnswersZero)
{
    video::CMVideoSampling sampling;
    // Initialising without a context is allowed and leaves the texture names at 0, which is how
    // later calls know that there is nothing to upload to.
    video::VideoSamplingInit(&sampling);
    EXPECT_EQ(sampling.glTex[0], 0u);
    const video::SampleBuffer sample = Sample(Picture(6, 2, 0));
    size_t width = 0, height = 0;
    EXPECT_EQ(video::VideoSamplingSampleBuffer(&sampling, &sample, &width, &height), 0u);
    // The size comes from the picture and not from a texture, so it is reported even when the
    // answer is 0. A caller must judge by the returned texture and not by the size.
    EXPECT_EQ(width, 6u);
    EXPECT_EQ(height, 2u);
    EXPECT_EQ(sampling.cvImageBuffer, sample.imageBuffer);

    // A sample without a picture sets the size to 0 and makes the sampling let go of the picture
    // it held from the call before, so no old frame lingers.
    const video::SampleBuffer empty{};
    EXPECT_EQ(video::VideoSamplingSampleBuffer(&sampling, &empty, &width, &height), 0u);
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(sampling.cvImageBuffer, nullptr);
    // A null sample and a null sampling are both answered with 0, and releasing accepts null as
    // well as a sampling that never had a texture.
    EXPECT_EQ(video::VideoSamplingSampleBuffer(&sampling, nullptr, &width, &height), 0u);
    EXPECT_EQ(video::VideoSamplingSampleBuffer(nullptr, &sample, &width, &height), 0u);
    video::VideoSamplingRelease(&sampling);
    video::VideoSamplingRelease(nullptr);
}
}  // namespace
}  // namespace videosamplingtests
