// The text mesh cache: keys, ageing, anchors, cursors, the built mesh and its
// drawing through the device's dynamic buffer.

#include <cstring>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/TextFormatter.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Objects/GameTimeSource.h"

namespace texttest
{
// Gives the tests a frame counter they set by hand, so ageing can be checked without running
// frames.
class FrameSource : public GameTimeSource
{
public:
    double GetCurTime() const override { return 0.0; }
    int GetFrameCount() const override { return frame; }
    int frame = 0;
};

namespace
{
const ColorRGBA32 kWhite(255, 255, 255, 255);
}

class TextMeshCacheTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        RegisterComponentClassesOnce();
        // The global source points at a member of this fixture, so TearDown must reset it before
        // the fixture is destroyed.
        SetGameTimeSource(&frames);
        font = BoxFont(33, 94, 10, 8, 12);
        font->GetCharacterRects()[' '].width = 5;
        font->RebuildCharacterLookup();
    }

    void TearDown() override
    {
        // Tests count entries from an empty cache, so none may survive into the next one.
        TextMeshCache::Clear();
        SetGameTimeSource(nullptr);
        TextTest::TearDown();
    }

    CachedTextMesh* Get(const std::u16string& text, ColorRGBA32 color = kWhite, int anchor = 0, int alignment = 0,
                        int size = 0, int style = 0)
    {
        // The fifth argument turns rich text on; it is off for entries made through this helper.
        return GetCachedTextMesh(text, font, anchor, alignment, false, false, color, size, 0, 4, 1, style);
    }

    FrameSource frames;
    Font* font = nullptr;
};

TEST_F(TextMeshCacheTest, EqualRequestsShareOneEntry)
{
    CachedTextMesh* first = Get(u"Hello");
    ASSERT_NE(first, nullptr);
    Mesh* mesh = first->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(Get(u"Hello"), first);
    EXPECT_EQ(first->GetMesh(), mesh);
    EXPECT_EQ(TextMeshCache::GetEntryCount(), 1u);

    // Colour and text are both part of the key: a change in either gives another entry.
    EXPECT_NE(Get(u"Hello", ColorRGBA32(255, 0, 0, 255)), first);
    EXPECT_NE(Get(u"Hellp"), first);
    // A static font ignores sizes and styles: they share the entry, and the message comes once.
    EXPECT_EQ(Get(u"Hello", kWhite, 0, 0, 20, 1), first);
    // The request above was a hit, and a hit logs nothing. The message is expected when "Sized" is
    // created with an override, and not again on its second request.
    EXPECT_EQ(log.CountContaining("Font size and style overrides are only supported for dynamic fonts."), 0u);
    CachedTextMesh* sized = Get(u"Sized", kWhite, 0, 0, 20, 0);
    EXPECT_EQ(Get(u"Sized", kWhite, 0, 0, 0, 2), sized);
    EXPECT_EQ(log.CountContaining("Font size and style overrides are only supported for dynamic fonts."), 1u);

    // Anchor 9 matches whatever anchor; alignment 3 follows the anchor's column.
    CachedTextMesh* right = Get(u"ab", kWhite, 5, 3);
    // Anchor 5 is in column 5 % 3 = 2, so alignment 3 resolves to 2. Right-aligned, two glyphs of
    // 10 units start at -20.
    EXPECT_EQ(right->alignment, 2);
    EXPECT_EQ(right->textRect.x, -20);
    // The requested alignment 0 also differs from the entry's 2, and the same entry is still
    // expected.
    EXPECT_EQ(Get(u"ab", kWhite, 9, 0), right);
}

TEST_F(TextMeshCacheTest, EntriesAgeOutAfterSixUnusedFrames)
{
    CachedTextMesh* entry = Get(u"kept");
    // The ID is kept because the mesh is expected to die with its entry, and a pointer could not
    // be checked after that.
    const int meshID = entry->GetMesh()->GetInstanceID();
    Get(u"dropped");
    frames.frame = 100;
    // Set by hand in place of a Render call, so only this entry counts as used in frame 100.
    entry->lastUsedFrame = 100;
    TextMeshCache::CollectUnused();
    // Never drawn: its last use is frame 0.
    EXPECT_EQ(TextMeshCache::GetEntryCount(), 1u);
    // At 105 the entry is 5 frames old and stays; at 106 it is 6 frames old and goes. The entry
    // pointer must not be used after that.
    frames.frame = 105;
    TextMeshCache::CollectUnused();
    EXPECT_EQ(TextMeshCache::GetEntryCount(), 1u);
    frames.frame = 106;
    TextMeshCache::CollectUnused();
    EXPECT_EQ(TextMeshCache::GetEntryCount(), 0u);
    EXPECT_EQ(Object::IDToPointer(meshID), nullptr);
}

TEST_F(TextMeshCacheTest, AnchorsAndCursorsPlaceTheText)
{
    CachedTextMesh* entry = Get(u"ab\ncd", kWhite, 8, 0);
    const Rectf rect(100, 50, 40, 60);
    // Lower right: the right edge, and the bottom less the two lines.
    EXPECT_EQ(entry->GetAnchorOffset(rect), Vector2f(140, 110 - 24));
    // Index 4 is 'd', one glyph of 10 into the second line: x is 140 + 10 and y is 86 + 12 = 98.
    EXPECT_EQ(entry->GetCursorPosition(rect, 4), Vector2f(150, 110 - 12));
    // Five code units have cursors 0 to 5, so 99 is clamped to 5, and -3 below to 0.
    EXPECT_EQ(entry->GetCursorPosition(rect, 99), entry->GetCursorPosition(rect, 5));
    EXPECT_EQ(entry->GetCursorPosition(rect, 5), Vector2f(160, 110 - 12));
    EXPECT_EQ(entry->GetCursorPosition(rect, -3), Vector2f(140, 86));
    // 12 is none of the nine places 0 to 8, for which a zero offset is expected.
    entry->anchor = 12;
    EXPECT_EQ(entry->GetAnchorOffset(rect), Vector2f(0, 0));
}

TEST_F(TextMeshCacheTest, TheMeshHoldsTheLayoutAndDrawsAsOneChunk)
{
    ChunkDevice chunks;
    SetGfxDevice(&chunks);
    CachedTextMesh* entry = Get(u"AB", ColorRGBA32(10, 20, 30, 40));
    Mesh* mesh = entry->GetMesh();
    // Twelve vertices make three quads, one more than the glyphs, while the 12 indices draw only
    // two quads of six.
    EXPECT_EQ(mesh->GetVertexCount(), 12u);
    EXPECT_EQ(mesh->GetAvailableChannels(), 13u);
    // Position takes 12 bytes, colour 4 and UV 8.
    EXPECT_EQ(mesh->GetVertexData().GetVertexSize(), 24u);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 12u);
    EXPECT_EQ(mesh->GetBounds().GetMax(), Vector3f(20, 12, 0));
    EXPECT_EQ(entry->cursorPositions.size(), 3u);

    // Set before Render, which must stamp the entry with the current frame; that stamp is what
    // CollectUnused measures age from.
    frames.frame = 7;
    entry->Render(VertexChannelBinding());
    EXPECT_EQ(entry->lastUsedFrame, 7);
    EXPECT_EQ(chunks.vbo.mask, 13u);
    EXPECT_EQ(chunks.vbo.mode, 0);
    EXPECT_EQ(chunks.vbo.releasedVertices, 12u);
    EXPECT_EQ(chunks.vbo.releasedIndices, 12u);
    EXPECT_EQ(chunks.vbo.draws, 1);
    // The vertices must reach the device's buffer byte for byte, 12 * 24 = 288 bytes.
    EXPECT_EQ(0, std::memcmp(chunks.vbo.vertices.data(), mesh->GetVertexData().GetDataPtr(), 12 * 24));
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(chunks.vbo.indices.data());
    EXPECT_EQ(indices[0], 1);
    // The second quad repeats the first one's pattern four vertices later: 1 + 4 = 5.
    EXPECT_EQ(indices[6], 5);
    // The second glyph's colour and its right edge.
    const uint8_t* second = chunks.vbo.vertices.data() + 4 * 24;
    float x = 0;
    // This reads the x of vertex 5, the second of the second glyph: two glyphs of 10 end at 20.
    std::memcpy(&x, second + 24, 4);
    EXPECT_EQ(x, 20);
    // The local device is about to go out of scope, while TearDown still needs one. This test uses
    // EXPECT and no ASSERT, so a failed check cannot return before this line.
    SetGfxDevice(&device);
}

// Lays the same text out a second time with TextFormatter and compares the result with the cached
// mesh, vertex by vertex.
TEST_F(TextMeshCacheTest, EveryMeshVertexHoldsTheLayoutsPositionColourAndUV)
{
    const std::u16string text = u"AB <color=#ff000080>c\tD</color>\nE";
    const ColorRGBA32 color(10, 20, 30, 40);
    CachedTextMesh* entry = GetCachedTextMesh(text, font, 0, 0, true, false, color, 0, 0, 4, 1, 0);
    ASSERT_NE(entry, nullptr);
    const Mesh& mesh = *entry->GetMesh();

    std::vector<TextVertex> vertices;
    // These settings must describe the same request as the GetCachedTextMesh call above, or the
    // two layouts would differ for reasons outside the mesh.
    TextLayoutSettings settings;
    settings.text = reinterpret_cast<const uint16_t*>(text.data());
    settings.length = static_cast<int32_t>(text.size());
    settings.font = font;
    settings.color = color;
    settings.extents = Vector2f(0, 3.4028235e38f);
    settings.richText = true;
    TextFormatter formatter(settings, vertices);
    ASSERT_TRUE(formatter.Prepare());
    formatter.Layout();
    // An ASSERT, because the loop below reads the mesh using the formatter's count.
    ASSERT_EQ(mesh.GetVertexCount(), static_cast<uint32_t>(formatter.GetVertexCount()));

    const VertexData& data = mesh.GetVertexData();
    const StrideIterator positions = data.MakeChannelIterator(kVertexChannelVertex);
    const StrideIterator colors = data.MakeChannelIterator(kVertexChannelColor);
    const StrideIterator uvs = data.MakeChannelIterator(kVertexChannelTexCoord0);
    ASSERT_TRUE(positions.pointer != nullptr && colors.pointer != nullptr && uvs.pointer != nullptr);
    int red = 0;
    for (int32_t i = 0; i < formatter.GetVertexCount(); ++i)
    {
        Vector3f position;
        ColorRGBA32 vertexColor;
        Vector2f uv;
        // The channels are read through their strides and copied out, so the check does not depend
        // on how they are arranged or aligned.
        std::memcpy(&position, positions.pointer + size_t(i) * positions.stride, sizeof(position));
        std::memcpy(&vertexColor, colors.pointer + size_t(i) * colors.stride, sizeof(vertexColor));
        std::memcpy(&uv, uvs.pointer + size_t(i) * uvs.stride, sizeof(uv));
        const TextVertex& expected = vertices[size_t(i)];
        EXPECT_EQ(position, expected.position) << "vertex " << i;
        EXPECT_EQ(uv, expected.uv0) << "vertex " << i;
        EXPECT_EQ(std::memcmp(&vertexColor, &expected.color, sizeof(vertexColor)), 0) << "vertex " << i;
        // The tag's colour ends in 80, which is alpha 128, and the base colour has red 10, so only
        // vertices coloured by the tag count: (3 + 8) * 4 = 44.
        red += vertexColor.r == 255 && vertexColor.a == 128 ? 1 : 0;
    }
    // In red: "c\tD" and the empty quads of the closing tag's eight code units, four vertices each.
    EXPECT_EQ(red, 44);
}
}
