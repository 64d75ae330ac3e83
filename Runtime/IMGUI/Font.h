#pragma once
// Font: the asset text is measured and drawn with. It maps a UTF-16 code
// unit, a pixel size and a style to a CharacterInfo. A static font carries its
// whole character set and a prepared texture; a dynamic font (m_ConvertCase
// -2) carries a font file and family names and renders glyphs on demand.
//
// Lookups of size 0, style 0 and an index below 256 go through a 256-entry
// table; every other glyph through a sorted list. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/IMGUI/CharacterInfo.h"
#include "Runtime/Objects/NamedObject.h"

class FontFaceCache;
class Material;
class Texture;
struct TextFormat;
struct TextFormatChange;

struct KerningPair
{
    uint16_t first = 0;
    uint16_t second = 0;
    float offset = 0.0f;
};

class Font : public NamedObject
{
public:
    static constexpr int kClassID = kFontClassID;
    static constexpr int kDynamicConvertCase = -2;
    static constexpr int kAsciiTableSize = 256;

    explicit Font(MemoryLabel label);
    ~Font() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // ---- glyph lookup ----
    // Case conversion, then the start offset subtracted.
    int32_t GetCharacterIndex(int32_t code) const;
    // Zero rectangles and false when the glyph is absent.
    void GetCharacterRects(int32_t code, int32_t size, int32_t style, Rectf& vert, Rectf& uv, bool& flipped) const;
    // The advance times m_Kerning; 0 when absent.
    float GetCharacterAdvance(int32_t code, int32_t size, int32_t style) const;
    // Both of the above from one lookup: rectangles, flip and the advance times m_Kerning.
    float GetCharacterRectsAndAdvance(int32_t code, int32_t size, int32_t style, Rectf& vert, Rectf& uv,
                                      bool& flipped) const;
    // A present glyph is marked used in the current font frame.
    bool IsCharacterCached(int32_t code, int32_t size, int32_t style);
    // A dynamic font can render every code from 32 on.
    bool HasCharacter(int32_t code, int32_t size, int32_t style);
    float GetLineSpacingForSize(int32_t size) const;
    float SizeForLineSpacing(float lineSpacing) const;

    void InsertCharacterInfo(const CharacterInfo& info);
    void RebuildCharacterLookup();
    // Makes the glyphs of a text present; static fonts have them all already.
    // False when some could not be placed even in the largest texture.
    bool RequestCharactersForText(const uint16_t* text, int32_t length, int32_t size, int32_t style,
                                  const std::vector<TextFormatChange>& changes);

    // ---- dynamic glyph texture ----
    struct GlyphBitmap
    {
        std::vector<uint8_t> pixels;
        uint32_t width = 0, rows = 0, pitch = 0;
        Rectf vert;
        float advance = 0.0f;
    };
    // Renders one glyph with FreeType; false (outputs untouched) without a face or on a FreeType error.
    bool RasterizeGlyph(int32_t code, int32_t size, int32_t style, GlyphBitmap& out);
    // Renders, packs, uploads and records one glyph; false when the texture is full.
    bool PlaceGlyphInTexture(int32_t code, int32_t size, int32_t style);
    bool ResetGlyphTexture();
    void EnlargeGlyphTexture(int32_t largestSize);
    void ResetGlyphPacking();
    bool IsAreaFree(int32_t x, int32_t y, int32_t width, int32_t height) const;
    bool SyncUsedBits() const;
    // Slides a free cell left, then up, as far as it stays free and off the left and top edges.
    void SlideCell(int32_t width, int32_t height, int32_t& x, int32_t& y) const;
    // The packing candidates in search order.
    std::vector<std::pair<int32_t, int32_t>> GetPackingCandidates() const;
    // Packs a cell of that size; false when no block has room. Out: the slid rectangle in block coordinates.
    bool PackCell(int32_t width, int32_t height, int32_t& x, int32_t& y);
    uint32_t GetGlyphTextureWidth() const { return m_TexWidth; }
    uint32_t GetGlyphTextureHeight() const { return m_TexHeight; }
    uint32_t GetGlyphBlockSize() const { return m_BlockSize; }
    uint32_t GetGlyphBlockIndex() const { return m_BlockIndex; }
    // Opens the faces held in the font data (at awake).
    void LoadFaceFromFontData();
    FontFaceCache& GetFaceCache();

    bool IsDynamic() const { return m_ConvertCase == kDynamicConvertCase; }

    // ---- fields ----
    int32_t GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int32_t offset) { m_AsciiStartOffset = offset; }
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    int32_t GetCharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(int32_t spacing) { m_CharacterSpacing = spacing; }
    int32_t GetCharacterPadding() const { return m_CharacterPadding; }
    void SetCharacterPadding(int32_t padding) { m_CharacterPadding = padding; }
    int32_t GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int32_t convertCase) { m_ConvertCase = convertCase; }
    int32_t GetMaterialID() const { return m_DefaultMaterial; }
    void SetMaterialID(int32_t instanceID) { m_DefaultMaterial = instanceID; }
    Material* GetMaterial() const;
    int32_t GetTextureID() const { return m_Texture; }
    void SetTextureID(int32_t instanceID) { m_Texture = instanceID; }
    Texture* GetTexture() const;
    std::vector<CharacterInfo>& GetCharacterRects() { return m_CharacterRects; }
    const std::vector<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
    std::vector<KerningPair>& GetKerningValues() { return m_KerningValues; }
    const std::vector<KerningPair>& GetKerningValues() const { return m_KerningValues; }
    float GetPixelScale() const { return m_PixelScale; }
    void SetPixelScale(float scale) { m_PixelScale = scale; }
    std::vector<char>& GetFontData() { return m_FontData; }
    int32_t GetFontSize() const { return m_FontSize; }
    void SetFontSize(int32_t size) { m_FontSize = size; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    uint32_t GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(uint32_t style) { m_DefaultStyle = style; }
    std::vector<std::string>& GetFontNames() { return m_FontNames; }
    std::vector<int32_t>& GetFallbackFontIDs() { return m_FallbackFonts; }
    int32_t GetFontRenderingMode() const { return m_FontRenderingMode; }
    void SetFontRenderingMode(int32_t mode) { m_FontRenderingMode = mode; }

    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);

private:
    // Size equal to m_FontSize counts as 0; a static font ignores overrides (with a message).
    void NormalizeSizeAndStyle(int32_t& size, int32_t& style) const;
    // The table entry or list entry of a normalised key; null when absent.
    const CharacterInfo* FindCharacter(uint32_t index, int32_t size, int32_t style) const;
    CharacterInfo* FindListCharacter(uint32_t index, int32_t size, int32_t style);
    void ConvertOldMetrics();
    void AddRenderedCharacter(const Rectf& uv, const Rectf& vert, int32_t code, bool flipped, int32_t size,
                              int32_t style, float advance);
    // The glyphs used this frame appended to the text, with their sizes and styles (-1 for the text's own).
    void CollectCharactersUsedThisFrame(std::vector<uint16_t>& text, std::vector<int32_t>& sizes,
                                        std::vector<int32_t>& styles) const;
    struct GlyphPass;
    // Places the glyphs of the pass's text that are not there yet, following its format changes;
    // false at the first that does not fit.
    bool PlaceTextGlyphs(GlyphPass& pass, int32_t size, int32_t style, const std::vector<TextFormatChange>& changes);
    // The same for the code units from..runEnd, which share one format.
    bool PlaceRunGlyphs(GlyphPass& pass, const TextFormat& format, int32_t from, int32_t runEnd);
    void InvokeTextureRebuiltCallback();
    // Whether doubling once more would take a texture within the device's limit past it.
    bool GrowingPassesGlyphTextureLimit() const;
    // Sends the glyphs copied into the CPU-side image to the device.
    void ApplyGlyphImage();
    // After a reset: the text mesh cache cleared and every text mesh made again.
    void RefreshAfterReset();
    void UploadGlyph(const uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t rows);

    int32_t m_AsciiStartOffset = 0;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int32_t m_CharacterSpacing = 1;
    int32_t m_CharacterPadding = 0;
    int32_t m_ConvertCase = 0;
    int32_t m_DefaultMaterial = 0;
    std::vector<CharacterInfo> m_CharacterRects;
    int32_t m_Texture = 0;
    std::vector<KerningPair> m_KerningValues;
    float m_PixelScale = 0.1f;
    std::vector<char> m_FontData;
    int32_t m_FontSize = 0;
    float m_Ascent = 0.0f;
    uint32_t m_DefaultStyle = 0;
    std::vector<std::string> m_FontNames;
    std::vector<int32_t> m_FallbackFonts;
    int32_t m_FontRenderingMode = 0;

    std::vector<CharacterInfo> m_AsciiTable;
    std::vector<CharacterInfo> m_OtherGlyphs;

    std::unique_ptr<FontFaceCache> m_FaceCache;
    uint32_t m_TexWidth = 256;
    uint32_t m_TexHeight = 256;
    uint32_t m_BlockSize = 1;
    uint32_t m_BlockIndex = 0;
    struct PackRect
    {
        int32_t x, y, width, height;
    };
    std::vector<PackRect> m_UsedAreas;
    // The used areas as one bit a pixel of the block, rows of whole words, brought up to date
    // from m_UsedAreas before each test: a free test costs the rectangle's rows, not every area.
    mutable std::vector<uint64_t> m_UsedBits;
    size_t UsedBitsRowWords() const;
    const uint64_t* UsedBitsRow(int32_t row) const;
    // The first packing candidate from `from` on where a cell of that size is free; the count when none.
    size_t FindFreeCandidate(size_t from, int32_t width, int32_t height) const;
    mutable uint32_t m_UsedBitsBlock = 0;
    mutable size_t m_UsedBitsAreas = 0;
    // False once an area the bits cannot describe (empty, negative or outside the block) was used.
    mutable bool m_UsedBitsExact = true;
    // Ordered by x + y, then x; the search starts at the cursor.
    std::vector<std::pair<int32_t, int32_t>> m_Candidates;
    size_t m_CandidateCursor = 0;
    bool m_ImageDirty = false;
};

// The largest glyph size rendered, in pixels.
constexpr int32_t kMaxGlyphPixelSize = 1000;

// Advanced once at the end of every player-loop frame; glyphs record it when used.
int32_t GetFontFrameCount();
void AdvanceFontFrameCount();

void RegisterFontClass();
