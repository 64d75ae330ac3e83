// The script-level fonts, text meshes and text generators over the engine's
// calls: result arrays and lists, the generator's record released once, the
// generator's cache and its settings checks, and the font and text mesh members.

#include "Platform/Managed/String.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/NativeTextGenerator.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/IMGUI/TextScriptingCalls.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/TextGenerator.h"
#include "ScriptApi/Rendering/TextMesh.h"
#include "TestSupport/ManagedExceptions.h"

namespace texttest
{
using ZelvoEngine::TextGenerationSettings;
using ZelvoEngine::TextGenerator;

constexpr const char* kOverrideWarning = "Font size and style overrides are only supported for dynamic fonts.";

template <class T>
managed::Ref<T> WrapperOf(Object* object)
{
    return managed::Ref<T>(static_cast<T*>(ObjectToScriptingWrapper(object)));
}

managed::Ref<managed::String> Text(const char* text) { return managed::String::FromUtf8(text); }

class TextScriptingTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        StartTextScriptingOnce();
        font = BoxFont(33, 94, 10, 8, 10);
        font->SetFontSize(10);
        settings.font = WrapperOf<ZelvoEngine::Font>(font);
        settings.color = ZelvoEngine::Color(1, 1, 1, 1);
        settings.lineSpacing = 1;
        settings.scaleFactor = 1;
        settings.generationExtents = ZelvoEngine::Vector2(200, 100);
        settings.horizontalOverflow = 1;
    }
    void TearDown() override
    {
        TextMeshCache::Clear();
        TextTest::TearDown();
    }

    Font* font = nullptr;
    TextGenerationSettings settings;
};

TEST_F(TextScriptingTest, ResultsReachArraysAndListsThatKeepTheirBackingArray)
{
    auto generator = managed::New<TextGenerator>();
    ASSERT_TRUE(generator->Populate(Text("ABCDEFGHI"), settings));
    EXPECT_EQ(generator->get_vertexCount(), 40);
    EXPECT_EQ(generator->get_characterCount(), 10);
    EXPECT_EQ(generator->get_lineCount(), 1);
    EXPECT_EQ(generator->GetVerticesArray()->GetLength(), 40);
    EXPECT_EQ(generator->GetCharactersArray()->GetLength(), 10);
    EXPECT_EQ(generator->GetLinesArray()->GetLength(), 1);
    // The characters step 10 pixels apart, as the box font's advances say.
    auto characters = generator->GetCharactersArray();
    EXPECT_EQ(characters->Data()[1].cursorPos.x - characters->Data()[0].cursorPos.x, 10);
    EXPECT_EQ(characters->Data()[0].charWidth, 10);

    // A list with room for 1000 keeps its array, gets count 40 and one version step.
    auto list = managed::New<managed::List<ZelvoEngine::UIVertex>>();
    for (int i = 0; i < 1000; ++i)
        list->Add(ZelvoEngine::UIVertex());
    char* slot = reinterpret_cast<char*>(list.Get()) + GetGenericListItemsField(list->GetClass())->offset;
    managed::ArrayBase* before = *reinterpret_cast<managed::ArrayBase**>(slot);
    auto* version = reinterpret_cast<int32_t*>(slot + sizeof(void*) + sizeof(int32_t));
    const int32_t versionBefore = *version;
    generator->GetVertices(list);
    EXPECT_EQ(list->get_Count(), 40);
    EXPECT_EQ(*version, versionBefore + 1);
    EXPECT_EQ(*reinterpret_cast<managed::ArrayBase**>(slot), before);
    EXPECT_EQ((*list)[4].position.x, generator->GetVerticesArray()->Data()[4].position.x);

    // An empty list gets an array of exactly the count; the cached list is the same object each read.
    auto lines = managed::New<managed::List<ZelvoEngine::UILineInfo>>();
    generator->GetLines(lines);
    EXPECT_EQ(lines->get_Count(), 1);
    EXPECT_EQ(lines->get_Item(0).height, 10);
    EXPECT_EQ(generator->get_vertices().Get(), generator->get_vertices().Get());
    EXPECT_EQ(generator->get_vertices()->get_Count(), 40);
    EXPECT_EQ(generator->get_characterCountVisible(), 9);

    // No font: false, counts and arrays 0, while the lists still copy the previous arrays.
    settings.font = managed::Ref<ZelvoEngine::Font>();
    EXPECT_FALSE(generator->Populate(Text("AB"), settings));
    EXPECT_EQ(generator->get_vertexCount(), 0);
    EXPECT_EQ(generator->get_lineCount(), 0);
    EXPECT_EQ(generator->GetVerticesArray()->GetLength(), 0);
    EXPECT_EQ(generator->GetCharactersArray()->GetLength(), 0);
    EXPECT_EQ(generator->get_vertices()->get_Count(), 40);
}

TEST_F(TextScriptingTest, DisposeFreesTheRecordOnceAndLaterCallsAreRefused)
{
    auto generator = managed::New<TextGenerator>();
    ASSERT_NE(GetScriptTextGenerator(generator.Get()), nullptr);
    generator->Dispose();
    EXPECT_EQ(generator->nativePtr, nullptr);
    // A second release, as the finaliser after an explicit one, frees nothing.
    generator->Dispose();
    EXPECT_EQ(testsupport::ThrownMessage([&] { generator->get_vertexCount(); }), "GetRef");
    EXPECT_EQ(testsupport::ThrownMessage([&] { generator->Populate(Text("A"), settings); }), "GetRef");
    // The null list is refused before the missing record is.
    EXPECT_EQ(testsupport::ThrownMessage([&] { generator->GetLinesInternal(managed::Ref<managed::Object>()); }),
              "The results list cannot be null");
    EXPECT_EQ(testsupport::ThrownMessage([&] { generator->GetLines(managed::New<managed::List<ZelvoEngine::UILineInfo>>()); }),
              "GetRef");
}

TEST_F(TextScriptingTest, EqualRequestsGenerateOnceAndStaticFontsDropSizeOverrides)
{
    // Each generation with a static font and size 12 warns once, so warnings count generations.
    settings.fontSize = 12;
    settings.color = ZelvoEngine::Color(1, 0.5f, 1, 1);
    auto generator = managed::New<TextGenerator>();
    ASSERT_TRUE(generator->PopulateWithCache(Text("AB"), settings));
    EXPECT_EQ(log.CountContaining(kOverrideWarning), 1u);
    EXPECT_EQ(generator->get_fontSizeUsedForBestFit(), 0);
    EXPECT_EQ(generator->lastSettings.fontSize, 12);

    // Equal as far as layout goes: only generateOutOfBounds differs, colours meet in Color32.
    TextGenerationSettings alike = settings;
    alike.generateOutOfBounds = true;
    alike.color = ZelvoEngine::Color(1, 0.501f, 1, 1);
    EXPECT_TRUE(generator->PopulateWithCache(Text("AB"), alike));
    EXPECT_EQ(log.CountContaining(kOverrideWarning), 1u);

    // Invalidate, another text, or the preferred width's own settings generate again.
    generator->Invalidate();
    generator->PopulateWithCache(Text("AB"), settings);
    EXPECT_EQ(log.CountContaining(kOverrideWarning), 2u);
    generator->PopulateWithCache(Text("ABC"), settings);
    EXPECT_EQ(log.CountContaining(kOverrideWarning), 3u);
    EXPECT_EQ(generator->GetPreferredWidth(Text("ABC"), settings), 30);
    generator->PopulateWithCache(Text("ABC"), settings);
    EXPECT_EQ(log.CountContaining(kOverrideWarning), 5u);

    // Best fit needs a dynamic font too: dropped with its own warning.
    settings.fontSize = 0;
    settings.resizeTextForBestFit = true;
    generator->Populate(Text("A"), settings);
    EXPECT_TRUE(log.Contains("Font Best Fit is only supported for dynamic fonts."));
}

TEST_F(TextScriptingTest, FontMembersAnswerFromTheEngineFont)
{
    auto wrapper = WrapperOf<ZelvoEngine::Font>(font);
    EXPECT_FALSE(wrapper->get_dynamic());
    EXPECT_EQ(wrapper->get_fontSize(), 10);
    EXPECT_TRUE(wrapper->HasCharacter(u'A'));
    EXPECT_FALSE(wrapper->HasCharacter(u' '));
    EXPECT_TRUE(wrapper->get_material().IsNull());

    font->SetConvertCase(Font::kDynamicConvertCase);
    EXPECT_TRUE(wrapper->get_dynamic());
    EXPECT_TRUE(wrapper->HasCharacter(65));
    EXPECT_FALSE(wrapper->HasCharacter(10));

    // A wrapper whose font is gone raises an empty null reference.
    auto orphan = managed::New<ZelvoEngine::Font>();
    EXPECT_EQ(testsupport::ThrownMessage([&] { orphan->get_fontSize(); }), "");
}

TEST_F(TextScriptingTest, TextMeshMembersSetAndReadTheComponent)
{
    GameObject& gameObject = CreateGameObjectWithComponents("label", {"Transform"});
    std::string error;
    auto* mesh = static_cast<TextMesh*>(AddComponent(gameObject, kTextMeshClassID, nullptr, &error));
    ASSERT_NE(mesh, nullptr) << error;
    auto wrapper = WrapperOf<ZelvoEngine::TextMesh>(mesh);

    wrapper->set_font(WrapperOf<ZelvoEngine::Font>(font));
    EXPECT_EQ(mesh->GetFontID(), font->GetInstanceID());
    EXPECT_EQ(wrapper->get_font().Get(), ObjectToScriptingWrapper(font));
    wrapper->set_text(Text("Level 3"));
    EXPECT_EQ(mesh->GetText(), "Level 3");
    EXPECT_EQ(wrapper->get_text()->ToUtf8(), "Level 3");
    wrapper->set_characterSize(0.25f);
    wrapper->set_lineSpacing(2);
    EXPECT_EQ(wrapper->get_characterSize(), 0.25f);
    EXPECT_EQ(wrapper->get_lineSpacing(), 2);
    wrapper->set_color(ZelvoEngine::Color(1, 0.5f, 0, 1));
    ZelvoEngine::Color color = wrapper->get_color();
    EXPECT_EQ(color.r, 1);
    EXPECT_EQ(color.g, 128 / 255.0f);
    EXPECT_EQ(color.b, 0);
    wrapper->set_font(managed::Ref<ZelvoEngine::Font>());
    EXPECT_EQ(mesh->GetFontID(), 0);
    // Without a font of its own it answers the built-in one.
    Font* builtin = BoxFont(33, 94, 10, 8, 10);
    OverrideDefaultTextFont(builtin);
    EXPECT_EQ(wrapper->get_font().Get(), ObjectToScriptingWrapper(builtin));
    OverrideDefaultTextFont(nullptr);
    DestroyObjectHighLevel(&gameObject, false);
    EXPECT_EQ(testsupport::ThrownMessage([&] { wrapper->get_characterSize(); }), "");
}
}  // namespace texttest
