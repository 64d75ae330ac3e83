// The graphics helpers: fixed-function setters resolve literals and property
// references (or hand the references over to a device that records commands),
// and the clear falls back to a quad for part of the target.

#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/ParserValue.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/GraphicsHelper.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"

namespace texturetest
{
namespace graphicshelper
{
// Only the value is set here. The property keeps whatever a default-constructed ParserValue holds,
// and the setters are expected to take that as a plain number.
Tintforge::ParserValue Literal(float value)
{
    Tintforge::ParserValue v;
    v.value = value;
    return v;
}

// The name goes through the same GetPropertyID call that SetUp uses to fill the sheet, so equal
// strings give the same key. The value member is left at its default and is not what the setters
// should deliver.
Tintforge::ParserValue Property(const char* name)
{
    Tintforge::ParserValue v;
    v.property = Tintforge::GetPropertyID(name);
    return v;
}

// Leaves vectorProperty at its default, so the colour is read component by component. Tests swap
// single components for a Property afterwards to get a mixed colour.
Tintforge::ParserColor LiteralColor(float r, float g, float b, float a)
{
    Tintforge::ParserColor c;
    c.components[0] = Literal(r);
    c.components[1] = Literal(g);
    c.components[2] = Literal(b);
    c.components[3] = Literal(a);
    return c;
}

// Plain globals, because the pass setter is a bare function pointer with nowhere to carry state. A
// test that reads the count has to zero it first.
int g_ClearPasses = 0;
int g_LastPass = -1;
// Stands in for a clear shader: it notes which pass was asked for and returns true, after which
// the clear is expected to go on and draw its quad.
bool CountClearPass(int pass)
{
    ++g_ClearPasses;
    g_LastPass = pass;
    return true;
}
}

// The sheet values differ from each other and from the literals 0, 0.5, 1 and 3 used in the tests,
// so a component taken from the wrong place shows up as a wrong number.
class GraphicsHelperTest : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        m_Sheet.SetFloat(Tintforge::GetPropertyID("_Shine"), 0.25f);
        m_Sheet.SetFloat(Tintforge::GetPropertyID("_Cutoff"), 0.6f);
        m_Sheet.SetVector(Tintforge::GetPropertyID("_Tint"), Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
    }
    // The pass setter and the active render texture are static settings that outlive the fixture
    // object. Undoing them here rather than at the end of a test also covers a test that an ASSERT
    // leaves early.
    void TearDown() override
    {
        SetClearShaderPassSetter(nullptr);
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        TextureTest::TearDown();
    }
    Tintforge::PropertySheet m_Sheet;
};

TEST_F(GraphicsHelperTest, SettersResolveLiteralsAndProperties)
{
    using namespace graphicshelper;
    // Names one vector property for the whole colour, in contrast to mixed below, where a single
    // component names a float property.
    Tintforge::ParserColor tint;
    tint.vectorProperty = Tintforge::GetPropertyID("_Tint");
    // Resolves to (1, 0.25, 0.5, 1): the literal green of 0 is replaced by _Shine on the next
    // line.
    Tintforge::ParserColor mixed = LiteralColor(1, 0, 0.5f, 1);
    mixed.components[1] = Property("_Shine");

    GraphicsHelper::SetColor(device, tint, &m_Sheet);
    GraphicsHelper::SetBlendState(device, nullptr, Property("_Cutoff"), &m_Sheet);
    GraphicsHelper::SetMaterial(device, mixed, tint, LiteralColor(0, 0, 0, 0), LiteralColor(1, 1, 1, 1),
                                Property("_Shine"), &m_Sheet);
    GraphicsHelper::SetFog(device, 2, Literal(3), Property("_Shine"), Literal(0.5f), mixed, &m_Sheet);

    ASSERT_EQ(Count("SetColor"), 1u);
    EXPECT_EQ(device.CallsNamed("SetColor")[0].color, ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(device.CallsNamed("SetBlendState")[0].value, 0.6f);
    // The recorded call packs the four colours into one matrix, four floats each in argument
    // order: mixed at 0 to 3, tint at 4 to 7, the zeros at 8 to 11 and the ones at 12 to 15. Index
    // 1 is thus the green of mixed, and 4 + 2 the blue of tint.
    const RecordingGfxDevice::Call material = device.CallsNamed("SetMaterial")[0];
    EXPECT_EQ(material.matrix[1], 0.25f);
    EXPECT_EQ(material.matrix[4 + 2], 0.3f);
    EXPECT_EQ(material.matrix[12], 1.0f);
    EXPECT_EQ(material.value, 0.25f);
    // The mode arrives in ints, the first two parser values (literal 3, then _Shine) in matrix[0]
    // and matrix[1], and the resolved colour in color.
    const RecordingGfxDevice::Call fog = device.CallsNamed("SetFog")[0];
    EXPECT_EQ(fog.ints[0], 2);
    EXPECT_EQ(fog.matrix[0], 3.0f);
    EXPECT_EQ(fog.matrix[1], 0.25f);
    EXPECT_EQ(fog.color, ColorRGBA(1, 0.25f, 0.5f, 1));

    // A property missing from the sheet reads as zero.
    GraphicsHelper::SetBlendState(device, nullptr, Property("_NotThere"), &m_Sheet);
    // Index 1, because the call list still holds the first SetBlendState of this test.
    EXPECT_EQ(device.CallsNamed("SetBlendState")[1].value, 0.0f);
}

// A colour is literal only when no component names a property: any single one is looked up.
TEST_F(GraphicsHelperTest, EachComponentOfAColourIsLookedUpWhenItNamesAProperty)
{
    using namespace graphicshelper;
    for (int component = 0; component < 4; ++component)
    {
        // Starts again from four literals each round, so exactly one component names a property.
        // For component 2 the expected colour is (0.5, 0.5, 0.25, 0.5).
        Tintforge::ParserColor color = LiteralColor(0.5f, 0.5f, 0.5f, 0.5f);
        color.components[component] = Property("_Shine");
        GraphicsHelper::SetColor(device, color, &m_Sheet);
        // The same colour goes into all four slots, so the lookup is checked for each slot as well
        // as for each component.
        GraphicsHelper::SetMaterial(device, color, color, color, color, Literal(0), &m_Sheet);
        float expected[4] = {0.5f, 0.5f, 0.5f, 0.5f};
        expected[component] = 0.25f;
        // Calls pile up over the rounds, so back() picks the one made in this round.
        const ColorRGBA set = device.CallsNamed("SetColor").back().color;
        EXPECT_EQ(set, ColorRGBA(expected[0], expected[1], expected[2], expected[3])) << component;
        const RecordingGfxDevice::Call material = device.CallsNamed("SetMaterial").back();
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(material.matrix[4 * row + i], expected[i]) << component << " " << row << " " << i;
    }
}

TEST_F(GraphicsHelperTest, ARecordingDeviceGetsTheReferencesAndTheSheet)
{
    using namespace graphicshelper;
    // From here on the helper must not resolve anything itself. It has to pass the parser values
    // and the sheet to the Record calls instead.
    device.SetRecording(true);
    Tintforge::ParserColor tint;
    tint.vectorProperty = Tintforge::GetPropertyID("_Tint");
    GraphicsHelper::SetColor(device, tint, &m_Sheet);
    GraphicsHelper::SetBlendState(device, nullptr, Property("_Cutoff"), &m_Sheet);
    GraphicsHelper::SetFog(device, 1, Literal(3), Property("_Shine"), Literal(0.5f), tint, &m_Sheet);
    // Counts cannot be negative, so a sum of zero means that none of the three direct setters was
    // called.
    EXPECT_EQ(Count("SetColor") + Count("SetBlendState") + Count("SetFog"), 0u);
    ASSERT_EQ(Count("RecordSetColor"), 1u);
    const RecordingGfxDevice::Call color = device.CallsNamed("RecordSetColor")[0];
    EXPECT_EQ(color.colors[0].vectorProperty, Tintforge::GetPropertyID("_Tint"));
    // The sheet is compared by address: the recorded call refers to this very object, not to a
    // copy of its values.
    EXPECT_EQ(color.properties, &m_Sheet);
    ASSERT_EQ(Count("RecordSetBlendState"), 1u);
    EXPECT_EQ(device.CallsNamed("RecordSetBlendState")[0].values[0].property, Tintforge::GetPropertyID("_Cutoff"));
    EXPECT_EQ(Count("RecordSetFog"), 1u);
    device.SetRecording(false);
}

TEST_F(GraphicsHelperTest, ClearUsesTheDeviceForTheWholeTargetAndAQuadOtherwise)
{
    RenderTexture* target = Make<RenderTexture>();
    target->SetWidth(64);
    target->SetHeight(32);
    ASSERT_TRUE(RenderTexture::SetActive(target, 0, -1, 0));
    // Drops whatever SetActive recorded, so that the counts below belong to the clear alone.
    device.calls.clear();
    GraphicsHelper::Clear(device, kClearColor | kClearDepth, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    ASSERT_EQ(Count("Clear"), 1u);
    EXPECT_EQ(device.CallsNamed("Clear")[0].ints[0], kClearColor | kClearDepth);

    // Part of the target without a clear shader: nothing happens.
    device.SetViewport(0, 0, 32, 32);
    // The viewport is now the left half of the 64 x 32 target. The list is emptied after setting
    // it, as the check below wants no call at all.
    device.calls.clear();
    GraphicsHelper::Clear(device, kClearColor, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    EXPECT_TRUE(device.calls.empty());

    graphicshelper::g_ClearPasses = 0;
    SetClearShaderPassSetter(graphicshelper::CountClearPass);
    GraphicsHelper::Clear(device, kClearColor | kClearStencil, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    EXPECT_EQ(graphicshelper::g_ClearPasses, 1);
    // The pass number is the combination of clear flags itself, so each combination selects its
    // own pass.
    EXPECT_EQ(graphicshelper::g_LastPass, kClearColor | kClearStencil);
    EXPECT_EQ(Count("Clear"), 0u);
    ASSERT_EQ(Count("ImmediateBegin"), 1u);
    EXPECT_EQ(device.CallsNamed("ImmediateBegin")[0].ints[0], kPrimitiveQuads);
    EXPECT_EQ(Count("ImmediateEnd"), 1u);

    // A device that clears any rectangle clears itself.
    GetDeviceCaps().hasClearAnyRect = true;
    // The viewport is still half the target and the pass setter is still installed, so only the
    // capability can explain why the device clears and no quad is drawn.
    device.calls.clear();
    GraphicsHelper::Clear(device, kClearColor, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    EXPECT_EQ(Count("Clear"), 1u);
    EXPECT_EQ(Count("ImmediateBegin"), 0u);
}

// Matches the factory signature and ignores its argument. The object comes from NewObject with the
// kMemGfxDevice label.
GfxDevice* MakeRecordingRealDevice(int)
{
    return NewObject<RecordingGfxDevice>(kMemGfxDevice);
}

// While a display list is recorded the helper tells the command-stream client where each program
// value came from, so every later call of the list reads the property again.
TEST(GraphicsHelperRecording, ProgramValuesOfARecordedListFollowTheirProperty)
{
    // Has to be in place before the client is created, so that the device behind the client is a
    // recording one.
    SetRealGfxDeviceFactory(&MakeRecordingRealDevice);
    GfxDevice* previous = GetGfxDevice();
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, 0);
    ASSERT_NE(device, nullptr);
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);
    SetGfxDevice(device);
    const FastPropertyName tint = Tintforge::GetPropertyID("_HelperTint");
    {
        // The inner block destroys the program and its error list before the client device is
        // deleted.
        ShaderErrorList errors;
        Tintforge::SubProgram program("", errors, nullptr);
        program.GetParams(0).AddVectorParam(0, kProgramValueFloat, 4, "_HelperTint", -1, nullptr);
        program.GetParams(0).MakeReady();
        // Slot 0 is null, slot 1 holds the program, and the remaining slots are null through
        // aggregate initialisation.
        Tintforge::SubProgram* programs[kShaderTypeCount] = {nullptr, &program};
        Tintforge::GetGlobalProperties().SetVector(tint, Vector4f(1, 2, 3, 4));
        ThreadedDisplayList* list = nullptr;
        ASSERT_TRUE(client.BeginRecording());
        GraphicsHelper::SetShaders(client, programs, nullptr);
        ASSERT_TRUE(client.EndRecording(list));
        // Must stop the test on failure, since vectors[0] is read below.
        ASSERT_EQ(list->GetPatches().vectors.size(), 1u);
        // Changed after recording ended, so the new value can reach the list only by being read
        // again when the list is called.
        Tintforge::GetGlobalProperties().SetVector(tint, Vector4f(5, 6, 7, 8));
        client.CallDisplayList(list);
        float w = 0;
        // Offset 12 skips three floats of 4 bytes and lands on the fourth component: 4 if the list
        // kept the recorded value, 8 once it is patched. The copy avoids assuming that the byte
        // data is aligned for a float.
        memcpy(&w, list->GetData() + list->GetPatches().vectors[0].destination + 12, 4);
        EXPECT_EQ(w, 8.0f);
        list->Release();
    }
    // The old device becomes current again before this one is deleted, so the current device never
    // points to a destroyed object. The factory, threading mode and global properties are
    // process-wide and are put back too.
    SetGfxDevice(previous);
    DeleteObject(device, kMemGfxDevice);
    SetRealGfxDeviceFactory(nullptr);
    SetGfxThreadingMode(kGfxThreadingModeDirect);
    Tintforge::ResetGlobalProperties();
}
}
