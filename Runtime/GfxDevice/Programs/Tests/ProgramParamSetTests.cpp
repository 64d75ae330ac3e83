/*
 * Checks the parameter set from adding parameters to writing the value buffer, and the on-demand
 * parts of a create result. The first two tests need no device and look at sizes, collected IDs,
 * status and lookups. The value buffer test installs a null device, gives each parameter a
 * different source of values, and then walks the written bytes in the order of the sorted list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Programs/ParamPropertyRefs.h"
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/SortedIntSet.h"

namespace programparamsettests
{
int32_t ID(const char* name)
{
    return Tintforge::GetPropertyID(name).index;
}

TEST(ProgramParamSet, SizesBuiltinSlotsAndCollectedIDs)
{
    SortedIntSet collected;
    ProgramParamSet set;
    set.AddVectorParam(3, kProgramValueFloat, 1, "_Shininess", -1, &collected);
    set.AddMatrixParam(4, kProgramValueFloat, "_SomeMatrix", 4, 4, -1, &collected);
    set.AddTextureParam(0, -1, "_MainTex", 2, &collected);
    set.AddTextureParam(1, -1, "_DetailTex", 2, &collected);
    set.AddBufferParam(0, "_SomeBuffer", &collected);
    // 16 for the float, 68 for the matrix, 176 for two textures and 8 for the buffer make 268. The
    // collected total agrees because the five names differ and none is built-in.
    EXPECT_EQ(set.GetValueBufferSize(), 16 + 68 + 2 * 88 + 8);
    EXPECT_EQ(collected.byteCount, 268);

    // Built-in per-draw names fill their slots and nothing else.
    set.AddMatrixParam(7, kProgramValueFloat, "glstate_matrix_mvp", 4, 4, -1, &collected);
    set.AddVectorParam(8, kProgramValueFloat, 4, "zelvo_Scale", -1, &collected);
    EXPECT_EQ(set.GetValueBufferSize(), 268);
    EXPECT_EQ(set.GetValueParams().size(), 2u);
    EXPECT_EQ(set.GetBuiltinParams().entries[0].location, 7);
    EXPECT_EQ(set.GetBuiltinParams().entries[BuiltinProgramParams::kObjectVectorEntry].location, 8);

    // Built-in IDs are never collected; a repeated name is counted once.
    set.AddVectorParam(9, kProgramValueFloat, 4, "zelvo_LightColor0", -1, &collected);
    set.AddVectorParam(10, kProgramValueFloat, 1, "_Shininess", -1, &collected);
    EXPECT_FALSE(collected.Contains(ID("zelvo_LightColor0")));
    // The set's own size has reached 300 by now, as both added vectors took 16 bytes there. The
    // collected total stays at 268, since one ID is built-in and the other was already present.
    EXPECT_EQ(collected.byteCount, 268);
}

TEST(ProgramParamSet, StatusIndexingAndConstantBufferLookups)
{
    ProgramParamSet set;
    // Has to come before the vector meant for constant buffer 2, which would be dropped if that
    // index did not exist.
    set.GetConstantBuffers().resize(3);
    set.GetConstantBuffers()[2].nameID = ID("_SomeBlock");
    set.AddVectorParam(0, kProgramValueFloat, 4, "_Zeta", -1, nullptr);
    set.AddVectorParam(16, kProgramValueFloat, 4, "_InBlock", 2, nullptr);
    set.AddVectorParam(1, kProgramValueFloat, 4, "_Alpha", -1, nullptr);
    EXPECT_EQ(set.GetStatus(), ProgramParamSet::kStatusChanged);
    set.EnsureReady();
    EXPECT_EQ(set.GetStatus(), ProgramParamSet::kStatusReady);

    // 99 is no index a lookup here could give, so the checks below prove that the output was
    // really written.
    int buffer = 99;
    const ProgramValueParam* inBlock = set.FindValueParam(ID("_InBlock"), &buffer);
    ASSERT_NE(inBlock, nullptr);
    EXPECT_EQ(buffer, 2);
    // Inside a constant buffer the index is a byte offset, and sorting must carry it along with
    // its name.
    EXPECT_EQ(inBlock->index, 16);
    const ProgramValueParam* alpha = set.FindValueParam(ID("_Alpha"), &buffer);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(buffer, -1);
    EXPECT_EQ(alpha->index, 1);
    EXPECT_EQ(set.FindValueParam(ID("_NotThere"), &buffer), nullptr);
    // The own list is sorted by name ID.
    EXPECT_LT(set.GetValueParams()[0].nameID, set.GetValueParams()[1].nameID);

    set.AddBufferParam(0, "_Buffer", nullptr);
    EXPECT_EQ(set.GetStatus(), ProgramParamSet::kStatusReady) << "buffers are not indexed";
    // A value parameter does make the index stale, unlike the buffer above, and _Late can be found
    // only after the next EnsureReady.
    set.AddVectorParam(2, kProgramValueFloat, 4, "_Late", -1, nullptr);
    EXPECT_EQ(set.GetStatus(), ProgramParamSet::kStatusChanged);
    set.EnsureReady();
    EXPECT_NE(set.FindValueParam(ID("_Late"), nullptr), nullptr);

    set.AddTextureParam(0, -1, "_Cube", 4, nullptr);
    EXPECT_NE(set.FindTextureParam(ID("_Cube"), 4), nullptr);
    // The name exists but with dimension 4, so asking for 2 must fail.
    EXPECT_EQ(set.FindTextureParam(ID("_Cube"), 2), nullptr);
}

// Built-in values are read from the installed device, so it is set for the length of each test and
// removed before m_Device is destroyed.
class PrepareValuesTest : public ::testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&m_Device); }
    void TearDown() override { SetGfxDevice(nullptr); }
    NullGfxDevice m_Device;
};

TEST_F(PrepareValuesTest, ValueBufferFromTheSheetWithSources)
{
    // _Gloss, _Warp and _Albedo will come from the sheet, _Tint from the global properties and
    // zelvo_LightColor1 from the device. _NoSuchTexture and _Data are set nowhere, to exercise the
    // missing cases.
    ProgramParamSet set;
    set.AddVectorParam(0, kProgramValueFloat, 1, "_Gloss", -1, nullptr);
    set.AddVectorParam(1, kProgramValueFloat, 4, "_Tint", -1, nullptr);
    set.AddVectorParam(2, kProgramValueFloat, 4, "zelvo_LightColor1", -1, nullptr);
    set.AddMatrixParam(3, kProgramValueFloat, "_Warp", 4, 4, -1, nullptr);
    set.AddTextureParam(0, -1, "_Albedo", 2, nullptr);
    set.AddTextureParam(1, -1, "_NoSuchTexture", 2, nullptr);
    set.AddBufferParam(0, "_Data", nullptr);
    set.MakeReady();

    Tintforge::PropertySheet sheet;
    sheet.SetFloat(Tintforge::GetPropertyID("_Gloss"), 0.25f);
    Tintforge::GetGlobalProperties().SetVector(Tintforge::GetPropertyID("_Tint"), Vector4f(1, 2, 3, 4));
    m_Device.GetBuiltinParamValues().SetVectorParam(1, Vector4f(5, 6, 7, 8));
    Matrix4x4f warp;
    warp.SetTranslate(Vector3f(1, 2, 3));
    sheet.SetFloatArray(Tintforge::GetPropertyID("_Warp"), warp.GetPtr(), 16);
    Tintforge::TexEnv& albedo = sheet.GetOrCreateTexEnv(Tintforge::GetPropertyID("_Albedo"));
    albedo.SetTexture(17, 2, nullptr, nullptr);

    // The buffer size is 3 * 16 + 68 + 2 * 88 + 8 = 300 bytes, or 75 words, plus 4 spare. The
    // non-zero fill makes sure that zeros found later were written by PrepareValues and not there
    // from the start.
    std::vector<uint32_t> storage(set.GetValueBufferSize() / 4 + 4, 0xCDCDCDCDu);
    uint8_t* buffer = reinterpret_cast<uint8_t*>(storage.data());
    ParamPropertyRefs refs;
    bool missing = false;
    uint8_t* end = set.PrepareValues(&sheet, buffer, buffer, &refs, &missing);
    ASSERT_EQ(end - buffer, set.GetValueBufferSize());

    // The own list in name-ID order; find each parameter's place from the sorted list.
    std::vector<std::pair<int32_t, const float*>> places;
    const uint8_t* cursor = buffer;
    for (const ProgramValueParam& param : set.GetValueParams())
    {
        // A matrix slot opens with its 4-byte count, so its floats begin 4 bytes in; a vector has
        // no count.
        places.push_back({ param.nameID, reinterpret_cast<const float*>(cursor + (param.IsVector() ? 0 : 4)) });
        cursor += param.IsVector() ? 16 : 68;
    }
    auto at = [&](const char* name) {
        for (auto& place : places)
            if (place.first == ID(name))
                return place.second;
        return static_cast<const float*>(nullptr);
    };
    const float gloss[4] = { 0.25f, 0, 0, 0 };
    EXPECT_EQ(0, std::memcmp(at("_Gloss"), gloss, 16));
    EXPECT_EQ(at("_Tint")[3], 4.0f);
    EXPECT_EQ(at("zelvo_LightColor1")[0], 5.0f);
    // Element 12 is the x translation in column-major order, so the 16 floats were copied without
    // transposing.
    EXPECT_EQ(at("_Warp")[12], 1.0f);
    // Steps back from the floats to the count in front of them.
    EXPECT_EQ(reinterpret_cast<const int32_t*>(at("_Warp"))[-1], 16);

    const TexturePropertyRecord* slots = reinterpret_cast<const TexturePropertyRecord*>(cursor);
    EXPECT_EQ(slots[0].textureID, 17u);
    // Steps by the 88-byte slot and not by slots[1], because a record may be smaller than its
    // slot.
    EXPECT_EQ(reinterpret_cast<const TexturePropertyRecord*>(cursor + 88)->textureID, 0u);
    EXPECT_TRUE(missing);

    // Sheet values are not recorded; global, built-in and missing ones are.
    EXPECT_TRUE(refs.floats.empty());
    // The two are _Tint from the global properties and zelvo_LightColor1 from the device.
    ASSERT_EQ(refs.vectors.size(), 2u);
    ASSERT_EQ(refs.buffers.size(), 1u);
    EXPECT_EQ(refs.buffers[0].value, nullptr);
    // The only buffer parameter takes the last 8 bytes, so its offset is 300 - 8 = 292.
    EXPECT_EQ(refs.buffers[0].bufferOffset, set.GetValueBufferSize() - 8);
    EXPECT_TRUE(refs.countedValues.empty());
    EXPECT_TRUE(refs.textures.empty()) << "the sheet's texture with its own matrix";
}

TEST(ProgramCreateResult, PartsAreMadeOnRequest)
{
    ProgramCreateResult result;
    // The null checks read the fields directly and come first, because the getters would create
    // the parts.
    EXPECT_EQ(result.params, nullptr);
    EXPECT_EQ(result.errors, nullptr);
    result.GetErrors().Add("x", -1, false, false);
    result.GetErrors().Add("y", -1, false, false);
    // Two entries show that the second GetErrors call returned the same list.
    EXPECT_EQ(result.errors->Size(), 2u);
    EXPECT_EQ(result.GetChannels().GetInputMask(), 0u);
    EXPECT_EQ(result.GetParams().GetStatus(), ProgramParamSet::kStatusNew);
}
}
