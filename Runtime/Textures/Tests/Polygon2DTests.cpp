// Polygon2D: the default square, path count and path changes with their
// refusal, outlines traced from a sprite, and the stored form read back with
// its counts checked.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Textures/Polygon2D.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
const char kOutOfBounds[] = "Failed setting path. Index is out of bounds.";

// Polygon2D as an object with the binary transfers, for the memory helpers.
struct StoredPolygon
{
    // Both directions forward to the polygon's Transfer and add no bytes of their own, so the
    // sizes checked below are those of the polygon alone.
    Polygon2D polygon;
    void TransferWrite(BinaryWriteTransfer& transfer) { polygon.Transfer(transfer); }
    void TransferRead(BinaryReadTransfer& transfer) { polygon.Transfer(transfer); }
};

// Copies a path into a plain vector that compares with == against the expected points. The index
// is not checked here, so the tests assert the path count before they call it.
std::vector<Vector2f> Points(const Polygon2D& polygon, int path)
{
    const Polygon2D::Path& stored = polygon.GetPath(path);
    return std::vector<Vector2f>(stored.begin(), stored.end());
}

// Appends the four bytes of the value in the machine's own byte order, which lets a test build a
// stored form that the writer would not produce.
void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(value));
}
}

TEST(Polygon2D, StartsAsTheDefaultSquareAndResetsToIt)
{
    Polygon2D polygon;
    const std::vector<Vector2f> square = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(Points(polygon, 0), square);

    // Gives Reset something to undo: two more paths, the last of them filled.
    polygon.SetPathCount(3);
    polygon.SetPath(2, square.data(), 4);
    polygon.Reset();
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(Points(polygon, 0), square);
}

TEST(Polygon2D, SetPathCountKeepsLowerPathsAndAddsEmptyOnes)
{
    Polygon2D polygon;
    // Growing from one path to three leaves the default square at index 0 and adds paths without
    // points after it.
    polygon.SetPathCount(3);
    ASSERT_EQ(polygon.GetPathCount(), 3);
    EXPECT_EQ(polygon.GetPath(0).size(), 4u);
    EXPECT_TRUE(polygon.GetPath(1).empty());
    EXPECT_TRUE(polygon.GetPath(2).empty());
    // Zero is a valid count and leaves no path at all; the default square does not come back.
    polygon.SetPathCount(0);
    EXPECT_EQ(polygon.GetPathCount(), 0);
    EXPECT_EQ(polygon.GetTotalPointCount(), 0);
}

TEST(Polygon2D, SetPathCreatesTheFirstPathAndRefusesOtherIndicesOutsideTheList)
{
    LogMessageCapture log;
    const std::vector<Vector2f> triangle = {{0, 0}, {1, 0}, {0, 1}};
    Polygon2D polygon;
    polygon.SetPathCount(0);

    // On an empty list index 0 is accepted and creates the path, without a message.
    polygon.SetPath(0, triangle.data(), 3);
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(Points(polygon, 0), triangle);
    EXPECT_EQ(log.Count(), 0u);

    struct Refused
    {
        int index;
    };
    // With one path stored, index 1 equals the path count, so its refusal shows that SetPath does
    // not append in general. -1 and 7 lie further outside on either side. The triangle has to
    // survive each attempt.
    for (Refused refused : {Refused{1}, Refused{-1}, Refused{7}})
    {
        log.Clear();
        // The temporary vector lives until the end of this full expression, so its data stays
        // valid during the call.
        polygon.SetPath(refused.index, std::vector<Vector2f>{{5, 5}, {6, 6}, {7, 5}}.data(), 3);
        EXPECT_EQ(log.CountContaining(kOutOfBounds), 1u) << refused.index;
        ASSERT_EQ(polygon.GetPathCount(), 1);
        EXPECT_EQ(Points(polygon, 0), triangle);
    }
}

TEST(Polygon2D, OutlineFromASpriteIsShiftedByTheOffsetAndNeedsATracer)
{
    // Static, because the tracer below captures nothing and so could not write to ordinary locals
    // of the test.
    static int sAlphaTolerance = 0;
    static bool sHoleDetection = false;
    static float sDetail = 0.0f;
    SpriteOutlineGenerator tracer = [](const Object&, int alphaTolerance, bool holeDetection, int, float detail,
                                       Polygon2D::PathList& paths) {
        sAlphaTolerance = alphaTolerance;
        sHoleDetection = holeDetection;
        sDetail = detail;
        paths.assign(1, Polygon2D::Path{{0, 0}, {2, 0}, {2, 1}});
    };
    // Only its address is passed to the tracer.
    const Object& sprite = *reinterpret_cast<const Object*>(&sDetail);

    Polygon2D polygon;
    // The generator is set through a free function and would outlast this test, so the installed
    // one is kept here and put back right after the last call that needs the replacement.
    const SpriteOutlineGenerator installed = GetSpriteOutlineGenerator();
    SetSpriteOutlineGenerator(nullptr);
    // Without a tracer the call fails and also empties the polygon: the count falls from the
    // default square's 1 to 0.
    EXPECT_FALSE(polygon.GenerateFromSprite(sprite, Vector2f(0, 0), 200, true, 0.25f));
    EXPECT_EQ(polygon.GetPathCount(), 0);

    SetSpriteOutlineGenerator(tracer);
    EXPECT_TRUE(polygon.GenerateFromSprite(sprite, Vector2f(0.5f, 0), 200, true, 0.25f));
    SetSpriteOutlineGenerator(installed);
    EXPECT_EQ(sAlphaTolerance, 200);
    EXPECT_TRUE(sHoleDetection);
    EXPECT_FLOAT_EQ(sDetail, 0.25f);
    ASSERT_EQ(polygon.GetPathCount(), 1);
    // The offset (0.5, 0) is added to each traced point, so (2, 1) becomes (2.5, 1).
    EXPECT_EQ(Points(polygon, 0), (std::vector<Vector2f>{{0.5f, 0}, {2.5f, 0}, {2.5f, 1}}));
}

TEST(Polygon2D, StoredPathsReadBackAsWritten)
{
    StoredPolygon written;
    // Covers three kinds of path: the default square with four points, a triangle set by the
    // caller and an empty path.
    written.polygon.SetPathCount(3);
    const std::vector<Vector2f> triangle = {{1, 2}, {3, 4}, {5, -6}};
    written.polygon.SetPath(1, triangle.data(), 3);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(written, bytes, 0));
    // A path count of 4 bytes, then per path a 4-byte point count and 8 bytes per point: 4 + 36 +
    // 28 + 4 = 72.
    EXPECT_EQ(bytes.size(), 4u + (4u + 4 * 8u) + (4u + 3 * 8u) + 4u);

    // This polygon starts with its own default square, so reading has to replace the paths, not
    // add to them.
    StoredPolygon read;
    ASSERT_TRUE(ReadObjectFromVector(read, bytes, 0));
    ASSERT_EQ(read.polygon.GetPathCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Points(read.polygon, i), Points(written.polygon, i));
}

TEST(Polygon2D, StoredCountsBeyondTheRemainingBytesSizeNothing)
{
    LogMessageCapture log;
    struct Case
    {
        const char* what;
        std::vector<int32_t> ints;
    };
    // Each row is a list of raw 32-bit values. 0x10000000 points of 8 bytes come to 2^31 bytes,
    // one more than a signed 32-bit size can hold. The last row announces one path of two points,
    // 16 bytes, but only 12 bytes follow: one point and half of another.
    const Case cases[] = {
        {"huge path count", {0x7FFFFFFF}},
        {"negative path count", {-3}},
        {"huge point count", {1, 0x10000000}},
        {"point count one past the data", {1, 2, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes;
        for (int32_t value : c.ints)
            AppendInt(bytes, value);
        StoredPolygon read;
        EXPECT_FALSE(ReadObjectFromVector(read, bytes, 0)) << c.what;
        // The limit of one point also rules out the default square, whose four points must be gone
        // after the failed read.
        EXPECT_LE(read.polygon.GetTotalPointCount(), 1) << c.what;
        EXPECT_LE(read.polygon.GetPathCount(), 1) << c.what;
    }
}
