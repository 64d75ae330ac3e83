// What a user sees of OnGUI: a script behaviour draws a box, a button, a laid-out group of a label
// and a button, and a window over the box with the built-in skin (written into the default
// resources by the scene compiler) and a box-glyph font as the skin's font. The frames go through
// the GUI pass as the player's frame runs it (input pass, then the repaint after the cameras),
// headless on Mesa through the OpenGL ES 2.0 device, and are read back and compared with colours
// worked out by hand: the skin's textures are flat and the glyphs are boxes, so colours are exact.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/IMGUI/BehaviourGUIStates.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/FontEngine.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/Utilities/GUIEventQueue.h"
#include "Runtime/Utilities/GUIState.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/Tests/DefaultResourcesForTests.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/RequireGL.h"
#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/BuiltInGUISkin.h"
#include "tools/SceneCompiler/SceneCompiler.h"
#include "tools/TrueTypeFixture/TrueTypeFixtureWriter.h"

namespace guiframetest
{
using ZelvoEngine::GUI;
using ZelvoEngine::GUIContent;
using ZelvoEngine::GUILayout;
using ZelvoEngine::GUILayoutUtility;
using ZelvoEngine::Rect;

constexpr int kSize = 96;

managed::Ref<managed::String> Str(const char* text) { return managed::String::FromUtf8(text); }

// The box, the button, the laid-out group and, over the box, a window with a button inside.
class FramePanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(FramePanel, ZelvoEngine::MonoBehaviour)
public:
    static int s_Clicks, s_WindowClicks;
    static Rect s_Group;

    static void WindowBody(int32_t)
    {
        if (GUI::Button(Rect{4, 6, 14, 8}, Str("")))
            ++s_WindowClicks;
    }

    void OnGUI()
    {
        managed::Ref<ZelvoEngine::GUISkin> skin = GUI::get_skin();

        GUI::Box(Rect{50, 8, 40, 40}, GUIContent::get_none(), skin->get_box());
        if (GUI::Button(Rect{8, 62, 40, 24}, Str("")))
            ++s_Clicks;
        GUILayout::BeginVertical(GUIContent::get_none(), skin->get_box(), nullptr);
        GUILayout::Label(Str("A"), nullptr);
        GUILayout::Button(Str("A"), nullptr);
        if (GetGUIState().GetCurrentEvent().GetType() == GUIState::kRepaint)
            s_Group = GUILayoutUtility::get_current()->topLevel->rect;
        GUILayout::EndVertical();
        GUI::Window(1, Rect{70, 28, 24, 30}, GUI::WindowFunction::FromFunction(&WindowBody), Str(""));
    }
};
int FramePanel::s_Clicks = 0;
int FramePanel::s_WindowClicks = 0;
Rect FramePanel::s_Group;
}  // namespace guiframetest

MANAGED_REGISTER(guiframetest::FramePanel, kIMGUITestScripts, "", "FramePanel")
{
    MANAGED_METHOD(OnGUI);
}

namespace guiframetest
{
namespace
{
struct Pixel
{
    int r, g, b;
};

std::string ShaderText(const char* name)
{
    std::string text;
    EXPECT_TRUE(ReadWholeFileToString(text, std::string(GUI_SHADER_DIR) + "/" + name)) << name;
    return text;
}

Pixel SkinColor(int localID)
{
    unsigned char rgb[3] = {};
    EXPECT_TRUE(GetBuiltInGUISkinTextureColor(localID, rgb));
    return {rgb[0], rgb[1], rgb[2]};
}

struct EngineStarted
{
    EngineStarted() { StartIMGUITestEngineOnce(); }
};

class GUIGLFrameTest : public ::testing::Test, private EngineStarted
{
protected:
    void SetUp() override
    {
        static bool s_Registered = [] {
            if (Object::GetTypeRecord(kTexture2DClassID) == nullptr)
                RegisterTextureClasses();
            if (Object::GetTypeRecord(kFontClassID) == nullptr)
                RegisterFontClass();
            if (Object::GetTypeRecord(kMeshClassID) == nullptr)
                RegisterMeshClasses();
            if (Object::GetTypeRecord(kShaderClassID) == nullptr)
                RegisterShaderAndMaterialClasses();
            CallClassRegisterCallbacks();
            GetMonoManager().RebuildClassIDToScriptingClass();
            return true;
        }();
        (void)s_Registered;
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = kSize;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!m_Context->IsValid())
            STOP_WITHOUT_GL() << "no EGL display for a headless OpenGL ES context: " << m_Context->Error();
        m_SavedCaps = GetDeviceCaps();
        m_Device = CreateGfxDeviceGLES20();
        ASSERT_NE(nullptr, m_Device);
        SetGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, kSize, kSize);
        if (GetScreenManager() == nullptr)
        {
            InitScreenManager();
            m_OwnsScreenManager = true;
        }
        GetShellScreenState().currentWidth = kSize;
        GetShellScreenState().currentHeight = kSize;
        InitializeShaderRuntime();
        StartFontServices();
        if (GetPersistentManager() == nullptr)
        {
            CreatePersistentManager();
            m_OwnsPersistentManager = true;
        }
        std::string error;
        ASSERT_TRUE(CompileScene(R"({"defaultResources": {"objects": []}})", "frame", m_Folder.Path(), error)) << error;
        GetPersistentManager()->SetPathRemap(BuiltinResourceManager::kResourcePath,
                                             m_Folder.File("zelvo default resources"));
        GetBuiltinResourceManager().SetupDefaultResources();

        m_Clip = MaterialFrom("Internal-GUITextureClip.shader");
        m_ClipText = MaterialFrom("Internal-GUITextureClipText.shader");
        OverrideGUIClipMaterials(m_Clip, m_ClipText);
        m_Font = BoxGlyphFont();
        ZelvoEngine::GUIUtility::GetDefaultSkin()->set_font(
            managed::As<ZelvoEngine::Font>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(m_Font))));

        InstallImmediateModeGUI();
        InstallBehaviourGUIHooks();
        GUIManager::Create();
        FramePanel::s_Clicks = FramePanel::s_WindowClicks = 0;
        m_GameObject = &CreateGameObjectWithComponents("Panel", {"Transform"});
        ASSERT_NE(AddComponentByScriptClass(*m_GameObject, kMonoBehaviourClassID,
                                            ToScriptingClass(FramePanel::StaticClass()), nullptr),
                  nullptr);
    }

    void TearDown() override
    {
        if (m_GameObject != nullptr)
            DestroyObjectHighLevel(m_GameObject, true);
        if (m_Device == nullptr)
            return;
        GUIManager::Destroy();
        SetGUIWindowCalls(GUIWindowCalls());
        SetBehaviourGUIHooks(BehaviourGUIHooks());
        ZelvoEngine::GUIUtility::GetDefaultSkin()->set_font(nullptr);
        OverrideGUIClipMaterials(nullptr, nullptr);
        TextMeshCache::Clear();
        UnloadDefaultResources();
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroySingleObject(Object::IDToPointer(*it));
        SetGfxDevice(nullptr);
        DeleteObject(m_Device, kMemGfxDevice);
        GetDeviceCaps() = m_SavedCaps;
        if (m_OwnsPersistentManager)
            DestroyPersistentManager();
        if (m_OwnsScreenManager)
            ReleaseScreenManager();
    }

    template <class T>
    T* Make()
    {
        T* object = static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        object->AwakeFromLoad(kCreatedAwakeFromLoad);
        m_Made.push_back(object->GetInstanceID());
        return object;
    }

    Material* MaterialFrom(const char* shaderFile)
    {
        Shader* shader = Make<Shader>();
        shader->SetScript(ShaderText(shaderFile));
        EXPECT_TRUE(shader->IsSupported()) << shaderFile;
        Material* material = Material::CreateMaterial(*shader, 0);
        m_Made.push_back(material->GetInstanceID());
        return material;
    }

    // A dynamic font of one face whose 'A' is an 8 x 12 box on the baseline; ascent 12, lines 16 apart.
    Font* BoxGlyphFont()
    {
        BoxFontFace face;
        face.familyName = "Frame Boxes";
        BoxGlyph a;
        a.code = 'A';
        a.x1 = 8 * 64;
        a.y1 = 12 * 64;
        a.advance = 10 * 64;
        face.glyphs = {a};
        Texture2D* texture = Make<Texture2D>();
        Material* material = MaterialFrom("Internal-GUITextureClipText.shader");
        Font* font = Make<Font>();
        font->SetConvertCase(Font::kDynamicConvertCase);
        font->SetFontSize(16);
        font->SetAscent(12);
        font->SetLineSpacing(16);
        font->SetTextureID(texture->GetInstanceID());
        font->SetMaterialID(material->GetInstanceID());
        font->GetFontData() = WriteBoxFont(face);
        font->GetFontNames() = {"Frame Boxes"};
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        return font;
    }

    // One frame as the player runs it: the queued events through the GUI pass, then the repaint.
    bool Frame(std::vector<uint8_t>& pixels)
    {
        const bool mouseUsed = GetGUIManager().DoGUIPass();
        GetGUIEventQueue().Clear();
        m_Device->Clear(7, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        GetGUIManager().Repaint();
        pixels = m_Context->ReadPixels(0, 0, kSize, kSize);
        return mouseUsed;
    }

    static void Queue(int type, float x, float y)
    {
        InputEvent event;
        event.SetType(type);
        event.mousePosition = Vector2f(x, y);
        GetGUIEventQueue().QueueEvent(event);
    }

    // GUI space runs down from the top; the read-back rows run up from the bottom.
    static Pixel At(const std::vector<uint8_t>& pixels, int x, int guiY)
    {
        const uint8_t* p = pixels.data() + ((kSize - 1 - guiY) * kSize + x) * 4;
        return {p[0], p[1], p[2]};
    }

    static void ExpectArea(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1, Pixel expected,
                           const char* what)
    {
        int wrong = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const Pixel actual = At(pixels, x, y);
                if ((actual.r != expected.r || actual.g != expected.g || actual.b != expected.b) && ++wrong <= 3)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << actual.r << "," << actual.g
                                  << "," << actual.b << ", expected " << expected.r << "," << expected.g << ","
                                  << expected.b;
            }
        EXPECT_EQ(wrong, 0) << what;
    }

    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    GfxDevice* m_Device = nullptr;
    DeviceCaps m_SavedCaps;
    testsupport::TempDirectory m_Folder;
    LogMessageCapture m_Log;
    std::vector<int> m_Made;
    Material* m_Clip = nullptr;
    Material* m_ClipText = nullptr;
    Font* m_Font = nullptr;
    GameObject* m_GameObject = nullptr;
    bool m_OwnsPersistentManager = false;
    bool m_OwnsScreenManager = false;
};

// The first frame worked out by hand, pixel by pixel. The laid-out group stands at the top-left
// corner (the root group takes its margins), its padding 4 being at least its children's margins 4:
// the label (glyph 10 plus padding 2 and 2 wide, a 16-pixel line plus padding 3 and 3 high) and the
// button (padding 6 and 6 around the glyph, so 22 wide, as high as the label) one margin 4 apart,
// 30 x 56 in all. Label text starts at its padding; button text is centred. Glyphs are 8 x 12 boxes
// below a 12-pixel ascent. Returns the colour and whether it is text (light grey, 0.9 of 255).
Pixel ExpectedFirstFrame(int x, int y, bool& text)
{
    auto in = [x, y](int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
    const Pixel box = SkinColor(11001), button = SkinColor(11006), window = SkinColor(11023);
    text = in(6, 7, 14, 19) || in(10, 33, 18, 45);
    if (text)
        return {229, 229, 229};
    if (in(4, 30, 26, 52))
        return button;
    if (in(0, 0, 30, 56))
        return box;
    if (in(74, 34, 88, 42))
        return button;  // the window's button, at 4, 6 inside the window
    if (in(70, 28, 94, 58))
        return window;  // in front of the box
    if (in(50, 8, 90, 48))
        return box;
    if (in(8, 62, 48, 86))
        return button;
    return {0, 0, 0};
}

TEST_F(GUIGLFrameTest, OnGUIDrawsWithTheBuiltInSkinWhereWorkedOutAndAButtonAnswersItsRelease)
{
    std::vector<uint8_t> pixels;
    EXPECT_FALSE(Frame(pixels)) << "no input: nothing used the mouse";
    EXPECT_EQ(FramePanel::s_Group, (Rect{0, 0, 4 + 22 + 4, 4 + 22 + 4 + 22 + 4}));
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            bool text = false;
            const Pixel expected = ExpectedFirstFrame(x, y, text);
            const Pixel actual = At(pixels, x, y);
            // Text is 229.5 of 255: either neighbour is right.
            const int tolerance = text ? 1 : 0;
            if ((std::abs(actual.r - expected.r) > tolerance || std::abs(actual.g - expected.g) > tolerance ||
                 std::abs(actual.b - expected.b) > tolerance) &&
                ++wrong <= 8)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << actual.r << "," << actual.g << ","
                              << actual.b << ", expected " << expected.r << "," << expected.g << "," << expected.b;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(m_Log.Contains("Exception"));

    // A press and a release over the button, queued as the shell queues them: the press frame
    // uses the mouse and shows the button active; the release frame answers once.
    Queue(GUIState::kMouseDown, 20, 70);
    EXPECT_TRUE(Frame(pixels)) << "the press is used";
    EXPECT_EQ(FramePanel::s_Clicks, 0);
    ExpectArea(pixels, 8, 62, 48, 86, SkinColor(11002), "the pressed button");
    Queue(GUIState::kMouseUp, 21, 71);
    EXPECT_TRUE(Frame(pixels)) << "the release is used";
    EXPECT_EQ(FramePanel::s_Clicks, 1);
    Frame(pixels);
    EXPECT_EQ(FramePanel::s_Clicks, 1);
    EXPECT_EQ(FramePanel::s_WindowClicks, 0);
}
}  // namespace
}  // namespace guiframetest
