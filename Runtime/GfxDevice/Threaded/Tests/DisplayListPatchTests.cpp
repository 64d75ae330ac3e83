#include <map>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Threaded/DisplayListPatches.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/Tests/StreamTestDevice.h"
#include "Runtime/Shaders/ParserValue.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace
{
StreamTestDevice* g_Device = nullptr;

GfxDevice* MakePatchTestDevice(int)
{
    g_Device = NewObject<StreamTestDevice>(kMemGfxDevice);
    return g_Device;
}

struct TestOwner : Tintforge::PropertySheetOwner
{
    void MarkPropertiesChanged() override {}
};

// Stands in for the material registry: owners by instance ID, and the sheets they hold.
std::map<const Tintforge::PropertySheetOwner*, int32_t> g_OwnerIDs;
std::map<int32_t, const Tintforge::PropertySheet*> g_SheetsByOwner;

int32_t OwnerIDOf(const Tintforge::PropertySheetOwner* owner)
{
    auto found = g_OwnerIDs.find(owner);
    return found != g_OwnerIDs.end() ? found->second : 0;
}

const Tintforge::PropertySheet* SheetOfOwner(int32_t ownerID)
{
    auto found = g_SheetsByOwner.find(ownerID);
    return found != g_SheetsByOwner.end() ? found->second : nullptr;
}

const FastPropertyName kTint(101);
const FastPropertyName kCutoff(102);
const FastPropertyName kShine(103);

Tintforge::ParserValue Property(FastPropertyName id)
{
    Tintforge::ParserValue value;
    value.property = id;
    return value;
}

Tintforge::ParserColor VectorProperty(FastPropertyName id)
{
    Tintforge::ParserColor color;
    color.vectorProperty = id;
    return color;
}

std::vector<ColorRGBA> Colors()
{
    std::vector<ColorRGBA> colors;
    for (const RecordingGfxDevice::Call& call : g_Device->CallsNamed("SetColor"))
        colors.push_back(call.color);
    return colors;
}

std::vector<float> Values(const char* name)
{
    std::vector<float> values;
    for (const RecordingGfxDevice::Call& call : g_Device->CallsNamed(name))
        values.push_back(call.value);
    return values;
}
}

class DisplayListPatchTest : public ::testing::TestWithParam<std::pair<uint32_t, uint32_t>>
{
protected:
    void SetUp() override
    {
        SetRealGfxDeviceFactory(&MakePatchTestDevice);
        SheetOwnerLookup lookup;
        lookup.idOf = &OwnerIDOf;
        lookup.sheetOf = &SheetOfOwner;
        SetSheetOwnerLookup(lookup);
    }
    void TearDown() override
    {
        SetSheetOwnerLookup(SheetOwnerLookup());
        g_OwnerIDs.clear();
        g_SheetsByOwner.clear();
        Tintforge::ResetGlobalProperties();
        SetRealGfxDeviceFactory(nullptr);
        SetGfxThreadingMode(kGfxThreadingModeDirect);
    }
};

// Every call looks the values up again: the material's sheet while its owner lives, the
// values without a sheet once it is gone (its sheet freed: a kept address would be read
// after free), and a value of a sheet without an owner stays as recorded.
TEST_P(DisplayListPatchTest, CallsLookUpPropertiesAgainByOwner)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, GetParam().first, GetParam().second);
    ASSERT_NE(device, nullptr);
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);

    TestOwner owner;
    Tintforge::PropertySheet* sheet = new Tintforge::PropertySheet();
    sheet->SetOwner(&owner);
    g_OwnerIDs[&owner] = 7;
    g_SheetsByOwner[7] = sheet;
    sheet->SetVector(kTint, Vector4f(1, 0, 0, 1));
    Tintforge::GetGlobalProperties().SetFloat(kCutoff, 0.25f);
    Tintforge::PropertySheet* ownerless = new Tintforge::PropertySheet();
    ownerless->SetFloat(kShine, 3.0f);
    DeviceBlendState* blend = client.CreateBlendState(GfxBlendState());

    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    client.RecordSetColor(VectorProperty(kTint), sheet);
    client.RecordSetBlendState(blend, Property(kCutoff), sheet);
    ASSERT_TRUE(client.EndRecording(list));
    EXPECT_EQ(list->GetPatches().vectors.size(), 1u);
    EXPECT_EQ(list->GetPatches().floats.size(), 1u);
    ThreadedDisplayList* kept = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    client.RecordSetBlendState(blend, Property(kShine), ownerless);
    ASSERT_TRUE(client.EndRecording(kept));
    EXPECT_TRUE(kept->GetPatches().IsEmpty());

    client.CallDisplayList(list);
    sheet->SetVector(kTint, Vector4f(0, 1, 0, 1));
    Tintforge::GetGlobalProperties().SetFloat(kCutoff, 0.5f);
    client.CallDisplayList(list);
    // The material dies: its sheet goes with it.
    g_SheetsByOwner.erase(7);
    sheet->Release();
    Tintforge::GetGlobalProperties().SetVector(kTint, Vector4f(0, 0, 1, 1));
    client.CallDisplayList(list);
    ownerless->SetFloat(kShine, 9.0f);
    client.CallDisplayList(kept);
    client.FinishRendering();

    const std::vector<ColorRGBA> colors = Colors();
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0], ColorRGBA(1, 0, 0, 1));
    EXPECT_EQ(colors[1], ColorRGBA(0, 1, 0, 1));
    EXPECT_EQ(colors[2], ColorRGBA(0, 0, 1, 1));
    EXPECT_EQ(Values("SetBlendState"), (std::vector<float>{0.25f, 0.5f, 0.5f, 3.0f}));

    list->Release();
    kept->Release();
    ownerless->Release();
    DeleteObject(device, kMemGfxDevice);
}

// Non-threaded (patched in place), threaded through the smallest ring and the default one.
INSTANTIATE_TEST_SUITE_P(Clients, DisplayListPatchTest,
                         ::testing::Values(std::make_pair(0u, 0u), std::make_pair(uint32_t(kClientDeviceThreaded), 256u),
                                           std::make_pair(uint32_t(kClientDeviceThreaded), 0u)));

// The fog mirror follows what a call leaves the fog at: the recorded record with the current
// property values, disabled, or, for a list that never touched fog, what it was.
TEST_P(DisplayListPatchTest, CallsLeaveTheFogMirrorAsTheListLeftTheFog)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, GetParam().first, GetParam().second);
    ASSERT_NE(device, nullptr);
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);
    Tintforge::PropertySheet& global = Tintforge::GetGlobalProperties();
    global.SetVector(kTint, Vector4f(1, 0, 0, 1));
    global.SetFloat(kCutoff, 20.0f);
    Tintforge::ParserValue start;
    start.value = 2.0f;
    Tintforge::ParserValue density;
    density.value = 0.5f;

    ThreadedDisplayList* foggy = nullptr;
    ThreadedDisplayList* clear = nullptr;
    ThreadedDisplayList* untouched = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    client.RecordSetFog(1, start, Property(kCutoff), density, VectorProperty(kTint), nullptr);
    ASSERT_TRUE(client.EndRecording(foggy));
    ASSERT_TRUE(client.BeginRecording());
    client.DisableFog();
    ASSERT_TRUE(client.EndRecording(clear));
    ASSERT_TRUE(client.BeginRecording());
    client.SetViewport(0, 0, 8, 8);
    ASSERT_TRUE(client.EndRecording(untouched));

    global.SetVector(kTint, Vector4f(0, 1, 0, 1));
    global.SetFloat(kCutoff, 30.0f);
    client.CallDisplayList(foggy);
    EXPECT_EQ(client.GetFogParams().mode, 1);
    EXPECT_EQ(client.GetFogParams().color, ColorRGBA(0, 1, 0, 1));
    EXPECT_EQ(client.GetFogParams().end, 30.0f);
    EXPECT_EQ(client.GetFogParams().start, 2.0f);
    client.CallDisplayList(untouched);
    EXPECT_EQ(client.GetFogParams().mode, 1);
    EXPECT_EQ(client.GetFogParams().end, 30.0f);
    client.CallDisplayList(clear);
    EXPECT_EQ(client.GetFogParams().mode, 0);
    client.CallDisplayList(untouched);
    EXPECT_EQ(client.GetFogParams().mode, 0);
    client.FinishRendering();
    const std::vector<RecordingGfxDevice::Call> fogs = g_Device->CallsNamed("SetFog");
    ASSERT_FALSE(fogs.empty());
    EXPECT_EQ(fogs.back().color, ColorRGBA(0, 1, 0, 1));

    for (ThreadedDisplayList* list : {foggy, clear, untouched})
        list->Release();
    DeleteObject(device, kMemGfxDevice);
}
