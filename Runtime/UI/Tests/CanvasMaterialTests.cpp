/*
 * Checks the UI shaders, the default and mask materials made from them, and the overlay draw path,
 * with a recording device in place of a real one. The fixture parses both shaders and registers
 * them by name in a script mapper set in the manager context. The tests then build canvases and
 * read back material properties or recorded calls. The device is set before the shaders are made
 * and unset after they are destroyed, and objects listed through Keep are destroyed newest first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/CameraManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/Tests/UITestEnvironment.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

// Generated at configure time from the shader files.
#include "UIShaderTexts.inc"

namespace canvasmaterialtests
{
// The recording device with fixed-function combiners (a token, never read) and a count of the
// per-draw property blocks the canvas hands over, one per drawn pass.
class CanvasRecordingDevice : public RecordingGfxDevice
{
public:
    TextureCombiners* CreateTextureCombiners(int, const Tintforge::ParserTextureStage*, const Tintforge::PropertySheet*,
                                             bool, bool) override
    {
        return reinterpret_cast<TextureCombiners*>(&m_Token);
    }
    // Nothing was allocated, since the handle is the address of m_Token, so it is enough to null
    // the caller's pointer.
    void DeleteTextureCombiners(TextureCombiners*& combiners) override { combiners = nullptr; }
    void SetMaterialProperties(const MaterialPropertyOverrides& properties) override
    {
        RecordingGfxDevice::SetMaterialProperties(properties);
        perDrawBlocks.push_back(properties.idCount);
    }

    std::vector<int> perDrawBlocks;

private:
    char m_Token = 0;
};

float Property(Material& material, const char* name)
{
    return material.GetFloat(Tintforge::GetPropertyID(name));
}
}

using namespace canvasmaterialtests;

class CanvasMaterialTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // A full copy, taken before the next line forces fixed-function support on, so that
        // TearDown can put the caps back as they were.
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().hasFixedFunction = true;
        m_Device.SetRenderer(kGfxRendererOpenGLES20);
        SetGfxDevice(&m_Device);
        InitializeShaderRuntime();
        m_Default = Keep(MakeShader(kUIDefaultShaderText));
        m_Font = Keep(MakeShader(kUIDefaultFontShaderText));
        m_Mapper = static_cast<ScriptMapper*>(CreateManagerFromCode(kScriptMapperClassID));
        Keep(m_Mapper);
        m_Mapper->AddShader(m_Default, "UI/Default");
        m_Mapper->AddShader(m_Font, "UI/Default Font");
        SetManagerInContext(ManagerContext::kScriptMapper, m_Mapper);
    }
    void TearDown() override
    {
        UITest::TearDown();
        // The slot is emptied before the loop destroys the mapper, which is in m_Objects too;
        // otherwise the context would hold a dangling pointer.
        SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
        // Backwards, so that materials go before the mapper and the shaders they were made from.
        // An ID whose object is already gone looks up as null and is skipped.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = Object::IDToPointer(*it))
                DestroySingleObject(object);
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
    }
    Shader* MakeShader(const char* text)
    {
        Shader* shader =
            static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(text);
        return shader;
    }
    // Lists the object for TearDown by instance ID, not by pointer, so that one destroyed earlier
    // is noticed there. Returns its argument so that a creation call can be wrapped in place;
    // object must not be null.
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    CanvasRecordingDevice m_Device;
    Shader* m_Default = nullptr;
    Shader* m_Font = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    std::vector<int> m_Objects;
    DeviceCaps m_SavedCaps;
};

TEST_F(CanvasMaterialTest, TheUIShadersParseWithOneAlwaysPassAndTheirStencilDefaults)
{
    for (Shader* shader : {m_Default, m_Font})
    {
        ASSERT_TRUE(shader->IsSupported()) << shader->GetName();
        const Tintforge::SubShader& subShader = shader->GetRuntimeShader()->GetActiveSubShader();
        ASSERT_EQ(1, subShader.GetPassCount());
        EXPECT_EQ(Tintforge::kLightModeAlways, subShader.GetPass(0)->GetLightMode());
        // Nothing is set on this material, so the values read below are the shader's own defaults.
        Material& material = *Keep(Material::CreateMaterial(*shader, 0));
        EXPECT_EQ(0.0f, Property(material, "_Stencil"));
        EXPECT_EQ(8.0f, Property(material, "_StencilCompare"));
        EXPECT_EQ(0.0f, Property(material, "_StencilOp"));
        EXPECT_EQ(255.0f, Property(material, "_StencilReadMask"));
        EXPECT_EQ(255.0f, Property(material, "_StencilWriteMask"));
        EXPECT_EQ(15.0f, Property(material, "_ColorMask"));
    }
}

TEST_F(CanvasMaterialTest, TheDefaultMaterialsAreMadeOnce)
{
    Material* ui = Canvas::GetDefaultCanvasMaterial();
    ASSERT_NE(nullptr, ui);
    Keep(ui);
    EXPECT_EQ(ui, Canvas::GetDefaultCanvasMaterial());
    EXPECT_EQ("Default UI Material", std::string(ui->GetName()));
    EXPECT_EQ(m_Default, ui->GetShader());

    Material* text = Canvas::GetDefaultCanvasTextMaterial();
    ASSERT_NE(nullptr, text);
    Keep(text);
    EXPECT_EQ(text, Canvas::GetDefaultCanvasTextMaterial());
    EXPECT_EQ("Default Text Material", std::string(text->GetName()));
    EXPECT_EQ(m_Font, text->GetShader());
}

// The stencil values follow from the material's own _Stencil. With 0, the mask takes bit 1:
// reference 1, write mask 1, and read mask 0, which compares no bits. With 1, that bit counts as
// taken, so the mask gets the next one, 2: the reference is 1 + 2 = 3, write mask 2 leaves the
// outer bit alone, and read mask 1 tests for it. The end material compares all bits so far, 1 or
// 3, and changes just the mask's own bit, 1 or 2.
TEST_F(CanvasMaterialTest, MaskMaterialsWriteAndClearTheirStencilBit)
{
    struct Case
    {
        float baseStencil;
        float writeRef, writeWriteMask, writeReadMask;
        float endRef, endReadMask, endWriteMask;
    };
    for (const Case& c : {Case{0, 1, 1, 0, 1, 1, 1}, Case{1, 3, 2, 1, 3, 3, 2}})
    {
        Material& base = *Keep(Material::CreateMaterial(*m_Default, 0));
        base.SetFloat(Tintforge::GetPropertyID("_Stencil"), c.baseStencil);
        Canvas& canvas = CreateCanvas("Canvas", Canvas::kScreenSpaceOverlay);
        CanvasRenderer& mask = CreateRenderer("Mask", &TransformOf(canvas.GetGameObject()), base.GetInstanceID());
        mask.SetIsMask(true);

        Material* write = PPtr<Material>(mask.GetMaskMaterialID()).Get();
        Material* end = PPtr<Material>(mask.GetMaskEndMaterialID()).Get();
        ASSERT_NE(nullptr, write);
        ASSERT_NE(nullptr, end);
        EXPECT_EQ(c.writeRef, Property(*write, "_Stencil"));
        EXPECT_EQ(c.writeWriteMask, Property(*write, "_StencilWriteMask"));
        EXPECT_EQ(c.writeReadMask, Property(*write, "_StencilReadMask"));
        EXPECT_EQ(2.0f, Property(*write, "_StencilOp"));
        EXPECT_EQ(c.endRef, Property(*end, "_Stencil"));
        EXPECT_EQ(c.endReadMask, Property(*end, "_StencilReadMask"));
        EXPECT_EQ(c.endWriteMask, Property(*end, "_StencilWriteMask"));
        EXPECT_EQ(1.0f, Property(*end, "_StencilOp"));
        EXPECT_EQ(0.0f, Property(*end, "_ColorMask"));

        // A new texture with the same material leaves the mask materials alone.
        const int writeID = mask.GetMaskMaterialID();
        // Preparing clears the flags left by creation and SetIsMask, so the 0x408 below comes from
        // SetMaterialIDs alone.
        canvas.Prepare();
        mask.SetMaterialIDs(base.GetInstanceID(), 1234);
        EXPECT_EQ(0x408, mask.GetDirtyFlags());
        EXPECT_EQ(writeID, mask.GetMaskMaterialID());

        // Switching the mask off destroys both copies.
        const int endID = mask.GetMaskEndMaterialID();
        mask.SetIsMask(false);
        EXPECT_EQ(nullptr, Object::IDToPointer(writeID));
        EXPECT_EQ(nullptr, Object::IDToPointer(endID));
    }
}

// The canvas with the higher order is created first, so creation order alone would put the two the
// wrong way round.
TEST_F(CanvasMaterialTest, OverlayCanvasesDrawOneAlwaysPassPerBatchInSortingOrder)
{
    Material& material = *Keep(Material::CreateMaterial(*m_Default, 0));
    Canvas& later = CreateCanvas("Later", Canvas::kScreenSpaceOverlay);
    later.SetEnabled(false);
    later.SetSortingOrder(1);
    later.SetEnabled(true);
    Canvas& first = CreateCanvas("First", Canvas::kScreenSpaceOverlay);
    CreateRenderer("A", &TransformOf(first.GetGameObject()), material.GetInstanceID());
    CreateRenderer("B", &TransformOf(later.GetGameObject()), material.GetInstanceID());
    ASSERT_EQ(&first, GetCanvasManagerPtr()->GetRootCanvases()[0]);

    // Leaves just the calls of the draw below to count. This does not empty perDrawBlocks, so its
    // 2 also means that nothing was drawn earlier in the test.
    m_Device.calls.clear();
    GetCanvasManagerPtr()->DrawOverlayCanvases();

    EXPECT_EQ(2u, m_Device.perDrawBlocks.size());
    EXPECT_EQ(8.0f, Tintforge::GetGlobalProperties().GetFloat(Tintforge::GetPropertyID("zelvo_GUIZTestMode")));
    std::vector<RecordingGfxDevice::Call> projections = m_Device.CallsNamed("SetProjectionMatrix");
    ASSERT_EQ(2u, projections.size());
    // The first drawn is the canvas of sorting order 0: its matrix maps its own pixels.
    Matrix4x4f expected;
    // A space of 1024 by 768 pixels: x = 512, y = 384 lands in the centre, at 0, 0. The canvas's
    // local-to-world matrix is multiplied on the right, so it is applied to a vertex first.
    expected.SetOrtho(0, 1024, 0, 768, -1000, 1000);
    expected = expected * TransformOf(first.GetGameObject()).GetLocalToWorldMatrix();
    EXPECT_TRUE(projections[0].matrix.CompareApproximately(expected));
}

// The overlay viewport is the camera manager's window rectangle, rounded, in the device's own
// convention: left alone where the window origin is at the bottom (the OpenGL ES devices), flipped
// over the back buffer's height on a device whose origin is at the top.
TEST_F(CanvasMaterialTest, TheOverlayViewportIsTheWindowRectangleInTheDevicesConvention)
{
    // Noted before CreateCameraManager, which runs either way, so that the test destroys the
    // manager at the end just when there was none before.
    const bool ownManager = GetCameraManager() == nullptr;
    CreateCameraManager();
    // The fraction shows the rounding: x = 10.4 has to arrive as 10.
    GetCameraManager()->SetWindowRect(Rectf(10.4f, 20.0f, 300.0f, 200.0f));
    struct Case
    {
        int renderer;
        bool bottomLeftOrigin;
        int expectedY;
    };
    // With the origin at the top, the rectangle's upper edge counts: it lies 20 + 200 = 220 above
    // the bottom, so y = 768 - 220 = 548. With the origin at the bottom, y stays 20.
    for (const Case& c : {Case{kGfxRendererOpenGLES20, true, 20}, Case{kGfxRendererMetal, false, 768 - 20 - 200}})
    {
        m_Device.SetRenderer(c.renderer);
        m_Device.SetUsesBottomLeftWindowOrigin(c.bottomLeftOrigin);
        m_Device.backBufferHeight = 768;
        m_Device.calls.clear();
        GetCanvasManagerPtr()->DrawOverlayCanvases();
        std::vector<RecordingGfxDevice::Call> viewports = m_Device.CallsNamed("SetViewport");
        ASSERT_EQ(1u, viewports.size()) << c.renderer;
        EXPECT_EQ(10, viewports[0].ints[0]) << c.renderer;
        EXPECT_EQ(c.expectedY, viewports[0].ints[1]) << c.renderer;
        EXPECT_EQ(300, viewports[0].ints[2]) << c.renderer;
        EXPECT_EQ(200, viewports[0].ints[3]) << c.renderer;
    }
    if (ownManager)
        DestroyCameraManager();
}

// All three renderers share one material, but P1 and P2 cannot be merged, because the nested
// canvas's placeholder stands between them. That makes three draws: parent, nested, parent.
TEST_F(CanvasMaterialTest, ANestedCanvasDrawsBetweenTheParentBatchesAroundItsPlaceholder)
{
    Material& material = *Keep(Material::CreateMaterial(*m_Default, 0));
    Canvas& parent = CreateCanvas("Parent", Canvas::kScreenSpaceOverlay);
    CreateRenderer("P1", &TransformOf(parent.GetGameObject()), material.GetInstanceID());
    Canvas& nested = CreateCanvas("Nested", Canvas::kWorldSpace, &TransformOf(parent.GetGameObject()));
    // Shifts the nested canvas by 5 units so that its projection differs from the parent's;
    // without that, the comparisons below could not tell which canvas was drawn when.
    RectOf(nested).SetAnchoredPosition(Vector2f(5, 0));
    CreateRenderer("N1", &TransformOf(nested.GetGameObject()), material.GetInstanceID());
    CreateRenderer("P2", &TransformOf(parent.GetGameObject()), material.GetInstanceID());

    GetCanvasManagerPtr()->UpdateRootCanvasRects();
    m_Device.calls.clear();
    GetCanvasManagerPtr()->DrawOverlayCanvases();

    ASSERT_EQ(3u, m_Device.perDrawBlocks.size());
    std::vector<RecordingGfxDevice::Call> projections = m_Device.CallsNamed("SetProjectionMatrix");
    ASSERT_EQ(3u, projections.size());
    EXPECT_TRUE(projections[0].matrix.CompareApproximately(parent.GetOverlayProjection()));
    EXPECT_TRUE(projections[1].matrix.CompareApproximately(nested.GetOverlayProjection()));
    EXPECT_TRUE(projections[2].matrix.CompareApproximately(parent.GetOverlayProjection()));
    EXPECT_FALSE(projections[0].matrix.CompareApproximately(projections[1].matrix));
}
