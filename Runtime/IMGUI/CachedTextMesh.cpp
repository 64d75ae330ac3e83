/*
 * Keeps a list of laid-out text meshes and hands back an existing one when text, font and settings
 * all match. GetCachedTextMesh searches the list and, on a miss, fills a new entry with the key
 * and calls Generate, which runs the formatter and writes vertices, indices, bounds and cursor
 * positions. Render copies the finished mesh into the device's dynamic buffer and draws it.
 * Look-ups that hit and renders stamp the entry with the current frame, and CollectUnused deletes
 * entries by that stamp.
 */
#include "Runtime/IMGUI/CachedTextMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/TextAnchor.h"
#include "Runtime/IMGUI/TextFormatter.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameTimeSource.h"
#include "Runtime/Objects/CachedInstanceID.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/VertexData/VertexFormat.h"

namespace cachedtextmesh_detail
{
// Position, colour and uv0: 24 bytes a vertex.
constexpr uint32_t kTextChannels = kPositionChannelMask | kColorChannelMask | kTexCoord0ChannelMask;
// An entry last used on frame 10 outlives a collection on frame 15 and is deleted by one on frame
// 16.
constexpr int kUnusedFrames = 6;
constexpr int kHideAndDontSave = 13;
constexpr float kNoHeightLimit = 3.4028235e38f;

// The list owns its entries, and a look-up walks it from the front.
std::vector<CachedTextMesh*> g_Entries;
// The font text meshes draw with unless told otherwise.
CachedInstanceID g_DefaultFont;
// A default resources file without the font gives the same answer until the table changes: asking
// again would read the file and log the miss for every text set.
struct DefaultFontMiss
{
    bool missed = false;
    uint32_t tableVersion = 0;
    const PersistentManager* persistent = nullptr;
};
DefaultFontMiss g_DefaultFontMiss;

// The remembered miss holds only while both the table version and the persistent manager are the
// ones it was recorded with; a change in either makes the next request look again.
bool IsKnownDefaultFontMiss()
{
    return g_DefaultFontMiss.missed &&
           g_DefaultFontMiss.tableVersion == GetBuiltinResourceManager().GetTableVersion() &&
           g_DefaultFontMiss.persistent == GetPersistentManager();
}

// Four code units a step: one multiply per unit, each waiting on the last, would cost a long
// text's look-up more than the rest of it. Only equal texts need equal hashes.
uint32_t HashText(const std::u16string& text)
{
    const char16_t* units = text.data();
    const size_t count = text.size();
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ count;
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        uint64_t word;
        // Copying the bytes avoids reading a 64-bit value through a pointer aligned only for
        // 16-bit units.
        std::memcpy(&word, units + i, sizeof word);
        hash = (hash ^ word) * 0x100000001B3ull;
        hash ^= hash >> 29;
    }
    // The units left over go in singly: a text of 10 units takes two steps of four and then two of
    // these.
    for (; i < count; ++i)
        hash = (hash ^ units[i]) * 0x100000001B3ull;
    // Folds the upper half into the lower one, since the cast below keeps just 32 bits.
    hash ^= hash >> 32;
    return static_cast<uint32_t>(hash);
}

bool SameKey(const CachedTextMesh& entry, const std::u16string& text, uint32_t textHash, int32_t font, int32_t anchor,
             int32_t alignment, bool richText, bool pixelCorrect, ColorRGBA32 color, int32_t fontSize,
             float wrapWidth, float tabSize, float lineSpacing, int32_t fontStyle)
{
    // A requested anchor of 9 matches an entry with any anchor and alignment. The hash is compared
    // before the text, so a differing hash spares the string comparison, while equal hashes still
    // need equal texts.
    return entry.font == font && (anchor == 9 || (entry.anchor == anchor && entry.alignment == alignment)) &&
           entry.wrapWidth == wrapWidth && entry.tabSize == tabSize && entry.lineSpacing == lineSpacing &&
           entry.textHash == textHash && entry.text == text && entry.fontSize == fontSize && entry.fontStyle == fontStyle &&
           entry.richText == richText && entry.pixelCorrect == pixelCorrect && entry.color.r == color.r &&
           entry.color.g == color.g && entry.color.b == color.b && entry.color.a == color.a;
}

Mesh* CreateTextMeshObject()
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(kMeshClassID, 0, kMemFont, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeFromLoad(kCreatedAwakeFromLoad);
    mesh->SetHideFlags(kHideAndDontSave);
    return mesh;
}

// The mesh's vertex storage when it is the layout's own form, one stream of position, colour and
// uv in TextVertex's order; null for any other layout of the three channels.
TextVertex* PackedVertexStorage(Mesh& mesh)
{
    const VertexData& data = mesh.GetVertexData();
    const StrideIterator position = data.MakeChannelIterator(kVertexChannelVertex);
    const StrideIterator color = data.MakeChannelIterator(kVertexChannelColor);
    const StrideIterator uv = data.MakeChannelIterator(kVertexChannelTexCoord0);
    if (position.pointer == nullptr || color.pointer == nullptr || uv.pointer == nullptr)
        return nullptr;
    // Equal strides alone are not enough: colour and uv must also lie at the struct's own offsets
    // from the position, or writes through the cast pointer would land in the wrong channel.
    if (position.stride == sizeof(TextVertex) && color.stride == position.stride && uv.stride == position.stride &&
        color.pointer == position.pointer + offsetof(TextVertex, color) &&
        uv.pointer == position.pointer + offsetof(TextVertex, uv0))
        return reinterpret_cast<TextVertex*>(position.pointer);
    return nullptr;
}

// Channel by channel, for a mesh whose vertices are not in the layout's form.
void CopyVertices(Mesh& mesh, const std::vector<TextVertex>& vertices, int32_t count)
{
    const VertexData& data = mesh.GetVertexData();
    const StrideIterator position = data.MakeChannelIterator(kVertexChannelVertex);
    const StrideIterator color = data.MakeChannelIterator(kVertexChannelColor);
    const StrideIterator uv = data.MakeChannelIterator(kVertexChannelTexCoord0);
    if (position.pointer == nullptr || color.pointer == nullptr || uv.pointer == nullptr || count <= 0)
        return;
    const TextVertex* in = vertices.data();
    uint8_t* outPosition = position.pointer;
    uint8_t* outColor = color.pointer;
    uint8_t* outUV = uv.pointer;
    for (int32_t i = 0; i < count; ++i, ++in)
    {
        std::memcpy(outPosition, &in->position, sizeof(in->position));
        std::memcpy(outColor, &in->color, sizeof(in->color));
        std::memcpy(outUV, &in->uv0, sizeof(in->uv0));
        // Each channel advances by its own stride, so the copy works whether the channels share a
        // stream or not.
        outPosition += position.stride;
        outColor += color.stride;
        outUV += uv.stride;
    }
}

// The mesh's vertices are in place; the index lists, bounds and cursors follow them.
void FinishMesh(TextFormatter& formatter, CachedTextMesh& entry, Mesh& mesh)
{
    mesh.SetSubMeshCount(static_cast<unsigned>(formatter.GetMaterialCount()), false);
    for (int32_t m = 0; m < formatter.GetMaterialCount(); ++m)
    {
        const std::vector<uint16_t>& indices = formatter.GetIndices(m);
        // Submesh m belongs to material m. A material without indices is skipped but keeps its
        // number, so the later ones still line up. Bounds are skipped here because they are set
        // once below from the text rectangle.
        if (!indices.empty())
            mesh.SetTriangles(indices.data(), static_cast<uint32_t>(indices.size()), m, kPrimitiveTriangles,
                              kSetTriangles16BitIndices | kSetTrianglesSkipBounds);
    }
    const Rectf& r = entry.textRect;
    // The box starts as a point at the origin, so the origin is always inside it: a rectangle at x
    // 10 with width 20 gives bounds from 0 to 30.
    AABB bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    bounds.Encapsulate(Vector3f(r.x, r.y, 0));
    bounds.Encapsulate(Vector3f(r.x + r.width, r.y + r.height, 0));
    mesh.SetBounds(bounds);
    mesh.SetChannelsDirty(kTextChannels, true);
    entry.cursorPositions = formatter.TakeCursorPositions();
}
}

using namespace cachedtextmesh_detail;

CachedTextMesh::~CachedTextMesh()
{
    // The mesh is held by instance ID, so nothing is destroyed if the ID no longer leads to an
    // object or none was ever made.
    if (Object* mesh = Object::IDToPointer(m_Mesh))
        DestroySingleObject(mesh);
}

Mesh* CachedTextMesh::GetMesh() const
{
    return PPtr<Mesh>(m_Mesh).Get();
}

// Uses the key fields, which must be set beforehand. If the font ID does not resolve, it returns
// early and leaves the mesh, text rectangle and cursor positions as they were.
void CachedTextMesh::Generate()
{
    Font* resolved = PPtr<Font>(font).Get();
    if (resolved == nullptr)
        return;
    TextLayoutSettings settings;
    settings.text = reinterpret_cast<const uint16_t*>(text.data());
    settings.length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    settings.font = resolved;
    settings.color = color;
    settings.fontSize = fontSize;
    // The wrap width limits the lines; the height is the largest finite float, so it never cuts
    // the text.
    settings.extents = Vector2f(wrapWidth, kNoHeightLimit);
    settings.richText = richText;
    settings.style = fontStyle;
    settings.lineSpacing = lineSpacing;
    settings.alignment = alignment;
    settings.tabSize = TruncateToInt(tabSize);
    settings.pixelCorrect = pixelCorrect;
    TextFormatter formatter(settings);
    // Glyph requests (and a font rebuild they cause) are over before the mesh is made.
    formatter.Prepare();

    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
    {
        mesh = CreateTextMeshObject();
        m_Mesh = mesh->GetInstanceID();
    }
    else
        mesh->Clear(true);
    // The layout writes straight into the mesh's vertices when they have its form; every slot is
    // written (or zeroed), and the mesh is cut to the vertices the layout placed.
    const int32_t capacity = formatter.GetVertexCapacity();
    // The final vertex count is known only after the layout, so the mesh is first sized for the
    // capacity. With a capacity of 40 and 36 vertices placed, it is formatted again for 36 below.
    mesh->FormatVerticesForOverwrite(static_cast<uint32_t>(capacity), kTextChannels);
    std::vector<TextVertex> staging;
    TextVertex* storage = PackedVertexStorage(*mesh);
    if (storage == nullptr)
    {
        // Another layout: zeroed, and filled channel by channel after the layout.
        const VertexData& data = mesh->GetVertexData();
        if (data.GetDataPtr() != nullptr)
            std::memset(data.GetDataPtr(), 0, data.GetDataSize());
        staging.resize(static_cast<size_t>(capacity));
        storage = staging.data();
    }
    formatter.SetVertexStorage(storage);
    formatter.Layout();
    textRect = formatter.GetTextRect();
    const int32_t count = formatter.GetVertexCount();
    if (count != capacity)
        mesh->FormatVertices(static_cast<uint32_t>(count), kTextChannels);
    // This comes after the mesh has its final size, because CopyVertices takes its channel
    // pointers from the mesh's storage at that moment.
    if (!staging.empty())
        CopyVertices(*mesh, staging, count);
    FinishMesh(formatter, *this, *mesh);
}

// Anchors 0 to 8 are a grid: anchor / 3 is the row, anchor % 3 the column. Only y takes off the
// text's size. For a rectangle at (10, 20) sized 100 by 50 and text 10 high, anchor 4 gives (60,
// 40) and anchor 8 gives (110, 60), before any snapping. Other anchors give (0, 0) whatever the
// rectangle.
Vector2f CachedTextMesh::GetAnchorOffset(const Rectf& r) const
{
    if (anchor < 0 || anchor > 8)
        return Vector2f(0, 0);
    const float h = textRect.height;
    float x = r.x;
    if (anchor == 1 || anchor == 4)
        x = r.x + r.width * 0.5f;
    else if (anchor == 7)
        x = (r.x + (r.x + r.width)) * 0.5f;
    else if (anchor % 3 == 2)
        x = r.x + r.width;
    float y = r.y;
    if (anchor / 3 == 1)
        y = (r.y + (r.y + r.height) - h) * 0.5f;
    else if (anchor / 3 == 2)
        y = r.y + r.height - h;
    return Vector2f(SnapToPixel(x, pixelCorrect), SnapToPixel(y, pixelCorrect));
}

Vector2f CachedTextMesh::GetCursorPosition(const Rectf& rect, int32_t index) const
{
    if (cursorPositions.empty())
        return GetAnchorOffset(rect);
    // The index is held to the text's length, then to the positions present. For a text of 5 units
    // with 6 positions, index 9 becomes 5 and index -3 becomes 0. The empty check above keeps
    // size() - 1 from wrapping.
    size_t i = index < 0 ? 0 : std::min(static_cast<size_t>(index), text.size());
    i = std::min(i, cursorPositions.size() - 1);
    const Vector2f offset = GetAnchorOffset(rect);
    return Vector2f(cursorPositions[i].x + offset.x, cursorPositions[i].y + offset.y);
}

void CachedTextMesh::Render(const VertexChannelBinding& channels)
{
    // Stamped before the early returns, so an entry that is asked to draw stays in the cache even
    // when nothing can be drawn.
    lastUsedFrame = GetCurrentFrameCount();
    Mesh* mesh = GetMesh();
    GfxDevice* device = GetGfxDevice();
    if (mesh == nullptr || device == nullptr)
        return;
    const uint32_t vertexCount = mesh->GetVertexCount();
    const uint32_t indexCount = mesh->GetTotalIndexCount();
    DynamicVBO& vbo = device->GetDynamicVBO();
    void* vertexData = nullptr;
    void* indexData = nullptr;
    if (!vbo.GetChunk(kTextChannels, vertexCount, indexCount, 0, &vertexData, &indexData))
        return;
    const VertexData& data = mesh->GetVertexData();
    // The vertices are copied as one block, which relies on the mesh storing them in the same
    // layout and size as the chunk requested for these channels.
    std::memcpy(vertexData, data.GetDataPtr(), static_cast<size_t>(vertexCount) * data.GetVertexSize());
    // The indices of all submeshes go over in one run of two bytes each, so one draw covers the
    // whole text.
    if (indexCount > 0)
        std::memcpy(indexData, mesh->GetIndexBuffer().data(), static_cast<size_t>(indexCount) * 2);
    vbo.ReleaseChunk(vertexCount, indexCount);
    vbo.DrawChunk(channels);
}

void OverrideDefaultTextFont(Font* font)
{
    // Null stores ID 0, which sends the next GetDefaultTextFont to the built-in font; clearing the
    // miss lets it search again even if an earlier search failed.
    g_DefaultFont.Set(font != nullptr ? font->GetInstanceID() : 0);
    g_DefaultFontMiss = {};
}

Font* GetDefaultTextFont()
{
    // The font is kept by ID, so when it no longer resolves the code falls through to the built-in
    // look-up.
    if (Font* font = PPtr<Font>(g_DefaultFont.Get()).Get())
        return font;
    if (IsKnownDefaultFontMiss())
        return nullptr;
    Font* font = GetBuiltinResource<Font>("Arial.ttf");
    g_DefaultFont.Set(font != nullptr ? font->GetInstanceID() : 0);
    // The version is read after the look-up, so a table change made during it does not void the
    // record at once.
    g_DefaultFontMiss = {font == nullptr, GetBuiltinResourceManager().GetTableVersion(), GetPersistentManager()};
    return font;
}

// The returned entry belongs to the cache: callers must not delete it, and it is valid only until
// CollectUnused or Clear removes it. Null means that neither the given font nor a default one was
// available.
CachedTextMesh* GetCachedTextMesh(const std::u16string& text, Font* font, int32_t anchor, int32_t alignment,
                                  bool richText, bool pixelCorrect, ColorRGBA32 color, int32_t fontSize,
                                  float wrapWidth, float tabSize, float lineSpacing, int32_t fontStyle)
{
    if (font == nullptr)
        font = GetDefaultTextFont();
    if (font == nullptr)
        return nullptr;
    const bool dynamic = font->IsDynamic();
    // Size and style are left out of the key for a font that is not dynamic, so requests at sizes
    // 12 and 20 share one entry.
    const int32_t keySize = dynamic ? fontSize : 0;
    const int32_t keyStyle = dynamic ? fontStyle : 0;
    // Alignment 3 is replaced by a value taken from the anchor before the search, because entries
    // store the replaced value.
    if (alignment == 3)
        alignment = AnchorColumn(anchor);
    const int32_t fontID = font->GetInstanceID();
    const uint32_t textHash = HashText(text);
    for (CachedTextMesh* entry : g_Entries)
        if (SameKey(*entry, text, textHash, fontID, anchor, alignment, richText, pixelCorrect, color, keySize, wrapWidth,
                    tabSize, lineSpacing, keyStyle))
        {
            entry->lastUsedFrame = GetCurrentFrameCount();
            return entry;
        }
    // Reached only on a cache miss, so repeated requests for a cached text do not log the warning
    // again.
    if ((fontSize != 0 || fontStyle != 0) && !dynamic)
        LogMessage("Font size and style overrides are only supported for dynamic fonts.", 0, "", __LINE__,
                   kLogModeWarning, 0, 0);

    CachedTextMesh* entry = new CachedTextMesh();
    entry->wrapWidth = wrapWidth;
    // An anchor of 9 is stored as 0, so later requests for the same text with anchor 0 and equal
    // alignment find this entry too.
    entry->anchor = anchor == 9 ? 0 : anchor;
    entry->alignment = alignment;
    entry->lineSpacing = lineSpacing;
    entry->tabSize = tabSize;
    entry->richText = richText;
    entry->font = fontID;
    entry->fontSize = keySize;
    entry->fontStyle = keyStyle;
    entry->color = color;
    entry->pixelCorrect = pixelCorrect;
    entry->text = text;
    entry->textHash = textHash;
    entry->Generate();
    g_Entries.push_back(entry);
    return entry;
}

namespace TextMeshCache
{
void CollectUnused()
{
    const int32_t frame = GetCurrentFrameCount();
    // Going backwards, an erase moves only entries already visited, so none is skipped.
    for (size_t i = g_Entries.size(); i-- > 0;)
        if (frame - g_Entries[i]->lastUsedFrame >= kUnusedFrames)
        {
            delete g_Entries[i];
            g_Entries.erase(g_Entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

// Deletes entries whatever their age, so every pointer from GetCachedTextMesh is invalid
// afterwards. The default font and its remembered miss stay.
void Clear()
{
    while (!g_Entries.empty())
    {
        delete g_Entries.back();
        g_Entries.pop_back();
    }
}

size_t GetEntryCount()
{
    return g_Entries.size();
}
}
