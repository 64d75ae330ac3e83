// What a user sees of the UI controls: a sliced image, a radially filled image, an image clipped by
// a smaller mask, a raw image, a button and a shadowed label, drawn headless on Mesa through the
// OpenGL ES 2.0 device and the native canvas with the UI shader, from textures of flat-coloured
// regions, and compared with the image worked out by hand. A tap on the button shows the pressed
// tint in the next frame, fades back over the button's fade time and clicks once. An input field's
// text with its selection behind it, then with its caret.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/ShellTouchHooks.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/UI/CanvasManager.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Events/ActionEventCall.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/UI/Button.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/GraphicRaycaster.h"
#include "ScriptApi/UI/Image.h"
#include "ScriptApi/UI/InputField.h"
#include "ScriptApi/UI/Mask.h"
#include "ScriptApi/UI/RawImage.h"
#include "ScriptApi/UI/Shadow.h"
#include "ScriptApi/UI/Tests/UIAssetFixture.h"
#include "ScriptApi/UI/Text.h"
#include "ScriptApi/UI/TouchInputModule.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/IMGUI/GUIDrawingSetup.h"

// Generated at configure time from the shader files.
#include "TestSupport/RequireGL.h"
#include "UIShaderTexts.inc"

namespace uitest
{
// Counts the clicks of the button it listens to.
class TapCounter : public ZelvoEngine::UI::UIBehaviour
{
    MANAGED_CLASS(TapCounter, ZelvoEngine::UI::UIBehaviour)
public:
    int32_t m_Taps = 0;
    void Tap() { ++m_Taps; }
};
}  // namespace uitest

MANAGED_REGISTER(uitest::TapCounter, uitest::kTestScriptAssembly, "", "TapCounter")
{
    MANAGED_FIELD(m_Taps);
    MANAGED_METHOD(Tap);
}

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::Color;
using ZelvoEngine::GameObject;
using ZelvoEngine::Rect;
using ZelvoEngine::RectTransform;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector4;
using namespace ZelvoEngine::UI;

constexpr int kSize = 64;
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF, kWhite = 0xFFFFFFFF, kYellow = 0xFFFF00FF;

struct Pixel
{
    int r, g, b;
};

class UIControlsGLFrameTest : public UIAssetTest
{
protected:
    void SetUp() override
    {
        UIAssetTest::SetUp();
        TapCounter::StaticClass();
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = kSize;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!m_Context->IsValid())
            STOP_WITHOUT_GL() << "no EGL display for a headless OpenGL ES context: " << m_Context->Error();
        m_Device = CreateGfxDeviceGLES20();
        ASSERT_NE(nullptr, m_Device);
        SetGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, kSize, kSize);
        GetShellScreenState().currentWidth = kSize;
        GetShellScreenState().currentHeight = kSize;
        InitializeShaderRuntime();
        m_Shader = static_cast<::Shader*>(::Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        m_Shader->SetScript(kUIDefaultShaderText);
        ASSERT_TRUE(m_Shader->IsSupported());
        m_Material = ::Material::CreateMaterial(*m_Shader, 0);
        m_UIMaterial = managed::As<ZelvoEngine::Material>(Ref<managed::Object>(ObjectToScriptingWrapper(m_Material)));
        // The label's material, whose white main texture the box font's glyphs sample.
        m_TextMaterial = ::Material::CreateMaterial(*m_Shader, 0);
        m_UITextMaterial = managed::As<ZelvoEngine::Material>(Ref<managed::Object>(ObjectToScriptingWrapper(m_TextMaterial)));
        m_UITextMaterial->set_mainTexture(FlatTexture(2, 2, kWhite));

        m_Input = static_cast<::InputManager*>(CreateManagerFromCode(kInputManagerClassID));
        SetManagerInContext(ManagerContext::kInputManager, m_Input);
        m_Time = static_cast<::TimeManager*>(CreateManagerFromCode(kTimeManagerClassID));
        SetManagerInContext(ManagerContext::kTimeManager, m_Time);
        m_Time->SetFixedDeltaMode(true, 0.1);
        s_Touches.clear();
        SetShellTouchHooks({[] { return unsigned(s_Touches.size()); },
                            [](unsigned index, ::Touch& output) {
                                if (index >= s_Touches.size())
                                    return false;
                                output = s_Touches[index];
                                return true;
                            }});
    }

    void TearDown() override
    {
        if (m_Device == nullptr)
        {
            UIAssetTest::TearDown();
            return;
        }
        DestroyMade();
        SetShellTouchHooks({});
        SetManagerInContext(ManagerContext::kTimeManager, nullptr);
        DestroySingleObject(m_Time);
        SetManagerInContext(ManagerContext::kInputManager, nullptr);
        DestroySingleObject(m_Input);
        m_UIMaterial = nullptr;
        m_UITextMaterial = nullptr;
        DestroySingleObject(m_Material);
        DestroySingleObject(m_TextMaterial);
        DestroySingleObject(m_Shader);
        if (m_Font != nullptr)
            DestroySingleObject(m_Font);
        // The fixture's shader was made for the recording device; the textures made for this one
        // go with the context.
        UseRecordingDevice();
        UIAssetTest::TearDown();
        DeleteObject(m_Device, kMemGfxDevice);
    }

    // A graphic of the class over canvas-space (x, y, w, h), the canvas origin at the screen centre.
    template <class G>
    Ref<G> Place(const Ref<GameObject>& parent, const char* name, float x, float y, float w, float h)
    {
        Ref<G> graphic = MakeGraphicOf<G>(name, parent, Vector2(x + w / 2, y + h / 2), Vector2(w, h));
        graphic->set_material(m_UIMaterial);
        return graphic;
    }
    Ref<Image> FlatImage(const Ref<GameObject>& parent, const char* name, uint32_t rgba, float x, float y, float w, float h)
    {
        Ref<Image> image = Place<Image>(parent, name, x, y, w, h);
        image->set_sprite(MakeSprite(FlatTexture(4, 4, rgba), Rect(0, 0, 4, 4)));
        return image;
    }

    // A static font whose printable glyphs are boxes 10 pixels wide and 8 high.
    Ref<ZelvoEngine::Font> BoxFont()
    {
        m_Font = MakeBoxGlyphFont(128, 10, 8, 10);
        m_Font->SetFontSize(10);
        return managed::As<ZelvoEngine::Font>(Ref<managed::Object>(ObjectToScriptingWrapper(m_Font)));
    }

    std::vector<uint8_t> DrawFrame()
    {
        m_Device->Clear(7, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        RunCanvasUpdate();
        GetCanvasManagerPtr()->DrawOverlayCanvases();
        return m_Context->ReadPixels(0, 0, kSize, kSize);
    }

    // One frame of input: the clock advances, the event systems run, the frame's edges end.
    void InputFrame()
    {
        m_Time->Update();
        m_Input->UpdateAxes();
        ZelvoEngine::UI::EventSystem::get_current()->Update();
        m_Input->EndFrame();
    }
    static ::Touch TouchAt(float x, float y, int phase)
    {
        ::Touch touch;
        touch.fingerId = 0;
        touch.position = Vector2f(x, y);
        touch.phase = phase;
        return touch;
    }

    // The pixel whose centre is canvas point (x + 0.5, y + 0.5).
    static Pixel At(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const uint8_t* p = pixels.data() + ((y + kSize / 2) * kSize + x + kSize / 2) * 4;
        return {p[0], p[1], p[2]};
    }
    static void ExpectPixel(const std::vector<uint8_t>& pixels, int x, int y, Pixel expected, const char* what)
    {
        const Pixel p = At(pixels, x, y);
        EXPECT_EQ(p.r, expected.r) << what << " at " << x << "," << y;
        EXPECT_EQ(p.g, expected.g) << what << " at " << x << "," << y;
        EXPECT_EQ(p.b, expected.b) << what << " at " << x << "," << y;
    }

    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    GfxDevice* m_Device = nullptr;
    ::Shader* m_Shader = nullptr;
    ::Material* m_Material = nullptr;
    ::Material* m_TextMaterial = nullptr;
    ::Font* m_Font = nullptr;
    ::InputManager* m_Input = nullptr;
    ::TimeManager* m_Time = nullptr;
    static std::vector<::Touch> s_Touches;
    Ref<ZelvoEngine::Material> m_UIMaterial;
    Ref<ZelvoEngine::Material> m_UITextMaterial;
};

std::vector<::Touch> UIControlsGLFrameTest::s_Touches;

TEST_F(UIControlsGLFrameTest, TheControlsMatchTheHandWorkedImageAndATapPressesFadesAndClicksOnce)
{
    Ref<GameObject> canvas = MakeCanvas("overlay", 0);
    Add<GraphicRaycaster>(canvas);

    // Sliced: an 8 x 8 sprite with a red frame 2 texels wide round green, borders of 2 units.
    std::vector<uint32_t> framed(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            framed[size_t(y * 8 + x)] = x < 2 || x >= 6 || y < 2 || y >= 6 ? kRed : kGreen;
    Ref<Image> sliced = Place<Image>(canvas, "sliced", -32, 16, 16, 12);
    sliced->set_sprite(MakeSprite(TextureOfTexels(8, 8, framed), Rect(0, 0, 8, 8), Vector4(2, 2, 2, 2)));
    sliced->set_type(ImageType::Sliced);

    // Radial: a quarter of a full turn from the bottom, clockwise: the bottom-left quadrant only.
    Ref<Image> radial = FlatImage(canvas, "radial", kBlue, -8, 16, 16, 16);
    radial->set_type(ImageType::Filled);
    radial->set_fillMethod(FillMethod::Radial360);
    radial->set_fillOrigin(0);
    radial->set_fillClockwise(true);
    radial->set_fillAmount(0.25f);

    // Masked: a yellow image of (8, 12, 24, 20) under a white mask of (12, 16, 16, 12).
    Ref<Image> maskImage = FlatImage(canvas, "mask", kWhite, 12, 16, 16, 12);
    Add<Mask>(maskImage->get_gameObject());
    Ref<Image> clipped = MakeGraphicOf<Image>("clipped", maskImage->get_gameObject(), Vector2(0, 0), Vector2(24, 20));
    clipped->set_material(m_UIMaterial);
    clipped->set_sprite(MakeSprite(FlatTexture(4, 4, kYellow), Rect(0, 0, 4, 4)));
    // The mask's centre is (20, 22); the clipped image's (20, 22) too.

    // Raw: a 2 x 2 texture of red, green (bottom row), blue, white (top row) over (-32, -8, 16, 16).
    Ref<RawImage> raw = Place<RawImage>(canvas, "raw", -32, -8, 16, 16);
    raw->set_texture(TextureOfTexels(2, 2, {kRed, kGreen, kBlue, kWhite}));

    // Button: a white image over (-8, -24, 16, 16) tinted white, pressed half grey, fading in 0.2 s.
    Ref<Image> buttonImage = FlatImage(canvas, "button", kWhite, -8, -24, 16, 16);
    Ref<Button> button = Add<Button>(buttonImage->get_gameObject());
    ColorBlock colors = ColorBlock::get_defaultColorBlock();
    colors.set_normalColor(Color(1, 1, 1, 1));
    colors.set_highlightedColor(Color(1, 1, 1, 1));
    colors.set_pressedColor(Color(0.5f, 0.5f, 0.5f, 1));
    colors.set_colorMultiplier(1);
    colors.set_fadeDuration(0.2f);
    button->set_colors(colors);
    Ref<TapCounter> counter = Add<TapCounter>(MakeObject("counter"));
    button->get_onClick()->AddCall(managed::New<ZelvoEngine::ActionEventCall<>>(
        Ref<managed::Object>(counter),
        ZelvoEngine::ScriptEventBase::FindValidMethod(Ref<managed::Object>(counter), managed::String::FromUtf8("Tap"),
                                                      managed::Array<Ref<managed::Object>>::New(0))));

    // Label: "AB" in red, upper left in (4, -30, 28, 22), with a green shadow 2 units right and down.
    Ref<Text> label = Place<Text>(canvas, "label", 4, -30, 28, 22);
    label->set_material(m_UITextMaterial);
    label->set_font(BoxFont());
    label->set_fontSize(10);
    label->set_text(managed::String::FromUtf8("AB"));
    label->set_color(Color(1, 0, 0, 1));
    Ref<Shadow> shadow = Add<Shadow>(label->get_gameObject());
    shadow->set_effectColor(Color(0, 1, 0, 1));
    shadow->set_effectDistance(Vector2(2, -2));

    const std::vector<uint8_t> frame = DrawFrame();
    const Pixel red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, yellow{255, 255, 0}, black{0, 0, 0};
    // Sliced: the frame keeps 2 units at every edge of the 16 x 12 rect; the centre stretches.
    ExpectPixel(frame, -32, 16, red, "sliced corner");
    ExpectPixel(frame, -31, 22, red, "sliced left edge");
    ExpectPixel(frame, -18, 22, red, "sliced right edge");
    ExpectPixel(frame, -24, 27, red, "sliced top edge");
    ExpectPixel(frame, -30, 18, green, "sliced centre");
    ExpectPixel(frame, -19, 25, green, "sliced centre");
    // Radial.
    ExpectPixel(frame, -5, 19, blue, "radial bottom left");
    ExpectPixel(frame, 4, 19, black, "radial bottom right");
    ExpectPixel(frame, -5, 28, black, "radial top left");
    ExpectPixel(frame, 4, 28, black, "radial top right");
    // Masked: yellow inside the mask, nothing where only the clipped image reaches.
    ExpectPixel(frame, 13, 17, yellow, "clipped inside the mask");
    ExpectPixel(frame, 26, 26, yellow, "clipped inside the mask");
    ExpectPixel(frame, 9, 13, black, "clipped outside the mask");
    ExpectPixel(frame, 30, 30, black, "clipped outside the mask");
    ExpectPixel(frame, 20, 14, black, "clipped outside the mask");
    // Raw: one texel per quadrant.
    ExpectPixel(frame, -28, -4, red, "raw bottom left");
    ExpectPixel(frame, -20, -4, green, "raw bottom right");
    ExpectPixel(frame, -28, 4, blue, "raw top left");
    ExpectPixel(frame, -20, 4, white, "raw top right");
    // Button at rest.
    ExpectPixel(frame, 0, -16, white, "button");
    // Label: the glyph boxes the text hands over, red, each with its shadow 2 units right and down;
    // the first box sits in the rect's upper-left corner.
    auto glyphs = managed::New<managed::List<ZelvoEngine::UIVertex>>();
    label->FillVertices(glyphs);
    ASSERT_GE(glyphs->get_Count(), 8);
    for (int glyph = 0; glyph < 2; ++glyph)
    {
        const ZelvoEngine::Vector3 low = glyphs->get_Item(glyph * 4).position;
        const ZelvoEngine::Vector3 high = glyphs->get_Item(glyph * 4 + 2).position;
        // In the label's own space, whose origin is its rect's centre (18, -19).
        const int x0 = int(std::lround(std::min(low.x, high.x))) + 18, x1 = int(std::lround(std::max(low.x, high.x))) + 18;
        const int y0 = int(std::lround(std::min(low.y, high.y))) - 19, y1 = int(std::lround(std::max(low.y, high.y))) - 19;
        ASSERT_EQ(x1 - x0, 10);
        ASSERT_EQ(y1 - y0, 8);
        EXPECT_EQ(x0, 4 + glyph * 10);
        EXPECT_EQ(y1, -8);
        ExpectPixel(frame, x0 + 1, y0 + 3, red, "glyph");
        ExpectPixel(frame, x1 - 1, y1 - 1, red, "glyph");
        ExpectPixel(frame, x0 + 4, y0 - 1, green, "shadow below the glyph");
        if (glyph == 1)
        {
            ExpectPixel(frame, x1 + 1, y0 + 2, green, "shadow right of the last glyph");
            ExpectPixel(frame, x1 + 3, y0 + 2, black, "past the shadow");
        }
        ExpectPixel(frame, x0 + 4, y0 - 3, black, "below the shadow");
    }

    // A tap injected as the player's shell reports it: the touch module raycasts, presses the
    // button in the frame the finger comes down, and releases and clicks it in the frame it lifts.
    s_UnscaledDeltaTime = 0.1f;
    Ref<GameObject> systemObject = MakeObject("events");
    Add<EventSystem>(systemObject);
    Add<TouchInputModule>(systemObject);
    InputFrame();
    s_Touches = {TouchAt(32, 16, kTouchBegan)};  // canvas point (0, -16), the button's centre
    InputFrame();
    // The fade's first step ran at once (halfway); the next frame's step completes the pressed tint.
    RunDelayedCalls();
    const std::vector<uint8_t> down = DrawFrame();
    EXPECT_NEAR(At(down, 0, -16).r, 128, 1);
    EXPECT_NEAR(At(down, 0, -16).g, 128, 1);
    ExpectPixel(down, -28, -4, red, "raw, unchanged");
    EXPECT_EQ(counter->m_Taps, 0);

    s_Touches = {TouchAt(32, 16, kTouchEnded)};
    InputFrame();
    s_Touches.clear();
    EXPECT_EQ(counter->m_Taps, 1);
    // Back over the 0.2 s fade: the release (to highlighted) steps halfway to white at once, 0.75;
    // the exit (to normal) fades anew from there and steps halfway again, 0.875; the next 0.1 s step
    // ends the fade.
    const std::vector<uint8_t> fading = DrawFrame();
    EXPECT_NEAR(At(fading, 0, -16).r, 223, 1);
    EXPECT_NEAR(At(fading, 0, -16).b, 223, 1);
    RunDelayedCalls();
    const std::vector<uint8_t> after = DrawFrame();
    ExpectPixel(after, 0, -16, white, "button at rest again");
    EXPECT_EQ(counter->m_Taps, 1);
}

TEST_F(UIControlsGLFrameTest, AnInputFieldShowsItsTextOverItsSelectionAndThenItsCaret)
{
    Ref<GameObject> canvas = MakeCanvas("overlay", 0);
    // The caret object draws with the default UI material and no texture of its own: here the
    // material with a white main texture.
    const Ref<ZelvoEngine::Material> savedDefault = Graphic::s_DefaultUI;
    Graphic::s_DefaultUI = m_UITextMaterial;
    InputField::s_OnScreenKeyboardTurnedOff = true;

    // "ABC" in red, upper left in the label's rect (-24, -8, 48, 16): glyph boxes of 10 x 8 from
    // x = -24, -14 and -4, under the top edge y = 8.
    Ref<Text> label = Place<Text>(canvas, "label", -24, -8, 48, 16);
    label->set_material(m_UITextMaterial);
    label->set_font(BoxFont());
    label->set_fontSize(10);
    label->set_color(Color(1, 0, 0, 1));
    label->set_alignment(ZelvoEngine::TextAnchor::UpperLeft);
    Ref<InputField> field = Add<InputField>(MakeRect("field", canvas));
    field->set_textComponent(label);
    field->set_hideMobileInput(true);
    field->set_caretBlinkRate(0);
    field->set_selectionColor(Color(0, 0, 1, 1));
    field->set_text(managed::String::FromUtf8("ABC"));
    // Focusing selects the whole text.
    field->ActivateInputField();
    field->LateUpdate();
    ASSERT_TRUE(field->get_isFocused());

    const Pixel red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0};
    // The selection is one quad from the first glyph's left edge to the last one's right edge, a
    // line (10) high from the top edge: blue where no glyph covers it.
    const std::vector<uint8_t> selected = DrawFrame();
    ExpectPixel(selected, -24, 7, red, "first glyph");
    ExpectPixel(selected, 5, 0, red, "last glyph");
    ExpectPixel(selected, -24, -1, blue, "selection below the first glyph");
    ExpectPixel(selected, 5, -2, blue, "selection below the last glyph");
    ExpectPixel(selected, 6, 4, black, "right of the selection");
    ExpectPixel(selected, -10, -3, black, "below the selection");

    // The caret after the first character: one unit wide, a line high, in the text's colour.
    field->set_caretPosition(1);
    field->UpdateLabel();
    const std::vector<uint8_t> caret = DrawFrame();
    ExpectPixel(caret, -24, -1, black, "no selection any more");
    ExpectPixel(caret, -14, -1, red, "caret below the glyphs");
    ExpectPixel(caret, -14, -2, red, "caret below the glyphs");
    ExpectPixel(caret, -13, -1, black, "right of the caret");
    ExpectPixel(caret, -15, -1, black, "left of the caret");
    ExpectPixel(caret, -14, -3, black, "below the caret");

    // Ending the edit takes the caret away.
    field->DeactivateInputField();
    const std::vector<uint8_t> ended = DrawFrame();
    ExpectPixel(ended, -14, -1, black, "no caret");
    ExpectPixel(ended, -24, 7, red, "the text stays");

    InputField::s_OnScreenKeyboardTurnedOff = false;
    Graphic::s_DefaultUI = savedDefault;
}
}  // namespace
}  // namespace uitest
