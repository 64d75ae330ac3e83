/*
 * Checks how batches are joined into shared index and vertex buffers, comparing results with
 * hand-written indices or with bytes computed from the source vertices. Several output buffers are
 * filled with a marker first, so a write past the reported end shows up. Expected vertex bytes are
 * built channel by channel in mask-bit order. Some layouts reach the vectorised kernels and others
 * the general path, whose normals and tangents come out with a different length.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BatchBufferRoutines.h"
#include "Runtime/VertexData/VertexData.h"
#include "Runtime/Math/Matrix4x4f.h"

namespace batchbufferroutinestests
{
typedef std::vector<uint16_t> Indices;

TEST(AppendBatchIndices, JoinsStripsAndKeepsWinding)
{
    struct Case
    {
        const char* label;
        Indices buffer;
        Indices source;
        bool strip;
        Indices expected;
    };
    // A joint repeats the last index written and the first new one, giving triangles with no area:
    // after 0 1 2 2 come 2 3, then 3 4 5 6. Four old indices plus two joint indices put the new
    // strip at position 6, an even place, so its winding is unchanged. That is why an odd strip
    // such as 0 1 2 is padded to four.
    const Case cases[] = {
        {"strip into empty buffer: no joint, odd count repeats the last", {}, {0, 1, 2}, true, {0, 1, 2, 2}},
        {"strip after a strip: two joining indices", {0, 1, 2, 2}, {3, 4, 5, 6}, true, {0, 1, 2, 2, 2, 3, 3, 4, 5, 6}},
        {"triangle list: plain copy", {5}, {1, 2, 3}, false, {5, 1, 2, 3}},
        {"empty source adds nothing, not even a joint", {7}, {}, true, {7}},
    };
    for (const Case& c : cases)
    {
        Indices buffer(32, 0xDEAD);
        std::copy(c.buffer.begin(), c.buffer.end(), buffer.begin());
        int count = int(c.buffer.size());
        AppendBatchIndices(buffer.data(), count, c.source.data(), int(c.source.size()), c.strip);
        ASSERT_EQ(count, int(c.expected.size())) << c.label;
        EXPECT_EQ(Indices(buffer.begin(), buffer.begin() + count), c.expected) << c.label;
        EXPECT_EQ(buffer[count], 0xDEAD) << c.label; // nothing written past the count
    }
}

TEST(AppendBatchIndicesWithOffset, RebasesAndJoins)
{
    struct Case
    {
        const char* label;
        Indices source;
        int first;
        int count;
        int sourceBase;
        int destinationBase;
        bool strip;
        Indices expected; // after the previous index 99
    };
    // Each index becomes index - sourceBase + destinationBase, so 11 turns into 11 - 10 + 100 =
    // 101. The joined strip writes six indices: the joint 99 100, then 100 101 102, then 102 again
    // for the odd count. In the shift by -101, 100 gives -1, which wraps to 65535 in 16 bits.
    const Case cases[] = {
        {"list rebased from 10 to 100", {10, 11, 12}, 0, 3, 10, 100, false, {100, 101, 102}},
        {"strip joined to the previous index", {10, 11, 12}, 0, 3, 10, 100, true, {99, 100, 100, 101, 102, 102}},
        {"first strip of a batch has no joint", {0, 1, 2, 3}, 0, 4, 0, 0, true, {0, 1, 2, 3}},
        {"copy starts at the first source index", {9, 9, 4, 5}, 2, 2, 4, 0, false, {0, 1}},
        {"negative shift in 16-bit arithmetic", {100, 101}, 0, 2, 101, 0, false, {65535, 0}},
        {"empty source writes nothing", {}, 0, 0, 0, 5, true, {}},
    };
    for (const Case& c : cases)
    {
        Indices buffer(16, 0xDEAD);
        // The 99 sits just before the destination pointer, where the routine finds the previous
        // index for a joint. With destination base 0 no joint is expected, although 99 is still
        // there.
        buffer[0] = 99;
        int written = AppendBatchIndicesWithOffset(buffer.data() + 1, c.source.data(), c.first, c.count,
                                                   c.sourceBase, c.destinationBase, c.strip);
        ASSERT_EQ(written, int(c.expected.size())) << c.label;
        EXPECT_EQ(Indices(buffer.begin() + 1, buffer.begin() + 1 + written), c.expected) << c.label;
        EXPECT_EQ(buffer[1 + written], 0xDEAD) << c.label;
    }
}

// Three vertices of the full layout in one interleaved stream: position, normal,
// colour, two texture coordinates and tangent.
struct FullVertex
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv0[2];
    float uv1[2];
    float tangent[4];
};
// The sizes add up to 12 + 12 + 4 + 8 + 8 + 16 = 60; padding would break both the offsets below
// and the byte comparisons.
static_assert(sizeof(FullVertex) == 60);

struct BatchSource
{
    std::vector<FullVertex> vertices;
    VertexData data;

    BatchSource()
    {
        for (int i = 0; i < 3; ++i)
        {
            float f = float(i);
            FullVertex v = {{f, f + 1, f + 2}, {0, 1, f}, {uint8_t(10 + i), 20, 30, 40}, {0.5f, f}, {f, 0.25f},
                            {1, 0, f, -1}};
            vertices.push_back(v);
        }
        ChannelInfo channels[kVertexChannelCount] = {};
        StreamInfo streams[kMaxVertexStreams] = {};
        streams[0].stride = sizeof(FullVertex);
        const uint8_t offsets[6] = {0, 12, 24, 28, 36, 44};
        for (int c = 0; c < 6; ++c)
            channels[c].offset = offsets[c];
        // The view is made after the last push_back, because growing the vector may move the
        // vertices it points at.
        data.SetView(channels, streams, uint32_t(vertices.size()), reinterpret_cast<const uint8_t*>(vertices.data()));
    }
};

// Scale by 2, then translate by (1, 2, 3).
Matrix4x4f MakeScaleTranslate()
{
    // A point p comes out as 2p + (1, 2, 3); for example (1, 1, 0) becomes (3, 4, 3).
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(1, 2, 3));
    matrix.Scale(Vector3f(2, 2, 2));
    return matrix;
}

void AppendFloats(std::vector<uint8_t>& out, std::initializer_list<float> values)
{
    for (float value : values)
    {
        // Raw bytes are compared later, so there is no rounding tolerance and 0 differs from -0.
        uint8_t bytes[4];
        std::memcpy(bytes, &value, 4);
        out.insert(out.end(), bytes, bytes + 4);
    }
}

// What the batch buffer must hold for vertices [first, first + count) under MakeScaleTranslate.
// directionScale is 2 on the vectorised path, which keeps the matrix's scale for
// normals and tangents, and 1 on the general path, which divides it out.
std::vector<uint8_t> ExpectedVertices(const std::vector<FullVertex>& vertices, int first, int count, uint32_t mask,
                                      float directionScale = 2)
{
    const float d = directionScale;
    std::vector<uint8_t> out;
    for (int i = first; i < first + count; ++i)
    {
        const FullVertex& v = vertices[i];
        // Mask bits 0 to 5 add their channels in this order, tightly packed: mask 0x0B gives 12 +
        // 12 + 8 = 32 bytes per vertex.
        if (mask & 1)
            AppendFloats(out, {2 * v.position[0] + 1, 2 * v.position[1] + 2, 2 * v.position[2] + 3});
        if (mask & 2)
            AppendFloats(out, {d * v.normal[0], d * v.normal[1], d * v.normal[2]});
        if (mask & 4)
            out.insert(out.end(), v.color, v.color + 4);
        if (mask & 8)
            AppendFloats(out, {v.uv0[0], v.uv0[1]});
        if (mask & 16)
            AppendFloats(out, {v.uv1[0], v.uv1[1]});
        // The fourth tangent component is copied unscaled: (1, 0, 1, -1) becomes (2, 0, 2, -1)
        // when the scale is kept.
        if (mask & 32)
            AppendFloats(out, {d * v.tangent[0], d * v.tangent[1], d * v.tangent[2], v.tangent[3]});
    }
    return out;
}

TEST(TransformBatchVertices, WritesTheDefaultLayoutOfTheMaskedChannels)
{
    BatchSource source;
    Matrix4x4f matrix = MakeScaleTranslate();
    // Masks that the vectorised kernels cover and layouts that take the scalar path.
    const uint32_t masks[] = {0x01, 0x03, 0x0B, 0x1F, 0x3F, 0x19, 0x15, 0x21, 0x07, 0x33};
    for (uint32_t mask : masks)
    {
        // A tangent without a normal takes the general path.
        const float directionScale = mask == 0x21 ? 1.0f : 2.0f;
        // Starting at vertex 1 shows that the first-vertex argument is honoured; vertex 0 must not
        // appear.
        std::vector<uint8_t> expected = ExpectedVertices(source.vertices, 1, 2, mask, directionScale);
        std::vector<uint8_t> out(expected.size() + 16, 0xCD);
        TransformBatchVertices(out.data(), matrix, source.data, 1, 2, mask);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + expected.size()), expected) << "mask " << mask;
        for (size_t i = expected.size(); i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xCD) << "mask " << mask << " wrote past the end";
    }
}

TEST(TransformBatchVertices, HandComputedPositionAndChannelsFromASecondStream)
{
    // Positions in stream 0 (stride 12); texture coordinates in stream 1 after them.
    const float buffer[] = {0, 0, 0, 1, 1, 1, /* stream 1: */ 0.5f, 0.75f, 1.0f, 0.0f};
    ChannelInfo channels[kVertexChannelCount] = {};
    StreamInfo streams[kMaxVertexStreams] = {};
    // Two positions of 12 bytes fill bytes 0 to 23, so stream 1 starts at 24. Mask 0x09
    // interleaves both streams into five floats per vertex, and position (1, 1, 1) becomes (3, 4,
    // 5).
    streams[0].stride = 12;
    streams[1].offset = 24;
    streams[1].stride = 8;
    channels[kVertexChannelTexCoord0].stream = 1;
    VertexData data;
    data.SetView(channels, streams, 2, reinterpret_cast<const uint8_t*>(buffer));

    float out[10] = {};
    TransformBatchVertices(out, MakeScaleTranslate(), data, 0, 2, 0x09);
    const float expected[10] = {1, 2, 3, 0.5f, 0.75f, 3, 4, 5, 1.0f, 0.0f};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(TransformBatchVertices, GeneralPathDividesDirectionsByTheFirstColumnLength)
{
    // Normals in a second stream force the general path; scale (2, 3, 1).
    const float buffer[] = {1, 1, 1, 0, 0, 0, 0, 0, /* stream 1 at byte 32: */ 0, 1, 0};
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[kVertexChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    channels[kVertexChannelNormal] = {1, 0, kChannelFormatFloat, 3};
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0] = {kPositionChannelMask, 0, 0, 12, 0};
    streams[1] = {kNormalChannelMask, 32, 0, 12, 0};
    VertexData data;
    data.SetView(channels, streams, 1, reinterpret_cast<const uint8_t*>(buffer));
    Matrix4x4f matrix;
    matrix.Scale(Vector3f(2, 3, 1));
    float out[6] = {};
    TransformBatchVertices(out, matrix, data, 0, 1, 0x03);
    // Normal (0, 1, 0) scales to (0, 3, 0) and is divided by 2, the first column's length, giving
    // 1.5. The result is not a unit vector when the scale is uneven.
    const float expected[6] = {2, 3, 1, 0, 1.5f, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

TEST(TransformSpriteBatchVertices, AddsNormalAndTangentOnlyWhenAsked)
{
    // One sprite vertex: position (1, 1, 0), texture coordinate (0.5, 0.25).
    const float sprite[5] = {1, 1, 0, 0.5f, 0.25f};
    const uint16_t indices[3] = {0, 1, 2};
    ColorRGBA32 color(10, 20, 30, 40);
    Matrix4x4f matrix = MakeScaleTranslate();
    // The colour occupies one float slot, so its four bytes are copied into a float unchanged for
    // the expected array.
    uint32_t colorBits = color.AsUInt32();
    float colorAsFloat;
    std::memcpy(&colorAsFloat, &colorBits, 4);

    struct Case
    {
        uint32_t mask;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {0x01, {3, 4, 3, colorAsFloat, 0.5f, 0.25f}},
        {0x21, {3, 4, 3, colorAsFloat, 0.5f, 0.25f}}, // a tangent needs the normal too
        // The normal is minus the third column, so its zero components are negative zeros.
        {0x03, {3, 4, 3, -0.0f, -0.0f, -2, colorAsFloat, 0.5f, 0.25f}},
        {0x23, {3, 4, 3, -0.0f, -0.0f, -2, colorAsFloat, 0.5f, 0.25f, 2, 0, 0, -1}},
    };
    for (const Case& c : cases)
    {
        std::vector<float> out(c.expected.size() + 4, 7.0f);
        uint16_t outIndices[4] = {0, 0, 0, 0xDEAD};
        TransformSpriteBatchVertices(out.data(), outIndices, c.mask, sprite, matrix, 1, indices, 3, color, 10);
        // Comparing bits separates -0 from 0 and works for colour bits that may not form an
        // ordinary number.
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(std::memcmp(&out[i], &c.expected[i], 4), 0) << "mask " << c.mask << " float " << i;
        EXPECT_EQ(out[c.expected.size()], 7.0f) << "mask " << c.mask;
        EXPECT_EQ(outIndices[0], 10);
        EXPECT_EQ(outIndices[2], 12);
        EXPECT_EQ(outIndices[3], 0xDEAD);
    }

    uint16_t unchanged[3] = {};
    float out[6];
    TransformSpriteBatchVertices(out, unchanged, 0x01, sprite, matrix, 1, indices, 3, color, 0);
    // With base 0 the indices pass through; the array began as zeros, so 1 and 2 prove they were
    // written.
    EXPECT_EQ(unchanged[1], 1);
    EXPECT_EQ(unchanged[2], 2);
}
} // namespace batchbufferroutinestests
