// Texts on a real canvas with a static font of box glyphs (each 10 pixels wide): the font data and
// its clean-up on load, the font update tracker, the generation settings and pixel density, the
// vertices scaled to canvas units and snapped at the alignment's edge, what reaches the canvas
// renderer, the dirty marks of the setters, layout sizes and the font-rebuild notification.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Field.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/FontData.h"
#include "ScriptApi/UI/FontUpdateTracker.h"
#include "ScriptApi/UI/Text.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"
#include "TestSupport/IMGUI/GUIDrawingSetup.h"
#include "TestSupport/ManagedExceptions.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::RectTransform;
using ZelvoEngine::TextAnchor;
using ZelvoEngine::TextGenerationSettings;
using ZelvoEngine::UIVertex;
using ZelvoEngine::Vector2;
using ZelvoEngine::UI::FontData;
using ZelvoEngine::UI::FontUpdateTracker;
using ZelvoEngine::UI::Graphic;
using ZelvoEngine::UI::Text;

Ref<managed::String> Str(const char* text) { return managed::String::FromUtf8(text); }
}  // namespace

// A text whose fill moves the text's vertices 5 units to the right.
class MovedText : public Text
{
    MANAGED_CLASS(MovedText, Text)
public:
    static constexpr float kMove = 5;
    void FillVertices(Ref<VertexList> vertices) override
    {
        Text::FillVertices(vertices);
        for (int32_t i = 0; i < vertices->get_Count(); ++i)
        {
            UIVertex vertex = vertices->get_Item(i);
            vertex.position.x += kMove;
            vertices->set_Item(i, vertex);
        }
    }
};

namespace
{

class TextTest : public CanvasUITest
{
protected:
    ~TextTest() override
    {
        DestroyMade();
        for (int id : m_Fonts)
            DestroySingleObject(::Object::IDToPointer(id));
    }

    // A static font of the size whose printable glyphs are boxes 10 pixels wide and 8 high.
    Ref<ZelvoEngine::Font> BoxFont(int fontSize)
    {
        ::Font* font = MakeBoxGlyphFont(128, 10, 8, 10);
        font->SetFontSize(fontSize);
        m_Fonts.push_back(font->GetInstanceID());
        return managed::As<ZelvoEngine::Font>(Ref<managed::Object>(ObjectToScriptingWrapper(font)));
    }
    static ::Font& NativeFont(const Ref<ZelvoEngine::Font>& font) { return *static_cast<::Font*>(font->cachedPtr); }

    // A text of that size under a new overlay canvas, its pivot at the lower left.
    template <class T = Text>
    Ref<T> MakeText(Vector2 size, const Ref<ZelvoEngine::Font>& font, Vector2 position = Vector2(0, 0))
    {
        m_Canvas = MakeCanvas("canvas", 0);
        Ref<T> text = MakeGraphicOf<T>("text", m_Canvas, position, size);
        managed::As<RectTransform>(text->get_transform())->set_pivot(Vector2(0, 0));
        text->set_font(font);
        return text;
    }
    static std::vector<UIVertex> Fill(const Ref<Text>& text)
    {
        auto list = managed::New<managed::List<UIVertex>>();
        text->FillVertices(list);
        std::vector<UIVertex> out;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            out.push_back(list->get_Item(i));
        return out;
    }
    // What the canvas holds for the text after a frame: its renderer's vertices, as its element
    // shares them.
    std::vector<UIVertex> Drawn(const Ref<Text>& text)
    {
        RunCanvasUpdate();
        return ElementVertices(text);
    }
    // What the text's canvas element holds now.
    std::vector<UIVertex> ElementVertices(const Ref<Text>& text)
    {
        auto& renderer = *static_cast<::CanvasRenderer*>(text->get_canvasRenderer()->cachedPtr);
        EXPECT_TRUE(renderer.GetPrimarySlot().IsAttached());
        if (!renderer.GetPrimarySlot().IsAttached())
            return {};
        const CanvasElement& element =
            NativeCanvas(m_Canvas).GetElementList().elements[size_t(renderer.GetPrimarySlot().elementIndex)];
        std::vector<UIVertex> out(size_t(element.vertexCount));
        static_assert(sizeof(UIVertex) == sizeof(::UIVertex));
        if (!out.empty())
            std::memcpy(out.data(), element.vertices.get(), out.size() * sizeof(UIVertex));
        return out;
    }
    static testing::AssertionResult SameVertices(const std::vector<UIVertex>& a, const std::vector<UIVertex>& b)
    {
        if (a.size() != b.size())
            return testing::AssertionFailure() << a.size() << " vertices against " << b.size();
        for (size_t i = 0; i < a.size(); ++i)
            if (std::memcmp(&a[i], &b[i], sizeof(UIVertex)) != 0)
                return testing::AssertionFailure() << "vertex " << i << " differs";
        return testing::AssertionSuccess();
    }
    // Counts the vertex and layout marks of the text.
    void CountMarks(const Ref<Text>& text)
    {
        m_VertexMarks = m_LayoutMarks = 0;
        text->RegisterDirtyVerticesCallback(Graphic::DirtyCallback::FromCallable(this, [this] { ++m_VertexMarks; }));
        text->RegisterDirtyLayoutCallback(Graphic::DirtyCallback::FromCallable(&m_LayoutMarks, [this] { ++m_LayoutMarks; }));
    }

    Ref<ZelvoEngine::GameObject> m_Canvas;
    int m_VertexMarks = 0;
    int m_LayoutMarks = 0;

private:
    std::vector<int> m_Fonts;
};

TEST_F(TextTest, FontDataHasItsDefaultsAndClampsStoredSizesOnLoad)
{
    Ref<FontData> data = FontData::get_defaultFontData();
    EXPECT_EQ(data->get_fontSize(), 14);
    EXPECT_EQ(data->get_minSize(), 10);
    EXPECT_EQ(data->get_maxSize(), 40);
    EXPECT_TRUE(data->get_richText());
    EXPECT_EQ(data->get_lineSpacing(), 1.0f);
    EXPECT_TRUE(data->get_font().IsNull());

    data->m_FontSize = 500;
    data->m_MinSize = -3;
    data->m_MaxSize = -1;
    data->m_LineSpacing = -7;
    data->OnAfterDeserialize();
    EXPECT_EQ(data->get_fontSize(), 300);
    EXPECT_EQ(data->get_minSize(), 0);
    EXPECT_EQ(data->get_maxSize(), 0);
    // Nothing else is checked.
    EXPECT_EQ(data->get_lineSpacing(), -7.0f);
    data->m_MinSize = 40;
    data->m_MaxSize = 20;
    data->OnAfterDeserialize();
    EXPECT_EQ(data->get_minSize(), 40);
    EXPECT_EQ(data->get_maxSize(), 20);
}

TEST_F(TextTest, FontDataFieldsAnswerToTheirFormerNamesAndStoredSizesLoadClamped)
{
    const struct
    {
        const char* field;
        const char* former;
    } cases[] = {{"m_Font", "font"},         {"m_FontSize", "fontSize"}, {"m_FontStyle", "fontStyle"},
                 {"m_Alignment", "alignment"}, {"m_RichText", "richText"}, {"m_BestFit", ""},
                 {"m_LineSpacing", ""}};
    for (const auto& c : cases)
    {
        const managed::Field* field = FontData::StaticClass()->FindField(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        const std::vector<std::string> former = *c.former != '\0' ? std::vector<std::string>{c.former}
                                                                    : std::vector<std::string>{};
        EXPECT_EQ(ScriptingFieldFormerNames(field), former) << c.field;
    }
    // A class of its own, so that the loader calls back on it after filling it in.
    EXPECT_TRUE(FontData::StaticClass()->Implements(managed::ClassOf<ZelvoEngine::ISerializationCallbackReceiver>()));

    // Stored sizes past the range load clamped.
    Ref<Text> written = MakeText(Vector2(10, 10), nullptr);
    written->m_FontData->m_FontSize = 500;
    written->m_FontData->m_MinSize = -3;
    written->m_FontData->m_MaxSize = 77;
    written->m_Text = Str("stored");
    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().Init(sink);
        static_cast<::Object*>(written->cachedPtr)->TransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    Ref<Text> read = MakeText(Vector2(10, 10), nullptr);
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Init(source, 0, bytes.size());
        static_cast<::Object*>(read->cachedPtr)->TransferRead(transfer);
    }
    EXPECT_EQ(read->get_fontSize(), 300);
    EXPECT_EQ(read->get_resizeTextMinSize(), 0);
    EXPECT_EQ(read->get_resizeTextMaxSize(), 77);
    EXPECT_EQ(read->get_text()->ToUtf8(), "stored");
}

TEST_F(TextTest, TheTrackerKeepsOneEntryPerTextAndRebuildsOnlyTheTextsOfTheRebuiltFont)
{
    Ref<ZelvoEngine::Font> first = BoxFont(10);
    Ref<ZelvoEngine::Font> second = BoxFont(10);
    // A text without a font is not tracked and adds no subscription.
    Ref<Text> none = MakeText(Vector2(100, 20), nullptr);
    const auto& handlers = ZelvoEngine::Font::textureRebuilt;
    const int32_t before = handlers.IsNull() ? 0 : handlers->GetInvocationCount();
    FontUpdateTracker::TrackText(none);
    EXPECT_EQ(handlers.IsNull() ? 0 : handlers->GetInvocationCount(), before);

    Ref<Text> a = MakeText(Vector2(100, 20), first);
    Ref<Text> b = MakeText(Vector2(100, 20), second);
    FontUpdateTracker::TrackText(a);
    Ref<FontUpdateTracker::TextList> tracked;
    ASSERT_TRUE(FontUpdateTracker::m_Tracked->TryGetValue(first, tracked));
    int32_t entries = 0;
    for (int32_t i = 0; i < tracked->get_Count(); ++i)
        entries += tracked->get_Item(i).Get() == a.Get() ? 1 : 0;
    EXPECT_EQ(entries, 1);

    CountMarks(a);
    int bMarks = 0;
    b->RegisterDirtyVerticesCallback(Graphic::DirtyCallback::FromCallable(&bMarks, [&bMarks] { ++bMarks; }));
    // With two fonts tracked the notification runs the rebuild once per font, so the texts of the
    // rebuilt font hear of it twice (at least: earlier tests may have tracked more fonts).
    const int32_t subscriptions = ZelvoEngine::Font::textureRebuilt->GetInvocationCount();
    ASSERT_GE(subscriptions, 2);
    ZelvoEngine::Font::InvokeTextureRebuilt_Internal(first);
    EXPECT_EQ(m_VertexMarks, subscriptions);
    EXPECT_EQ(bMarks, 0);

    // Untracked on disable: the rebuild reaches it no more.
    a->set_enabled(false);
    m_VertexMarks = 0;
    ZelvoEngine::Font::InvokeTextureRebuilt_Internal(first);
    EXPECT_EQ(m_VertexMarks, 0);
    EXPECT_FALSE(tracked->Contains(a));
}

TEST_F(TextTest, ATextWithoutAFontDrawsNothing)
{
    Ref<Text> text = MakeText(Vector2(100, 20), nullptr);
    Add<VertexSpy>(text->get_gameObject());
    text->set_text(Str("ABC"));
    EXPECT_TRUE(Fill(text).empty());
    // Its geometry is not updated: the vertex modifiers are not even asked.
    VertexSpy::s_Calls = 0;
    RunCanvasUpdate();
    EXPECT_EQ(VertexSpy::s_Calls, 0);
    text->set_font(BoxFont(10));
    RunCanvasUpdate();
    EXPECT_EQ(VertexSpy::s_Calls, 1);
    // A quad for each of the three glyphs and one for the end of the text, as the generator gives.
    EXPECT_EQ(VertexSpy::s_Seen.size(), 16u);
}

TEST_F(TextTest, SettingsCarryTheSizeOnlyForDynamicFontsAndTheDensityFollowsTheFont)
{
    Ref<ZelvoEngine::Font> font = BoxFont(10);
    Ref<Text> text = MakeText(Vector2(100, 20), font);
    text->set_fontSize(20);
    text->set_resizeTextMinSize(5);
    text->set_resizeTextMaxSize(30);
    text->set_alignment(TextAnchor::LowerRight);
    text->set_color(ZelvoEngine::Color(1, 0, 0, 1));

    // Static: size 0 and no limits; density is the font's size over the requested one.
    TextGenerationSettings settings = text->GetGenerationSettings(Vector2(100, 20));
    EXPECT_EQ(settings.fontSize, 0);
    EXPECT_EQ(settings.resizeTextMinSize, 0);
    EXPECT_EQ(settings.resizeTextMaxSize, 0);
    EXPECT_EQ(settings.scaleFactor, 0.5f);
    EXPECT_EQ(settings.textAnchor, TextAnchor::LowerRight);
    EXPECT_EQ(settings.generationExtents, Vector2(100, 20));
    EXPECT_EQ(settings.pivot, Vector2(0, 0));
    EXPECT_EQ(settings.color.r, 1.0f);
    EXPECT_EQ(settings.font.Get(), font.Get());
    text->set_fontSize(0);
    EXPECT_EQ(text->get_pixelsPerUnit(), 1.0f);

    // Dynamic: the font data's size and limits, and the canvas's scale factor as density.
    NativeFont(font).SetConvertCase(::Font::kDynamicConvertCase);
    text->set_fontSize(20);
    NativeCanvas(m_Canvas).SetScaleFactor(2);
    settings = text->GetGenerationSettings(Vector2(100, 20));
    EXPECT_EQ(settings.fontSize, 20);
    EXPECT_EQ(settings.resizeTextMinSize, 5);
    EXPECT_EQ(settings.resizeTextMaxSize, 30);
    EXPECT_EQ(settings.scaleFactor, 2.0f);
    NativeFont(font).SetConvertCase(0);

    // Without a canvas the density is 1.
    Ref<Text> loose = MakeGraphicOf<Text>("loose", nullptr, Vector2(0, 0), Vector2(10, 10));
    EXPECT_EQ(loose->get_pixelsPerUnit(), 1.0f);
}

TEST_F(TextTest, VerticesAreTheGeneratorsScaledToCanvasUnits)
{
    Ref<Text> text = MakeText(Vector2(200, 40), BoxFont(10));
    text->set_text(Str("AB"));
    text->set_fontSize(20);
    const std::vector<UIVertex> vertices = Fill(text);
    Ref<managed::List<UIVertex>> generated = text->get_cachedTextGenerator()->get_vertices();
    ASSERT_EQ(int32_t(vertices.size()), generated->get_Count());
    ASSERT_GE(vertices.size(), 8u);
    // Density 0.5: two canvas units per font pixel.
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        EXPECT_EQ(vertices[i].position.x, generated->get_Item(int32_t(i)).position.x * 2) << i;
        EXPECT_EQ(vertices[i].position.y, generated->get_Item(int32_t(i)).position.y * 2) << i;
    }
    // The second glyph starts 10 font pixels, 20 units, after the first.
    EXPECT_EQ(vertices[4].position.x - vertices[0].position.x, 20.0f);

    // Into a list that holds vertices already, the text's come after them.
    auto list = managed::New<managed::List<UIVertex>>();
    list->Add(UIVertex::simpleVert);
    text->FillVertices(list);
    ASSERT_EQ(size_t(list->get_Count()), vertices.size() + 1);
    EXPECT_EQ(list->get_Item(1).position, vertices[0].position);
    EXPECT_EQ(list->get_Item(int32_t(vertices.size())).position, vertices.back().position);
}

// The block moves onto whole pixels at the edge its alignment holds: right and bottom for lower
// right, left and top for upper left, left and top for the centred ones.
TEST_F(TextTest, TheBlockSnapsAtTheEdgeItsAlignmentHolds)
{
    struct Case
    {
        TextAnchor anchor;
        bool right;
        bool bottom;
    };
    const Case cases[] = {{TextAnchor::LowerRight, true, true},
                          {TextAnchor::UpperLeft, false, false},
                          {TextAnchor::MiddleCenter, false, false},
                          {TextAnchor::LowerCenter, false, true},
                          {TextAnchor::MiddleRight, true, false}};
    for (const Case& c : cases)
    {
        // Left and right edges, and bottom and top ones, lie at different fractions of a pixel.
        Ref<Text> text = MakeText(Vector2(100.5f, 20.25f), BoxFont(10), Vector2(0.25f, 0.125f));
        NativeCanvas(m_Canvas).SetPixelPerfect(true);
        text->set_text(Str("A"));
        text->set_fontSize(10);
        text->set_alignment(c.anchor);
        const std::vector<UIVertex> snapped = Fill(text);
        NativeCanvas(m_Canvas).SetPixelPerfect(false);
        const std::vector<UIVertex> plain = Fill(text);
        ASSERT_EQ(snapped.size(), plain.size());
        ASSERT_FALSE(snapped.empty());

        const ZelvoEngine::Rect r = managed::As<RectTransform>(text->get_transform())->get_rect();
        NativeCanvas(m_Canvas).SetPixelPerfect(true);
        const Vector2 reference(c.right ? r.get_xMax() : r.get_xMin(), c.bottom ? r.get_yMin() : r.get_yMax());
        const Vector2 expected = text->PixelAdjustPoint(reference) - reference;
        const Vector2 other(c.right ? r.get_xMin() : r.get_xMax(), c.bottom ? r.get_yMax() : r.get_yMin());
        // The two edges need different moves, so the test tells them apart.
        ASSERT_NE(expected.x, (text->PixelAdjustPoint(other) - other).x);
        ASSERT_NE(expected.y, (text->PixelAdjustPoint(other) - other).y);
        EXPECT_FLOAT_EQ(snapped[0].position.x - plain[0].position.x, expected.x) << int(c.anchor);
        EXPECT_FLOAT_EQ(snapped[0].position.y - plain[0].position.y, expected.y) << int(c.anchor);
    }
}

// A text's renderer gets exactly what its fill gives, as generated, scaled and snapped, and with
// a vertex modifier, what the modifier made of it; again after a colour change. The generator's
// later results do not reach it without a rebuild.
TEST_F(TextTest, TheRendererGetsTheFilledVerticesWithOrWithoutAModifier)
{
    const struct
    {
        const char* name;
        int fontSize;
        bool pixelPerfect;
        bool modifier;
        bool subclass;
    } cases[] = {{"as generated", 10, false, false, false},
                 {"scaled and snapped", 20, true, false, false},
                 {"edited by a modifier", 20, true, true, false},
                 {"filled by a subclass", 10, false, false, true}};
    constexpr float kShift = 3;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector2 size(100.5f, 40.25f), position(0.25f, 0.125f);
        Ref<Text> text = c.subclass ? Ref<Text>(MakeText<MovedText>(size, BoxFont(10), position))
                                    : MakeText(size, BoxFont(10), position);
        NativeCanvas(m_Canvas).SetPixelPerfect(c.pixelPerfect);
        text->set_text(Str("AB\nC"));
        text->set_fontSize(c.fontSize);
        if (c.modifier)
        {
            Add<VertexSpy>(text->get_gameObject());
            Add<NestingShifter>(text->get_gameObject())->m_Shift = kShift;
        }
        for (const ZelvoEngine::Color colour : {ZelvoEngine::Color(1, 0, 0, 1), ZelvoEngine::Color(0, 0, 1, 1)})
        {
            text->set_color(colour);
            VertexSpy::s_Seen.clear();
            const std::vector<UIVertex> drawn = Drawn(text);
            std::vector<UIVertex> expected = Fill(text);
            ASSERT_GE(expected.size(), 12u);
            EXPECT_EQ(expected[0].color.b, colour.b == 1 ? 255 : 0);
            if (c.subclass)
            {
                EXPECT_EQ(expected[0].position.x, text->get_cachedTextGenerator()->get_vertices()->get_Item(0).position.x +
                                                      MovedText::kMove);
            }
            if (c.modifier)
            {
                EXPECT_TRUE(SameVertices(VertexSpy::s_Seen, expected));
                for (UIVertex& vertex : expected)
                    vertex.position.x += kShift;
            }
            EXPECT_TRUE(SameVertices(drawn, expected));
        }
        // The generator laying out another text of that length leaves what is drawn as it was.
        const std::vector<UIVertex> drawn = Drawn(text);
        text->get_cachedTextGenerator()->Populate(Str("XY\nZ"), text->GetGenerationSettings(size));
        EXPECT_TRUE(SameVertices(Drawn(text), drawn));
        // Rebuilt twice before the canvas collects the vertices again, what it holds stays as it was.
        for (const ZelvoEngine::Color colour : {ZelvoEngine::Color(0, 1, 0, 1), ZelvoEngine::Color(1, 1, 0, 1)})
        {
            text->set_color(colour);
            ZelvoEngine::Canvas::SendWillRenderCanvases();
        }
        EXPECT_TRUE(SameVertices(ElementVertices(text), drawn));
    }
}

TEST_F(TextTest, TextSetterStoresNullAsEmptyAndMarksTheLayoutOnlyForNewText)
{
    Ref<Text> text = MakeText(Vector2(100, 20), BoxFont(10));
    RunCanvasUpdate();
    CountMarks(text);
    text->set_text(nullptr);
    EXPECT_EQ(text->get_text()->get_Length(), 0);
    EXPECT_EQ(m_VertexMarks, 0);
    text->set_text(Str(""));
    EXPECT_EQ(m_VertexMarks, 0);

    text->set_text(Str("AB"));
    EXPECT_EQ(m_VertexMarks, 1);
    EXPECT_EQ(m_LayoutMarks, 1);
    text->set_text(Str("AB"));
    EXPECT_EQ(m_VertexMarks, 1);
    text->set_text(Str("AC"));
    EXPECT_EQ(m_LayoutMarks, 2);

    // Clearing marks the vertices and leaves the layout clean.
    text->set_text(nullptr);
    EXPECT_EQ(text->get_text()->get_Length(), 0);
    EXPECT_EQ(m_VertexMarks, 3);
    EXPECT_EQ(m_LayoutMarks, 2);

    // Equal font data values mark nothing; new ones mark both.
    text->set_fontSize(text->get_fontSize());
    text->set_alignment(text->get_alignment());
    EXPECT_EQ(m_VertexMarks, 3);
    text->set_lineSpacing(2);
    EXPECT_EQ(m_VertexMarks, 4);
    EXPECT_EQ(m_LayoutMarks, 3);
}

TEST_F(TextTest, LayoutSizesComeFromTheLayoutGeneratorInCanvasUnits)
{
    Ref<Text> text = MakeText(Vector2(100, 20), BoxFont(10));
    text->set_text(Str("ABC"));
    text->set_fontSize(10);
    EXPECT_EQ(text->get_minWidth(), 0.0f);
    EXPECT_EQ(text->get_minHeight(), 0.0f);
    EXPECT_EQ(text->get_flexibleWidth(), -1.0f);
    EXPECT_EQ(text->get_flexibleHeight(), -1.0f);
    EXPECT_EQ(text->get_layoutPriority(), 0);
    EXPECT_FLOAT_EQ(text->get_preferredWidth(), 30);
    EXPECT_GT(text->get_preferredHeight(), 0);
    // At density 0.5 a font pixel is two units.
    text->set_fontSize(20);
    EXPECT_FLOAT_EQ(text->get_preferredWidth(), 60);
    // The layout queries leave the drawing generator alone.
    EXPECT_TRUE(text->m_TextCache.IsNull() || text->m_TextCache.Get() != text->get_cachedTextGeneratorForLayout().Get());
}

TEST_F(TextTest, ARebuildDuringItsOwnGenerationDoesNotMarkTheText)
{
    Ref<ZelvoEngine::Font> font = BoxFont(10);
    Ref<Text> text = MakeText(Vector2(100, 20), font);
    text->set_text(Str("A"));
    RunCanvasUpdate();
    CountMarks(text);
    text->m_DisableFontTextureRebuiltCallback = true;
    text->FontTextureChanged();
    EXPECT_EQ(m_VertexMarks, 0);
    text->m_DisableFontTextureRebuiltCallback = false;
    text->FontTextureChanged();
    EXPECT_EQ(m_VertexMarks, 1);
    EXPECT_EQ(m_LayoutMarks, 1);

    // A generation that throws does not leave the text deaf to later rebuilds.
    text->get_cachedTextGenerator()->Dispose();
    EXPECT_EQ(testsupport::ThrownMessage([&] { Fill(text); }), "GetRef");
    EXPECT_FALSE(text->m_DisableFontTextureRebuiltCallback);
}

TEST_F(TextTest, ADestroyedTextLeavesTheTrackerWhenItHearsOfARebuild)
{
    Ref<ZelvoEngine::Font> font = BoxFont(10);
    Ref<Text> text = MakeText(Vector2(100, 20), font);
    Ref<FontUpdateTracker::TextList> tracked;
    ASSERT_TRUE(FontUpdateTracker::m_Tracked->TryGetValue(font, tracked));
    ASSERT_TRUE(tracked->Contains(text));
    // Gone without its disable having run: the rebuild takes it out.
    tracked->Add(text);
    DestroyMade();
    ASSERT_FALSE(ZelvoEngine::Object::op_Implicit(text.Get()));
    FontUpdateTracker::RebuildForFont(font);
    EXPECT_FALSE(tracked->Contains(text));
}
}  // namespace
}  // namespace uitest

MANAGED_REGISTER(uitest::MovedText, uitest::kTestScriptAssembly, "", "MovedText")
{
    MANAGED_METHOD(FillVertices).Virtual();
}
