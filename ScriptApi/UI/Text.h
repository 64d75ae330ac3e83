#pragma once
// ZelvoEngine.UI.Text: draws a string in a font. The engine's text generator lays it out from the
// font data; the vertices are scaled from font pixels to canvas units and the block is moved onto
// whole pixels at the edge its alignment holds. A second generator answers layout queries so that
// they keep the drawing generator's cached result. Texts regenerate when their dynamic font's
// glyph texture is rebuilt.
#include "ScriptApi/Rendering/TextGenerator.h"
#include "ScriptApi/UI/FontData.h"
#include "ScriptApi/UI/LayoutInterfaces.h"
#include "ScriptApi/UI/MaskableGraphic.h"

namespace ZelvoEngine::UI
{
class Text : public MaskableGraphic, public ILayoutElement
{
    MANAGED_CLASS(Text, MaskableGraphic)
public:
    Text();

    // Made on first use: the drawing one with room for the current text.
    managed::Ref<TextGenerator> get_cachedTextGenerator();
    managed::Ref<TextGenerator> get_cachedTextGeneratorForLayout();

    managed::Ref<Material> get_defaultMaterial() override;
    // The font's texture, else the material's, else the graphic's default.
    managed::Ref<Texture> get_mainTexture() override;

    managed::Ref<Font> get_font() const { return m_FontData->m_Font; }
    void set_font(managed::Ref<Font> value);
    managed::Ref<managed::String> get_text() const { return m_Text; }
    // Null stores the empty string; clearing marks only the vertices.
    void set_text(managed::Ref<managed::String> value);
    bool get_supportRichText() const { return m_FontData->m_RichText; }
    void set_supportRichText(bool value);
    bool get_resizeTextForBestFit() const { return m_FontData->m_BestFit; }
    void set_resizeTextForBestFit(bool value);
    int32_t get_resizeTextMinSize() const { return m_FontData->m_MinSize; }
    void set_resizeTextMinSize(int32_t value);
    int32_t get_resizeTextMaxSize() const { return m_FontData->m_MaxSize; }
    void set_resizeTextMaxSize(int32_t value);
    TextAnchor get_alignment() const { return m_FontData->m_Alignment; }
    void set_alignment(TextAnchor value);
    int32_t get_fontSize() const { return m_FontData->m_FontSize; }
    void set_fontSize(int32_t value);
    HorizontalWrapMode get_horizontalOverflow() const { return m_FontData->m_HorizontalOverflow; }
    void set_horizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode get_verticalOverflow() const { return m_FontData->m_VerticalOverflow; }
    void set_verticalOverflow(VerticalWrapMode value);
    float get_lineSpacing() const { return m_FontData->m_LineSpacing; }
    void set_lineSpacing(float value);
    FontStyle get_fontStyle() const { return m_FontData->m_FontStyle; }
    void set_fontStyle(FontStyle value);

    // Font pixels per canvas unit: the canvas's scale factor for a dynamic font (or none), the
    // font's own size over the requested one for a static font, 1 without a canvas.
    float get_pixelsPerUnit();
    TextGenerationSettings GetGenerationSettings(Vector2 extents);
    static Vector2 GetTextAnchorPivot(TextAnchor anchor);
    // From the font update tracker, when the font's glyph texture was rebuilt.
    void FontTextureChanged();

    void UpdateGeometry() override;
    void FillVertices(managed::Ref<VertexList> vertices) override;
    void OnEnable() override;
    void OnDisable() override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float get_minWidth() override { return 0; }
    float get_preferredWidth() override;
    float get_flexibleWidth() override { return -1; }
    float get_minHeight() override { return 0; }
    float get_preferredHeight() override;
    float get_flexibleHeight() override { return -1; }
    int32_t get_layoutPriority() override { return 0; }

    managed::Ref<FontData> m_FontData;
    managed::Ref<managed::String> m_Text;
    managed::Ref<TextGenerator> m_TextCache;
    managed::Ref<TextGenerator> m_TextCacheForLayout;
    // Set while this text generates, so that the rebuild its own glyphs cause does not dirty it.
    bool m_DisableFontTextureRebuiltCallback = false;

    static managed::Ref<Material> s_DefaultText;

protected:
    bool FillForGeometry(managed::Ref<VertexList> vertices) override;

private:
    // The generator that laid the text out, and where its vertices go in canvas units: positions
    // times unitsPerPixel, then moved by offset when shift.
    struct GeneratedPlacement
    {
        managed::Ref<TextGenerator> generator;
        float unitsPerPixel = 1;
        Vector2 offset;
        bool shift = false;
    };
    // Marks the vertices, then the layout.
    void SetVerticesAndLayoutDirty();
    // Lays the text out for its rectangle with the drawing generator.
    GeneratedPlacement GenerateForRect();
    void AppendGenerated(const managed::Ref<VertexList>& list, const GeneratedPlacement& placement);
};
}  // namespace ZelvoEngine::UI
