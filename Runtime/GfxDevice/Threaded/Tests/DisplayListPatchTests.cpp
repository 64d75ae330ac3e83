/*
 * Checks that a recorded display list takes its property values afresh at each call instead of
 * replaying those of the recording. The tests record through a client device, change the property
 * sheets, call the list again, and then look at the calls logged by the real device, the patched
 * bytes of the list or the client's fog mirror. Two maps play the part of the registry that leads
 * from a sheet's owner to an ID and from the ID back to a sheet. The log and the bytes are read
 * after FinishRendering, since a threaded client's worker may still be replaying before that.
 */
#include <cstring>
#include <map>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Programs/ParamPropertyRefs.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/GfxDevice/Threaded/DisplayListPatches.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/Tests/StreamTestDevice.h"
#include "Runtime/Shaders/ParserTextureStage.h"
#include "Runtime/Shaders/ParserValue.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
// Set by the factory below when a client creates its real device, so Colors and Values work only
// after CreateClientGfxDevice and while that device exists.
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
    // 0 stands for no known owner, which is why the tests register theirs under IDs such as 7 and
    // 9.
    return found != g_OwnerIDs.end() ? found->second : 0;
}

const Tintforge::PropertySheet* SheetOfOwner(int32_t ownerID)
{
    auto found = g_SheetsByOwner.find(ownerID);
    // Null tells the lookup that the owner is gone, and the value then comes from the global
    // properties.
    return found != g_SheetsByOwner.end() ? found->second : nullptr;
}

// Fixed indices serve the tests that use no property names; the others get theirs from
// GetPropertyID.
const FastPropertyName kTint(101);
const FastPropertyName kCutoff(102);
const FastPropertyName kShine(103);

Tintforge::ParserValue Property(FastPropertyName id)
{
    // The value refers to a property and is looked up. A ParserValue with just its value set, like
    // the fog start further down, is a constant and needs no patch.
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
    // Collects the colors in call order, including those played while a list was being recorded.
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
        // Has to be in place before a test creates its client, as the factory supplies the
        // recording device.
        SetRealGfxDeviceFactory(&MakePatchTestDevice);
        SheetOwnerLookup lookup;
        lookup.idOf = &OwnerIDOf;
        lookup.sheetOf = &SheetOfOwner;
        SetSheetOwnerLookup(lookup);
    }
    void TearDown() override
    {
        // The lookup is taken out before the maps behind it are emptied. All of this is shared
        // between tests, so a property or factory left over would show up in the next one.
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
    // The first parameter holds the client's flags, the second its ring size.
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, GetParam().first, GetParam().second);
    ASSERT_NE(device, nullptr);
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);

    TestOwner owner;
    Tintforge::PropertySheet* sheet = new Tintforge::PropertySheet();
    sheet->SetOwner(&owner);
    g_OwnerIDs[&owner] = 7;
    g_SheetsByOwner[7] = sheet;
    sheet->SetVector(kTint, Vector4f(1, 0, 0, 1));
    // kCutoff is set globally and not in the sheet, so recording it with the sheet also tests the
    // fall back to the global value.
    Tintforge::GetGlobalProperties().SetFloat(kCutoff, 0.25f);
    Tintforge::PropertySheet* ownerless = new Tintforge::PropertySheet();
    ownerless->SetFloat(kShine, 3.0f);
    DeviceBlendState* blend = client.CreateBlendState(GfxBlendState());

    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    client.RecordSetColor(VectorProperty(kTint), sheet);
    client.RecordSetBlendState(blend, Property(kCutoff), sheet);
    ASSERT_TRUE(client.EndRecording(list));
    // One patch for the tint and one for the cutoff: both can be found again, the tint through
    // owner 7 and the cutoff among the globals.
    EXPECT_EQ(list->GetPatches().vectors.size(), 1u);
    EXPECT_EQ(list->GetPatches().floats.size(), 1u);
    ThreadedDisplayList* kept = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    client.RecordSetBlendState(blend, Property(kShine), ownerless);
    ASSERT_TRUE(client.EndRecording(kept));
    // The sheet has no owner by which a later call could find it, so 3.0 is recorded as a constant
    // and no patch is made.
    EXPECT_TRUE(kept->GetPatches().IsEmpty());

    // Changed after recording, so the next call must give green and 0.5 where the recording gave
    // red and 0.25.
    sheet->SetVector(kTint, Vector4f(0, 1, 0, 1));
    Tintforge::GetGlobalProperties().SetFloat(kCutoff, 0.5f);
    client.CallDisplayList(list);
    // The material dies: its sheet goes with it.
    g_SheetsByOwner.erase(7);
    // The registry entry goes before the sheet, so that no lookup can hand out a freed address.
    sheet->Release();
    // With the sheet gone the tint is found here, and the second call of the list must set blue.
    Tintforge::GetGlobalProperties().SetVector(kTint, Vector4f(0, 0, 1, 1));
    client.CallDisplayList(list);
    // This must have no effect: the kept list has no patch and plays 3.0 again.
    ownerless->SetFloat(kShine, 9.0f);
    client.CallDisplayList(kept);
    client.FinishRendering();

    const std::vector<ColorRGBA> colors = Colors();
    // One color from the recording and one from each of the two calls of the list. The kept list
    // sets no color.
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0], ColorRGBA(1, 0, 0, 1));
    EXPECT_EQ(colors[1], ColorRGBA(0, 1, 0, 1));
    EXPECT_EQ(colors[2], ColorRGBA(0, 0, 1, 1));
    // Each recording played as it ended: the list, then the kept one.
    EXPECT_EQ(Values("SetBlendState"), (std::vector<float>{0.25f, 3.0f, 0.5f, 0.5f, 3.0f}));

    // The lists are let go after FinishRendering, when the replay no longer needs them, and before
    // the device is deleted.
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
    // Start and density are constants, while the end and the color come from global properties.
    // The fog thus mixes values that must stay with values that must follow.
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
    // Gives the third list a command that leaves fog alone.
    client.SetViewport(0, 0, 8, 8);
    ASSERT_TRUE(client.EndRecording(untouched));

    global.SetVector(kTint, Vector4f(0, 1, 0, 1));
    global.SetFloat(kCutoff, 30.0f);
    client.CallDisplayList(foggy);
    // The mirror is checked without FinishRendering, as the client must know the fog as soon as
    // the call returns. Recording the second list had turned fog off, so a mode of 1 can only come
    // from this call.
    EXPECT_EQ(client.GetFogParams().mode, 1);
    EXPECT_EQ(client.GetFogParams().color, ColorRGBA(0, 1, 0, 1));
    // 30 is the value at the call; 20 would mean that the recorded one was used.
    EXPECT_EQ(client.GetFogParams().end, 30.0f);
    EXPECT_EQ(client.GetFogParams().start, 2.0f);
    // Called once with fog on and once with it off, since a list that merely reset the mirror
    // would pass one of the two.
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
    // The real device must have received the refreshed color too, not just the client's mirror.
    EXPECT_EQ(fogs.back().color, ColorRGBA(0, 1, 0, 1));

    for (ThreadedDisplayList* list : {foggy, clear, untouched})
        list->Release();
    DeleteObject(device, kMemGfxDevice);
}

namespace
{
const FastPropertyName kWarp(104);
const FastPropertyName kAlbedo(105);
const FastPropertyName kSmallMatrix(106);
// Never given a buffer, so its 8-byte value has to come out as zero.
const FastPropertyName kData(107);

Matrix4x4f Translated(float x)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Element 12 lies at byte 12 * 4 = 48 of the matrix, the offset that the checks below add.
    matrix[12] = x;
    return matrix;
}

float FloatAt(const uint8_t* bytes, uint32_t offset)
{
    // Copied bytewise, because an offset into a byte buffer need not be aligned for a float.
    float value = 0;
    memcpy(&value, bytes + offset, 4);
    return value;
}
}

// Texture patches send the head (8-byte aligned), the matrix, or both head first, as their
// flags say; a matrix property of fewer than 16 floats gives the identity; 8-byte values last.
TEST(DisplayListPatchValuesTest, EachKindTravelsInItsOrderAndLandsAtItsDestination)
{
    Tintforge::PropertySheet& global = Tintforge::GetGlobalProperties();
    const float nine[9] = {2, 2, 2, 2, 2, 2, 2, 2, 2};
    global.SetFloatArray(kSmallMatrix, nine, 9);
    global.SetFloatArray(kWarp, Translated(5).GetPtr(), 16);
    Tintforge::TexEnv& albedo = global.GetOrCreateTexEnv(kAlbedo);
    albedo.SetTexture(17, 2, nullptr, nullptr);
    albedo.SetMatrix(Translated(3).GetPtr());

    // The float at 0 leaves the stream at byte 4. A head then needs 4 bytes of padding and its 24
    // bytes, 32 in all; a matrix alone follows without padding, 4 + 64 = 68; both together make 32
    // + 64 = 96.
    const struct
    {
        uint32_t flags;
        uint32_t bytes; // after the 4-byte float at 0: head at 8, matrix at 4-byte alignment
    } cases[] = {{1, 4 + 4 + 24}, {2, 4 + 64}, {3, 4 + 4 + 24 + 64}};
    for (const auto& textureCase : cases)
    {
        SCOPED_TRACE(textureCase.flags);
        DisplayListPatches patches;
        patches.floats.push_back({kCutoff.index, 0, 0});
        // The record's destination is byte 100 of the target, and the flags choose which of its
        // parts are sent.
        patches.textures.push_back({kAlbedo.index, -1, 2, 0, 100, textureCase.flags});
        CommandRingBuffer stream;
        ASSERT_TRUE(stream.Create(CommandRingBuffer::kModeGrowable, 0));
        WritePatchValues(stream, patches);
        EXPECT_EQ(stream.GetCurrentSize(), textureCase.bytes);

        // The filler shows which parts were written: bytes that no patch reaches keep 0xAB and
        // cannot pass for texture 17 or a translation of 3.
        std::vector<uint8_t> bytes(200, 0xAB);
        CommandRingBuffer reader;
        // The reader works on the writer's own buffer, so the stream may be destroyed only once
        // the checks are done.
        reader.CreateReadOnly(stream.GetBuffer(), stream.GetCurrentSize());
        ReadPatchValues(reader, bytes.data(), uint32_t(bytes.size()), patches);
        const TexturePropertyRecord* record = reinterpret_cast<const TexturePropertyRecord*>(bytes.data() + 100);
        // Compares two truths, so the test also fails when a part arrives that its flag did not
        // ask for.
        EXPECT_EQ(record->textureID == 17u, (textureCase.flags & 1) != 0);
        EXPECT_EQ(record->matrix[12] == 3.0f, (textureCase.flags & 2) != 0);
        stream.Destroy();
    }

    DisplayListPatches patches;
    patches.matrices.push_back({kSmallMatrix.index, 0, 0});
    patches.matrices.push_back({kWarp.index, 0, 64});
    patches.values8.push_back({kData.index, 0, 132});
    std::vector<uint8_t> bytes(140, 0xAB);
    // Applies the values straight to the bytes, without a stream. The matrices fill 0 to 63 and 64
    // to 127, and the 8-byte value fills 132 to 139, the end of the 140 bytes.
    ApplyPatchValues(bytes.data(), uint32_t(bytes.size()), patches);
    Matrix4x4f first;
    memcpy(first.GetPtr(), bytes.data(), 64);
    EXPECT_TRUE(first.IsIdentity()) << "nine floats are no matrix";
    EXPECT_EQ(FloatAt(bytes.data(), 64 + 48), 5.0f);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 132, bytes.end()), std::vector<uint8_t>(8, 0)) << "no buffer: 0";
    // This test does not use the fixture, so no TearDown clears the global properties for it.
    Tintforge::ResetGlobalProperties();
}

// A program's values recorded into a list come again from their properties at every call: the
// material's float, matrix and texture, the global vector; the recorded bytes change in place.
TEST_P(DisplayListPatchTest, ProgramValuesAreRefreshedFromTheirPropertiesAtEachCall)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, GetParam().first, GetParam().second);
    ASSERT_NE(device, nullptr);
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);
    ProgramParamSet set;
    set.AddVectorParam(0, kProgramValueFloat, 1, "_PatchGloss", -1, nullptr);
    set.AddVectorParam(1, kProgramValueFloat, 4, "_PatchTint", -1, nullptr);
    set.AddMatrixParam(2, kProgramValueFloat, "_PatchWarp", 4, 4, -1, nullptr);
    set.AddTextureParam(0, -1, "_PatchAlbedo", 2, nullptr);
    set.AddBufferParam(0, "_PatchData", nullptr);
    // Comes after the last parameter is added and before the buffer size is asked for.
    set.MakeReady();
    const FastPropertyName gloss = Tintforge::GetPropertyID("_PatchGloss");
    const FastPropertyName tint = Tintforge::GetPropertyID("_PatchTint");
    const FastPropertyName warp = Tintforge::GetPropertyID("_PatchWarp");
    const FastPropertyName texture = Tintforge::GetPropertyID("_PatchAlbedo");

    TestOwner owner;
    Tintforge::PropertySheet* sheet = new Tintforge::PropertySheet();
    sheet->SetOwner(&owner);
    g_OwnerIDs[&owner] = 9;
    g_SheetsByOwner[9] = sheet;
    sheet->SetFloat(gloss, 0.5f);
    sheet->SetFloatArray(warp, Translated(1).GetPtr(), 16);
    sheet->GetOrCreateTexEnv(texture).SetTexture(21, 2, nullptr, nullptr);
    // The tint is global while the gloss, warp and texture belong to the sheet, so a single set
    // draws on both sources. _PatchData gets no value at all, yet still earns a patch below.
    Tintforge::GetGlobalProperties().SetVector(tint, Vector4f(1, 2, 3, 4));

    std::vector<uint8_t> values(size_t(set.GetValueBufferSize()));
    ParamPropertyRefs refs;
    refs.withSheetValues = true;
    bool missingTexture = false;
    // Fills the value bytes and, in refs, notes which property each came from. Without those notes
    // the recording could not tell what to refresh.
    set.PrepareValues(sheet, values.data(), values.data(), &refs, &missingTexture);
    ASSERT_FALSE(missingTexture);
    GpuProgram* programs[kShaderTypeCount] = {};
    // Only stage 1 has parameters; stage 0 stays null in each of the arrays.
    const ProgramParamSet* params[kShaderTypeCount] = {nullptr, &set};
    const uint8_t* buffers[kShaderTypeCount] = {nullptr, values.data()};
    const ParamPropertyRefs* sources[kShaderTypeCount] = {nullptr, &refs};

    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    // Must come before SetShadersThreadable, which records the buffers that these sources
    // describe.
    client.SetShaderValueSources(sources, sheet, false);
    client.SetShadersThreadable(programs, params, buffers);
    ASSERT_TRUE(client.EndRecording(list));
    const DisplayListPatches& patches = list->GetPatches();
    ASSERT_EQ(patches.floats.size(), 1u);
    ASSERT_EQ(patches.vectors.size(), 1u);
    ASSERT_EQ(patches.matrices.size(), 1u);
    ASSERT_EQ(patches.textures.size(), 1u);
    ASSERT_EQ(patches.values8.size(), 1u);
    // Just the texture is refreshed, not its matrix, as the flag for the matrix is absent.
    EXPECT_EQ(patches.textures[0].flags, uint32_t(DisplayListTexturePatch::kTexture));
    EXPECT_EQ(patches.floats[0].ownerID, 9);

    sheet->SetFloat(gloss, 0.75f);
    sheet->SetFloatArray(warp, Translated(6).GetPtr(), 16);
    sheet->GetOrCreateTexEnv(texture).SetTexture(22, 2, nullptr, nullptr);
    Tintforge::GetGlobalProperties().SetVector(tint, Vector4f(5, 6, 7, 8));
    client.CallDisplayList(list);
    client.FinishRendering();
    const uint8_t* bytes = list->GetData();
    EXPECT_EQ(FloatAt(bytes, patches.floats[0].destination), 0.75f);
    // The fourth component lies 12 bytes into the vector and is 8 after the change; the recording
    // had 4.
    EXPECT_EQ(FloatAt(bytes, patches.vectors[0].destination + 12), 8.0f);
    // Byte 48 is element 12 of the matrix, where the sheet's new translation of 6 replaces 1.
    EXPECT_EQ(FloatAt(bytes, patches.matrices[0].destination + 48), 6.0f);
    TexturePropertyRecord binding;
    // Copied into a local, as the destination in the list's bytes need not suit the record's
    // alignment.
    memcpy(&binding, bytes + patches.textures[0].destination, sizeof(binding));
    EXPECT_EQ(binding.textureID, 22u);

    // A texture without a value of its own cannot be found again: no list.
    ThreadedDisplayList* invalid = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    // Same sources and buffers as before, with just the last argument changed to true, so the
    // refusal can have no other cause.
    client.SetShaderValueSources(sources, sheet, true);
    client.SetShadersThreadable(programs, params, buffers);
    EXPECT_FALSE(client.EndRecording(invalid));
    EXPECT_EQ(invalid, nullptr);

    list->Release();
    sheet->Release();
    DeleteObject(device, kMemGfxDevice);
}

// A fixed-function pass recorded into a list binds the texture its property holds at each call;
// a stage whose texture has no value of its own cannot be recorded.
TEST_P(DisplayListPatchTest, CombinerTexturesAreRefreshedAtEachCall)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, GetParam().first, GetParam().second);
    ASSERT_NE(device, nullptr);
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);
    const FastPropertyName texture = Tintforge::GetPropertyID("_CombinerTexture");
    Tintforge::GetGlobalProperties().GetOrCreateTexEnv(texture).SetTexture(31, 2, nullptr, nullptr);
    Tintforge::ParserTextureStage stage;
    stage.textureProperty = texture;
    TextureCombiners* combiners = client.CreateTextureCombiners(1, &stage, nullptr, false, false);
    ASSERT_NE(combiners, nullptr);

    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    // Null for the sheet, so the texture is looked up among the global properties, where 31 was
    // set above.
    client.SetTextureCombiners(combiners, nullptr);
    ASSERT_TRUE(client.EndRecording(list));
    ASSERT_EQ(list->GetPatches().textures.size(), 1u);
    EXPECT_EQ(list->GetPatches().textures[0].flags, uint32_t(DisplayListTexturePatch::kTexture));
    // The call below must put 32 into the list's bytes, although the recording bound 31.
    Tintforge::GetGlobalProperties().GetOrCreateTexEnv(texture).SetTexture(32, 2, nullptr, nullptr);
    client.CallDisplayList(list);
    client.FinishRendering();
    TexturePropertyRecord binding;
    memcpy(&binding, list->GetData() + list->GetPatches().textures[0].destination, sizeof(binding));
    EXPECT_EQ(binding.textureID, 32u);

    Tintforge::ParserTextureStage missing;
    // No texture is ever set for this name. Creating the combiners still works, and the refusal
    // comes when the recording ends.
    missing.textureProperty = Tintforge::GetPropertyID("_NoCombinerTexture");
    TextureCombiners* withDefault = client.CreateTextureCombiners(1, &missing, nullptr, false, false);
    ASSERT_NE(withDefault, nullptr);
    ThreadedDisplayList* invalid = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    client.SetTextureCombiners(withDefault, nullptr);
    EXPECT_FALSE(client.EndRecording(invalid));

    list->Release();
    client.DeleteTextureCombiners(combiners);
    client.DeleteTextureCombiners(withDefault);
    // Lets the deletes above be replayed while the device still exists.
    client.FinishRendering();
    DeleteObject(device, kMemGfxDevice);
}
