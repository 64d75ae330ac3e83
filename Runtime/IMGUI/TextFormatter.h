#pragma once
// The text layout: a UTF-16 text, a font and layout settings become one quad
// per code unit (plus one for the implicit final line end), triangle indices
// per material, a cursor position and width per code unit, and the start and
// height of every line. Handles rich-text tags, word wrap, tab stops, kerning,
// alignment, inline quads, a height limit and pixel snapping.
//
// Coordinates: x to the right, y down the page from a pen starting at (0, 0).
// One formatter per layout run: construct, Prepare, Layout, read, destroy.

#include <bitset>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/VertexBufferUtility.h"
#include "Runtime/IMGUI/GlyphRunSlots.h"
#include "Runtime/IMGUI/TextFormat.h"
#include "Runtime/IMGUI/TextVertex.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"

class Font;

struct TextLayoutSettings
{
    const uint16_t* text = nullptr;
    int32_t length = 0;
    // Never null.
    Font* font = nullptr;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    // 0: the font's size.
    int32_t fontSize = 0;
    // A width of 0 or below does not wrap; the height limits the lines.
    Vector2f extents;
    bool richText = false;
    int32_t style = 0;
    // Multiplies the values of size tags.
    float scale = 1.0f;
    float lineSpacing = 1.0f;
    // Multiplies the base size and the size tags.
    float bestFitRatio = 1.0f;
    // 0 left, 1 centre, 2 right.
    int32_t alignment = 0;
    // Tab stops in widths of a space.
    int32_t tabSize = 4;
    bool pixelCorrect = false;
    bool generateOutOfBounds = false;
};

class TextFormatter
{
public:
    static constexpr int32_t kMaxMaterials = 8;
    // 4 × (length + 1) vertex indices must fit in 16 bits.
    static constexpr int32_t kMaxCharacters = 16382;
    // The largest pixel size a text may ask for.
    static constexpr int32_t kMaxFontSize = 1000;

    // The layout writes its vertices into this list, sized by Prepare.
    TextFormatter(const TextLayoutSettings& settings, std::vector<TextVertex>& vertices);
    // The caller hands the layout storage for its vertices between Prepare and Layout.
    explicit TextFormatter(const TextLayoutSettings& settings);

    // Parses tags, requests the glyphs and sizes the arrays; false when not even one line fits.
    bool Prepare();
    // After Prepare: the vertices Layout may write, and where it writes them (at least that many;
    // slots Layout leaves unwritten are zeroed). Only without a list of the formatter's own.
    int32_t GetVertexCapacity() const { return m_VertexCapacity; }
    void SetVertexStorage(TextVertex* vertices) { m_VertexOut = vertices; }
    // False when the text ran out of vertical room.
    bool Layout();
    Rectf GetTextRect() const;

    // ---- results ----
    int32_t GetVertexCount() const { return m_WriteIndex; }
    int32_t GetCharacterCount() const { return m_CharCount; }
    int32_t GetMaterialCount() const { return m_MaterialCount; }
    const std::vector<uint16_t>& GetIndices(int32_t material) const { return m_Indices[material]; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    // Hands the cursor positions over, leaving none.
    std::vector<Vector2f> TakeCursorPositions() { return std::move(m_CursorPositions); }
    const std::vector<float>& GetCharacterWidths() const { return m_CharWidths; }
    const std::vector<int32_t>& GetLineStarts() const { return m_LineStarts; }
    const std::vector<float>& GetLineHeights() const { return m_LineHeights; }
    float GetLineHeight() const { return m_LineHeight; }
    int32_t GetPixelFontSize() const { return m_PixelFontSize; }
    const std::vector<TextFormatChange>& GetFormatChanges() const { return m_Changes; }

    // Adds (dx, dy) to the quads and cursor positions of count code units from first.
    void OffsetCharacters(int32_t first, int32_t count, float dx, float dy);

private:
    // x, y, width and height: a plain rectangle, left unwritten where the runs below hold no glyph.
    struct GlyphBox
    {
        float x, y, width, height;
    };
    // A glyph's rectangles and advance as the layout places it, snapped when the text is.
    struct SnappedGlyph
    {
        GlyphBox vert, uv;
        float advance;
        bool flipped;
    };
    // The ASCII glyphs of one size and style looked up so far: glyphs do not change during a layout.
    struct SnappedGlyphRun
    {
        std::bitset<128> known;
        SnappedGlyph glyphs[128];
        void reset() { known.reset(); }
    };

    float Snap(float value) const;
    void ChooseGlyphRun(int32_t size, int32_t style);
    // Valid until the next lookup. Most glyphs are found in the run of the last lookup.
    const SnappedGlyph& LookUpGlyph(uint16_t ch, int32_t size, int32_t style)
    {
        if (m_RunChosen && size == m_RunSize && style == m_RunStyle && ch < 128 && m_Run != nullptr &&
            m_Run->known[ch])
            return m_Run->glyphs[ch];
        return FindGlyph(ch, size, style);
    }
    const SnappedGlyph& FindGlyph(uint16_t ch, int32_t size, int32_t style);
    const TextFormat& Current() const { return m_FormatStack.back(); }
    float LineHeightForSize(int32_t size) const;
    void ApplyFormatChanges();
    void ApplyChange(const TextFormatChange& change);
    void PlaceQuadImage(const TextFormatChange& change);
    bool PlaceCharacter(uint16_t ch);
    bool WrapLine();
    void PlaceSpace();
    bool PlaceTab();
    bool NewLine();
    void AlignLine(int32_t first, int32_t count, float width);
    float GetLineBaselineShift(float height) const;
    void WriteEmptyQuad();
    // Quads of no size at the pen for count code units.
    void WriteEmptyQuads(int32_t count);
    void WriteQuad(const Vector2f corners[4], const Vector2f uvs[4]);
    void AddIndices(int32_t base)
    {
        const int32_t material = Current().material;
        size_t& count = m_IndexCounts[material];
        if (m_Indices[material].size() < count + 6)
            GrowIndices(material);
        WriteQuadIndices(m_Indices[material].data() + count, static_cast<uint16_t>(base));
        count += 6;
    }
    void GrowIndices(int32_t material);
    float MaxLineHeightAt(int32_t first, int32_t last) const;
    bool Finish(bool result);

    TextLayoutSettings m_Settings;
    // Null when the caller provides the storage.
    std::vector<TextVertex>* m_VertexList = nullptr;
    TextVertex* m_VertexOut = nullptr;
    std::vector<TextVertex> m_OwnVertices;
    int32_t m_VertexCapacity = 0;
    int32_t m_PixelFontSize = 0;
    std::vector<TextFormat> m_FormatStack;
    std::vector<TextFormatChange> m_Changes;

    int32_t m_CharCount = 0;
    int32_t m_CharIndex = 0;
    size_t m_NextChange = 0;
    int32_t m_MaterialCount = 1;
    std::vector<uint16_t> m_Indices[kMaxMaterials];
    size_t m_IndexCounts[kMaxMaterials] = {};
    int32_t m_PrevChar = -1;
    int32_t m_LineStart = 0;
    int32_t m_WordStart = 0;
    Vector2f m_Pen;
    float m_LineHeight = 0.0f;
    float m_BaseLineHeight = 0.0f;
    // The line height of the format in force, kept while no change applies.
    float m_FormatLineHeight = 0.0f;
    float m_LineWidth = 0.0f;
    float m_WordWidth = 0.0f;
    float m_PendingSpaceWidth = 0.0f;
    int32_t m_PendingSpaceCount = 0;
    float m_SpaceStartX = 0.0f;
    float m_WordStartX = 0.0f;
    float m_MaxLineWidth = 0.0f;
    int32_t m_TabWidth = 0;
    bool m_Fits = true;

    std::vector<Vector2f> m_CursorPositions;
    std::vector<float> m_CharWidths;
    std::vector<float> m_LineHeightAt;
    std::vector<int32_t> m_LineStarts;
    std::vector<float> m_LineHeights;
    // Vertex index of the next quad.
    int32_t m_WriteIndex = 0;
    // Made at the first glyph.
    std::unique_ptr<GlyphRunSlots<SnappedGlyphRun>> m_GlyphRuns;
    // The run of the size and style last looked up; null when that one is not cached.
    SnappedGlyphRun* m_Run = nullptr;
    bool m_RunChosen = false;
    int32_t m_RunSize = 0, m_RunStyle = 0;
    SnappedGlyph m_UncachedGlyph{};
};
