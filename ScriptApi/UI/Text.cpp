/*
 * Turns a string and its font data into vertices for the canvas, and answers the layout system's
 * questions about preferred size. Setters store a value and mark vertices, layout or both; the
 * work is done later, when the graphic is rebuilt or measured. One cached generator serves drawing
 * and another serves measuring. The text is tracked for its font while enabled, so a changed font
 * texture leads to new vertices. A flag shared by the fill methods and the font callback keeps a
 * text from reacting to a change that its own generation caused.
 */
#include "ScriptApi/UI/Text.h"

#include <typeinfo>
#include <utility>

#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/UI/CanvasUpdateRegistry.h"
#include "ScriptApi/UI/FontUpdateTracker.h"
#include "ScriptApi/UI/SetPropertyUtility.h"

MANAGED_REGISTER(ZelvoEngine::UI::Text, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Text")
{
    builder.template Implements<ZelvoEngine::UI::ILayoutElement>();
    MANAGED_FIELD(m_FontData).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Text).Attribute(managed::New<ZelvoEngine::SerializeField>());
    // The two generators are working state that their getters make again when needed, so they are
    // kept out of the saved data, as is the flag below.
    MANAGED_FIELD(m_TextCache).Private().NotSerialized();
    MANAGED_FIELD(m_TextCacheForLayout).Private().NotSerialized();
    MANAGED_FIELD(m_DisableFontTextureRebuiltCallback).Private().NotSerialized();
    MANAGED_STATIC_FIELD(s_DefaultText).Private();
    MANAGED_METHOD(get_cachedTextGenerator);
    MANAGED_METHOD(get_cachedTextGeneratorForLayout);
    MANAGED_METHOD(get_defaultMaterial).Virtual();
    MANAGED_METHOD(get_mainTexture).Virtual();
    MANAGED_METHOD(get_font);
    MANAGED_METHOD(set_font);
    MANAGED_METHOD(get_text);
    MANAGED_METHOD(set_text);
    MANAGED_METHOD(get_supportRichText);
    MANAGED_METHOD(set_supportRichText);
    MANAGED_METHOD(get_resizeTextForBestFit);
    MANAGED_METHOD(set_resizeTextForBestFit);
    MANAGED_METHOD(get_resizeTextMinSize);
    MANAGED_METHOD(set_resizeTextMinSize);
    MANAGED_METHOD(get_resizeTextMaxSize);
    MANAGED_METHOD(set_resizeTextMaxSize);
    MANAGED_METHOD(get_alignment);
    MANAGED_METHOD(set_alignment);
    MANAGED_METHOD(get_fontSize);
    MANAGED_METHOD(set_fontSize);
    MANAGED_METHOD(get_horizontalOverflow);
    MANAGED_METHOD(set_horizontalOverflow);
    MANAGED_METHOD(get_verticalOverflow);
    MANAGED_METHOD(set_verticalOverflow);
    MANAGED_METHOD(get_lineSpacing);
    MANAGED_METHOD(set_lineSpacing);
    MANAGED_METHOD(get_fontStyle);
    MANAGED_METHOD(set_fontStyle);
    MANAGED_METHOD(get_pixelsPerUnit);
    MANAGED_METHOD(GetGenerationSettings);
    MANAGED_METHOD(GetTextAnchorPivot);
    MANAGED_METHOD(FontTextureChanged);
    MANAGED_METHOD(UpdateGeometry).Virtual();
    MANAGED_METHOD(FillVertices).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(CalculateLayoutInputHorizontal).Virtual();
    MANAGED_METHOD(CalculateLayoutInputVertical).Virtual();
    MANAGED_METHOD(get_minWidth).Virtual();
    MANAGED_METHOD(get_preferredWidth).Virtual();
    MANAGED_METHOD(get_flexibleWidth).Virtual();
    MANAGED_METHOD(get_minHeight).Virtual();
    MANAGED_METHOD(get_preferredHeight).Virtual();
    MANAGED_METHOD(get_flexibleHeight).Virtual();
    MANAGED_METHOD(get_layoutPriority).Virtual();
}

namespace ZelvoEngine::UI
{
namespace
{
// Used when the text is empty at the moment the generator is made: "Hello" asks for a capacity of
// 5, an empty string for 50.
constexpr int32_t kDefaultGeneratorCapacity = 50;

// A managed reference can outlive its engine object, so a plain null check is not enough; the
// engine's own conversion answers for both cases.
bool LiveObject(ZelvoEngine::Object* object) { return ZelvoEngine::Object::op_Implicit(object); }
}  // namespace

// One material shared by all texts without their own; get_defaultMaterial fetches it again once
// the engine object behind it is gone.
managed::Ref<Material> Text::s_DefaultText;

// The text begins as the empty string and not as null. set_text keeps it that way, which lets the
// other methods ask for its length or content without a check.
Text::Text() : m_FontData(FontData::get_defaultFontData()), m_Text(managed::Ref<managed::String>(managed::String::Empty())) {}

managed::Ref<TextGenerator> Text::get_cachedTextGenerator()
{
    if (m_TextCache.IsNull())
    {
        const int32_t length = m_Text->get_Length();
        // Made once, at its capacity: constructing a made generator again would lose its engine half.
        m_TextCache = TextGenerator::Create(length != 0 ? length : kDefaultGeneratorCapacity);
    }
    return m_TextCache;
}

// Kept apart from the drawing generator: measuring uses other extents and would otherwise replace
// the generation that the drawn vertices come from.
managed::Ref<TextGenerator> Text::get_cachedTextGeneratorForLayout()
{
    if (m_TextCacheForLayout.IsNull())
        m_TextCacheForLayout = managed::New<TextGenerator>();
    return m_TextCacheForLayout;
}

managed::Ref<Material> Text::get_defaultMaterial()
{
    if (!LiveObject(s_DefaultText.Get()))
        s_DefaultText = Canvas::GetDefaultCanvasTextMaterial();
    return s_DefaultText;
}

// Glyphs live in the font's own texture, so that comes first. The chain falls through at the first
// dead link: font, font material, its texture, then this graphic's material, then the base class.
managed::Ref<Texture> Text::get_mainTexture()
{
    managed::Ref<Font> font = get_font();
    if (LiveObject(font.Get()))
    {
        managed::Ref<Material> fontMaterial = font->get_material();
        if (LiveObject(fontMaterial.Get()))
        {
            managed::Ref<Texture> texture = fontMaterial->get_mainTexture();
            if (LiveObject(texture.Get()))
                return texture;
        }
    }
    if (LiveObject(m_Material.Get()))
        return m_Material->get_mainTexture();
    return Graphic::get_mainTexture();
}

void Text::set_font(managed::Ref<Font> value)
{
    if (ZelvoEngine::Object::op_Equality(m_FontData->m_Font.Get(), value.Get()))
        return;
    managed::Ref<Text> self(this);
    // Untracked while the text still holds the old font and tracked once it holds the new one.
    // With the swap done first, the tracker would meet the new font when asked to forget the old.
    FontUpdateTracker::UntrackText(self);
    m_FontData->m_Font = std::move(value);
    FontUpdateTracker::TrackText(self);
    SetAllDirty();
}

void Text::set_text(managed::Ref<managed::String> value)
{
    // Null and empty are treated alike and stored as the empty string. Changing "abc" to null
    // marks the vertices only; changing it to "abcd" marks vertices and layout.
    if (value.IsNull() || value->get_Length() == 0)
    {
        if (m_Text->get_Length() == 0)
            return;
        m_Text = managed::Ref<managed::String>(managed::String::Empty());
        SetVerticesDirty();
        return;
    }
    // Compared by content, so another string object with the same characters causes no rebuild.
    if (m_Text->View() == value->View())
        return;
    m_Text = std::move(value);
    SetVerticesAndLayoutDirty();
}

void Text::SetVerticesAndLayoutDirty()
{
    SetVerticesDirty();
    SetLayoutDirty();
}

// This setter and those below share one pattern: SetValue stores the value and answers true only
// if it differed, so setting the same value again costs no rebuild.
void Text::set_supportRichText(bool value)
{
    if (SetPropertyUtility::SetValue(m_FontData->m_RichText, value))
        SetVerticesAndLayoutDirty();
}

void Text::set_resizeTextForBestFit(bool value)
{
    if (SetPropertyUtility::SetValue(m_FontData->m_BestFit, value))
        SetVerticesAndLayoutDirty();
}

void Text::set_resizeTextMinSize(int32_t value)
{
    if (SetPropertyUtility::SetValue(m_FontData->m_MinSize, value))
        SetVerticesAndLayoutDirty();
}

void Text::set_resizeTextMaxSize(int32_t value)
{
    if (SetPropertyUtility::SetValue(m_FontData->m_MaxSize, value))
        SetVerticesAndLayoutDirty();
}

void Text::set_alignment(TextAnchor value)
{
    if (SetPropertyUtility::SetValue(m_FontData->m_Alignment, value))
        SetVerticesAndLayoutDirty();
}

void Text::set_fontSize(int32_t value)
{
    if (SetPropertyUtility::SetValue(m_FontData->m_FontSize, value))
        SetVerticesAndLayoutDirty();
}

void Text::set_horizontalOverflow(HorizontalWrapMode value)
{
    if (SetPropertyUtility::SetValue(m_FontData->m_HorizontalOverflow, value))
        SetVerticesAndLayoutDirty();
}

void Text::set_verticalOverflow(VerticalWrapMode value)
{
    if (SetPropertyUtility::SetValue(m_FontData->m_VerticalOverflow, value))
        SetVerticesAndLayoutDirty();
}

void Text::set_lineSpacing(float value)
{
    if (SetPropertyUtility::SetValue(m_FontData->m_LineSpacing, value))
        SetVerticesAndLayoutDirty();
}

void Text::set_fontStyle(FontStyle value)
{
    if (SetPropertyUtility::SetValue(m_FontData->m_FontStyle, value))
        SetVerticesAndLayoutDirty();
}

// Answers how many generated pixels make one canvas unit. A dynamic font is rasterised for the
// screen, so the canvas scale applies. A fixed font has one size and is stretched: own size 16 at
// a requested 32 gives 0.5, and the vertices are later scaled by 2.
float Text::get_pixelsPerUnit()
{
    managed::Ref<Canvas> canvas = get_canvas();
    if (!LiveObject(canvas.Get()))
        return 1;
    managed::Ref<Font> font = get_font();
    if (!LiveObject(font.Get()) || font->get_dynamic())
        return canvas->get_scaleFactor();
    const int32_t requested = m_FontData->m_FontSize;
    const int32_t own = font->get_fontSize();
    // Keeps the division below away from zero and the result positive.
    if (requested <= 0 || own <= 0)
        return 1;
    return float(own) / float(requested);
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents)
{
    TextGenerationSettings settings;
    settings.generationExtents = extents;
    managed::Ref<Font> font = get_font();
    // Sizes are passed on only for a dynamic font. For a fixed font they keep the initial values
    // of the settings, and the requested size acts through the scale factor instead.
    if (LiveObject(font.Get()) && font->get_dynamic())
    {
        settings.fontSize = m_FontData->m_FontSize;
        settings.resizeTextMinSize = m_FontData->m_MinSize;
        settings.resizeTextMaxSize = m_FontData->m_MaxSize;
    }
    settings.textAnchor = m_FontData->m_Alignment;
    settings.scaleFactor = get_pixelsPerUnit();
    settings.color = m_Color;
    settings.font = font;
    settings.pivot = get_rectTransform()->get_pivot();
    settings.richText = m_FontData->m_RichText;
    settings.lineSpacing = m_FontData->m_LineSpacing;
    settings.fontStyle = m_FontData->m_FontStyle;
    settings.resizeTextForBestFit = m_FontData->m_BestFit;
    settings.updateBounds = false;
    settings.horizontalOverflow = int32_t(m_FontData->m_HorizontalOverflow);
    settings.verticalOverflow = int32_t(m_FontData->m_VerticalOverflow);
    return settings;
}

// Maps the nine anchors to a point in the unit square with y pointing up, so the upper row has y =
// 1. A value outside the enumeration gives the lower left corner.
Vector2 Text::GetTextAnchorPivot(TextAnchor anchor)
{
    switch (anchor)
    {
    case TextAnchor::UpperLeft: return Vector2(0, 1);
    case TextAnchor::UpperCenter: return Vector2(0.5f, 1);
    case TextAnchor::UpperRight: return Vector2(1, 1);
    case TextAnchor::MiddleLeft: return Vector2(0, 0.5f);
    case TextAnchor::MiddleCenter: return Vector2(0.5f, 0.5f);
    case TextAnchor::MiddleRight: return Vector2(1, 0.5f);
    case TextAnchor::LowerLeft: return Vector2(0, 0);
    case TextAnchor::LowerCenter: return Vector2(0.5f, 0);
    case TextAnchor::LowerRight: return Vector2(1, 0);
    }
    return Vector2(0, 0);
}

void Text::FontTextureChanged()
{
    managed::Ref<Text> self(this);
    // The tracker may still call a text whose engine object has been destroyed; such a text takes
    // itself off the list and does nothing more.
    if (!LiveObject(this))
    {
        FontUpdateTracker::UntrackText(self);
        return;
    }
    // Generating text can itself change the font texture. Reacting here would invalidate the
    // generator in the middle of its own work.
    if (m_DisableFontTextureRebuiltCallback)
        return;
    // Done before the check for activity, so an inactive text also drops glyph positions that no
    // longer fit the texture.
    get_cachedTextGenerator()->Invalidate();
    if (!IsActive())
        return;
    // During a rebuild the geometry is renewed at once, since this pass is already under way; at
    // other times the text is marked and waits for the next one.
    if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout())
        UpdateGeometry();
    else
        SetAllDirty();
}

void Text::UpdateGeometry()
{
    if (LiveObject(get_font().Get()))
        Graphic::UpdateGeometry();
}

namespace text_detail
{
// Cleared again on every way out, a throwing generation included.
struct OwnGeneration
{
    // A reference to the text's own flag, so the guard must not outlive the text. Its end sets
    // false and does not restore an earlier value, so two guards on one flag must not be nested.
    bool& flag;
    explicit OwnGeneration(bool& generating) : flag(generating) { flag = true; }
    ~OwnGeneration() { flag = false; }
};
}  // namespace text_detail

Text::GeneratedPlacement Text::GenerateForRect()
{
    const Rect rect = get_rectTransform()->get_rect();
    GeneratedPlacement placement;
    placement.generator = get_cachedTextGenerator();
    // Must run before the placement is used, because the vertices are read from this generator
    // afterwards.
    placement.generator->PopulateWithCache(m_Text, GetGenerationSettings(Vector2(rect.width, rect.height)));

    const Vector2 pivot = GetTextAnchorPivot(m_FontData->m_Alignment);
    // Picks the corner that is moved to whole pixels. Only right-aligned text uses xMax and only
    // lower text uses yMin; MiddleCenter, with pivot (0.5, 0.5), therefore takes xMin and yMax.
    const Vector2 reference(pivot.x == 1 ? rect.get_xMax() : rect.get_xMin(), pivot.y == 0 ? rect.get_yMin() : rect.get_yMax());
    // How far pixel adjustment moves that corner. The whole text is shifted by this one amount,
    // which keeps the spacing between glyphs.
    placement.offset = PixelAdjustPoint(reference) - reference;
    placement.shift = placement.offset != Vector2::get_zero();
    placement.unitsPerPixel = 1 / get_pixelsPerUnit();
    return placement;
}

// The generated vertices land in the list in one copy and are then scaled and moved in place.
void Text::AppendGenerated(const managed::Ref<VertexList>& list, const GeneratedPlacement& placement)
{
    VertexList& vertices = *list;
    // Remembers where the new vertices start, so vertices already in the list are neither scaled
    // nor moved.
    const int32_t first = vertices.get_Count();
    if (first == 0)
        placement.generator->GetVertices(list);
    else
        vertices.AddRange(placement.generator->get_vertices());
    // At one unit per pixel and on whole pixels already the vertices stay as generated.
    const int32_t end = placement.unitsPerPixel == 1 && !placement.shift ? first : vertices.get_Count();
    for (int32_t i = first; i < end; ++i)
    {
        UIVertex& vertex = vertices[i];
        // Scaling comes before the shift, because the offset is already in canvas units: x = 100
        // at 0.5 units per pixel and an offset of 0.25 gives 50.25.
        vertex.position = vertex.position * placement.unitsPerPixel;
        if (placement.shift)
        {
            vertex.position.x += placement.offset.x;
            vertex.position.y += placement.offset.y;
        }
    }
}

void Text::FillVertices(managed::Ref<VertexList> vertices)
{
    if (!LiveObject(get_font().Get()))
        return;
    // Must be a named object: it holds the flag until the method ends, so font callbacks raised by
    // the generation below are ignored.
    const text_detail::OwnGeneration ownGeneration(m_DisableFontTextureRebuiltCallback);
    AppendGenerated(vertices, GenerateForRect());
}

// With no fill of a subclass and no vertex modifier, the list would only carry the generated
// vertices to the renderer: they go there in one copy instead of two.
bool Text::FillForGeometry(managed::Ref<VertexList> vertices)
{
    // An exact type test, because a subclass may have its own FillVertices that the direct route
    // would pass by. Such texts, and those without a live font, take the base class route.
    if (typeid(*this) != typeid(Text) || !LiveObject(get_font().Get()))
        return MaskableGraphic::FillForGeometry(std::move(vertices));
    const text_detail::OwnGeneration ownGeneration(m_DisableFontTextureRebuiltCallback);
    const GeneratedPlacement placement = GenerateForRect();
    // Past the renderer's limit the list path gives the warning.
    CanvasRenderer* renderer = RendererForUnseenList();
    // True tells the caller that the renderer already has the vertices and that the list was left
    // alone.
    if (renderer != nullptr &&
        placement.generator->SetCanvasRendererVertices(*renderer, placement.unitsPerPixel, placement.offset, placement.shift))
        return true;
    // The text has already been generated above, so the fallback only copies the result into the
    // list.
    AppendGenerated(vertices, placement);
    return false;
}

void Text::OnEnable()
{
    MaskableGraphic::OnEnable();
    // While disabled the text was not tracked and may have missed a change of the font texture, so
    // the old generation cannot be relied on.
    get_cachedTextGenerator()->Invalidate();
    FontUpdateTracker::TrackText(managed::Ref<Text>(this));
}

void Text::OnDisable()
{
    // The reverse order of OnEnable: tracking ends before the base class shuts the graphic down.
    FontUpdateTracker::UntrackText(managed::Ref<Text>(this));
    MaskableGraphic::OnDisable();
}

float Text::get_preferredWidth()
{
    // Zero extents ask for the width without any limit from the current rect. The generator
    // answers in pixels, and the division turns them into canvas units: 120 pixels at 2 pixels per
    // unit are 60.
    TextGenerationSettings settings = GetGenerationSettings(Vector2::get_zero());
    return get_cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text, settings) / get_pixelsPerUnit();
}

float Text::get_preferredHeight()
{
    // The height depends on where lines wrap, so the rect's present width is passed in and must be
    // settled before this is asked. The height extent of 0 carries no limit of its own.
    TextGenerationSettings settings = GetGenerationSettings(Vector2(get_rectTransform()->get_rect().width, 0));
    return get_cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text, settings) / get_pixelsPerUnit();
}
}  // namespace ZelvoEngine::UI
