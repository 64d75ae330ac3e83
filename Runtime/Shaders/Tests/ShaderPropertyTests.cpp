/*
 * Checks how property names become IDs, how sheets answer lookups, and how texture properties
 * become the records the device binds. A lookup can be answered by the sheet, the global sheet,
 * the device's built-in values, a per-draw override or a default, and it reports which source it
 * used. The PropertySheetTest cases therefore install a null device before they touch any sheet.
 * Names, global properties and built-in texture environments are shared by the whole process, so a
 * test that gives a shared environment a texture takes it away again. The error list, the sorted
 * set and the current shader name are checked on their own at the end.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/CombinerStageValues.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/DefaultTextures.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserTextureStage.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/SortedIntSet.h"

namespace shaderpropertytests
{
using Tintforge::GetPropertyID;

TEST(FastPropertyName, BuiltinTagsPlainSequenceAndNames)
{
    // With the plain names dropped first, both names below are new and must get neighbouring
    // indices.
    Tintforge::CleanupPropertyNames();
    const FastPropertyName first = GetPropertyID("_MyFirstPlain");
    const FastPropertyName second = GetPropertyID("_MySecondPlain");
    EXPECT_EQ(second.index, first.index + 1);
    EXPECT_EQ(GetPropertyID("_MyFirstPlain").index, first.index);
    EXPECT_STREQ(first.GetName(), "_MyFirstPlain");

    // The top two bits tell the kinds of built-in apart and the low bits hold the index within the
    // kind: 0xC0000000 is texture 0, 0x40000000 is vector 0. The cast is needed because the index
    // is signed and a set top bit would make it negative.
    EXPECT_EQ(uint32_t(GetPropertyID("white").index), 0xC0000000u);
    // Names are case-sensitive, so this one is an ordinary plain name.
    EXPECT_FALSE(GetPropertyID("White").IsBuiltin());
    const FastPropertyName alias = GetPropertyID("glstate_light0_diffuse");
    EXPECT_EQ(uint32_t(alias.index), 0x40000000u);
    // An alias shares the ID of the main name, so asking the ID for its name gives the main one
    // back, not the spelling that was looked up.
    EXPECT_STREQ(alias.GetName(), "zelvo_LightColor0");
    for (const char* name : { "_World2Shadow", "zelvo_World2Shadow", "zelvo_World2Shadow0" })
        EXPECT_EQ(uint32_t(GetPropertyID(name).index), 0x80000005u) << name;
    // Per-draw state matrices and the per-object vector are bound by the device, not tagged.
    EXPECT_FALSE(GetPropertyID("glstate_matrix_mvp").IsBuiltin());
    // A name that looks like a built-in is still plain unless it is in the built-in tables.
    EXPECT_FALSE(GetPropertyID("zelvo_Scale").IsBuiltin());
    EXPECT_TRUE(GetPropertyID("").IsValid());

    // Neither value leads to a name: -1 is the index of an unset name, and 0x3FFFFFF0 has no tag
    // bits but lies far beyond the plain names registered here. Both give the placeholder instead
    // of reading outside the table.
    EXPECT_STREQ(FastPropertyName(-1).GetName(), "<noninit>");
    EXPECT_STREQ(FastPropertyName(0x3FFFFFF0).GetName(), "<noninit>");
    EXPECT_EQ(Tintforge::FindPropertyIDByHash(Tintforge::GetPropertyNameHash("_MySecondPlain")).index,
              second.index);
    // A hash that the search does not find gives the unset index -1.
    EXPECT_EQ(Tintforge::FindPropertyIDByHash(Tintforge::GetPropertyNameHash("black")).index, -1);

    // After clean-up plain names continue the sequence; built-in IDs stay.
    Tintforge::CleanupPropertyNames();
    // Old numbers are not handed out again, so an ID kept from before the clean-up cannot come to
    // mean another name.
    EXPECT_GT(GetPropertyID("_MyFirstPlain").index, second.index);
    EXPECT_EQ(uint32_t(GetPropertyID("white").index), 0xC0000000u);
}

// Each test gets a new fixture object and with it a new device, so built-in values and overrides
// set in one test do not reach the next.
class PropertySheetTest : public ::testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&m_Device); }
    // The global pointer is cleared while m_Device still exists; the member dies with the fixture
    // right after.
    void TearDown() override { SetGfxDevice(nullptr); }
    NullGfxDevice m_Device;
};

TEST_F(PropertySheetTest, LookupOrderAndSources)
{
    Tintforge::PropertySheet sheet;
    const FastPropertyName own = GetPropertyID("_OwnValue");
    const FastPropertyName global = GetPropertyID("_GlobalValue");
    const FastPropertyName missing = GetPropertyID("_MissingValue");
    const FastPropertyName builtin = GetPropertyID("zelvo_LightColor2");
    // A float and a vector can live under one name without overwriting each other: below,
    // FindFloat returns 2.5 and FindVector returns (1, 2, 3, 4).
    sheet.SetFloat(own, 2.5f);
    sheet.SetVector(own, Vector4f(1, 2, 3, 4));
    Tintforge::GetGlobalProperties().SetFloat(global, 7.0f);
    m_Device.GetBuiltinParamValues().SetVectorParam(2, Vector4f(9, 8, 7, 6));

    struct Case { FastPropertyName id; float value; int source; };
    // One row for each place an answer can come from. The built-in is a vector, so reading it as a
    // float gives its x component, 9.
    const Case cases[] = { { own, 2.5f, Tintforge::kSourceSheet },
                           { global, 7.0f, Tintforge::kSourceGlobal },
                           { missing, 0.0f, Tintforge::kSourceDefault },
                           { FastPropertyName(), 0.0f, Tintforge::kSourceNoName },
                           { builtin, 9.0f, Tintforge::kSourceBuiltin } };
    for (const Case& c : cases)
    {
        // No source has the value -1 here, so a lookup that forgot to report one would fail the
        // check.
        int source = -1;
        EXPECT_EQ(Tintforge::PropertySheet::FindFloat(&sheet, c.id, source), c.value) << c.id.index;
        EXPECT_EQ(source, c.source) << c.id.index;
    }
    int source = -1;
    EXPECT_EQ(Tintforge::PropertySheet::FindVector(&sheet, own, source), Vector4f(1, 2, 3, 4));
    EXPECT_EQ(Tintforge::PropertySheet::FindVector(&sheet, builtin, source).w, 6.0f);
    EXPECT_EQ(source, Tintforge::kSourceBuiltin);
    EXPECT_FALSE(sheet.HasProperty(missing));
    EXPECT_EQ(sheet.GetFloat(missing), 0.0f);
    EXPECT_FALSE(sheet.HasProperty(missing)) << "reading creates nothing";
}

TEST_F(PropertySheetTest, FloatArraysPoolAndMatrixDefaults)
{
    Tintforge::PropertySheet sheet;
    const FastPropertyName id = GetPropertyID("_SomeArray");
    float values[20];
    for (int i = 0; i < 20; ++i)
        values[i] = float(i);
    sheet.SetFloatArray(id, values, 16);
    uint32_t count = 0;
    // This address is kept to find out below whether the array was moved.
    const float* first = sheet.GetFloatArray(id, count);
    sheet.SetFloatArray(id, values + 1, 4); // smaller: in place
    EXPECT_EQ(sheet.GetFloatArray(id, count), first);
    EXPECT_EQ(count, 4u);
    // Read through the old address: the new values start at values[1].
    EXPECT_EQ(first[0], 1.0f);

    int source = -1;
    // 16 wanted but only 4 held: the identity matrix.
    const float* found = Tintforge::PropertySheet::FindFloatArray(&sheet, id, 16, count, source);
    EXPECT_EQ(source, Tintforge::kSourceDefault);
    EXPECT_EQ(count, 16u);
    EXPECT_EQ(found[0], 1.0f);
    // The four held values are 1, 2, 3, 4, so element 0 would be 1 either way; the 0 here is what
    // proves that the identity was returned.
    EXPECT_EQ(found[1], 0.0f);
    // Asking for fewer values than are held succeeds, and the count is the number asked for, 3,
    // not the 4 stored.
    found = Tintforge::PropertySheet::FindFloatArray(&sheet, id, 3, count, source);
    EXPECT_EQ(source, Tintforge::kSourceSheet);
    EXPECT_EQ(count, 3u);

    sheet.SetFloatArray(id, values, 20); // larger: moves to the end of the pool
    // The pointer has to be fetched again, because an array that grows changes its address.
    const float* moved = sheet.GetFloatArray(id, count);
    EXPECT_NE(moved, first);
    EXPECT_EQ(count, 20u);
    EXPECT_EQ(moved[19], 19.0f);

    Matrix4x4f view;
    view.SetTranslate(Vector3f(1, 2, 3));
    m_Device.GetBuiltinParamValues().SetMatrixParam(0, view);
    // A built-in matrix has 16 values, so a request for 32 is cut to 16. Callers must go by the
    // returned count and not by what they asked for.
    found = Tintforge::PropertySheet::FindFloatArray(&sheet, GetPropertyID("zelvo_MatrixV"), 32, count, source);
    EXPECT_EQ(source, Tintforge::kSourceBuiltin);
    EXPECT_EQ(count, 16u);
    // Matrices are stored by column, so the translation's x is element 12.
    EXPECT_EQ(found[12], 1.0f);
}

TEST_F(PropertySheetTest, TexturesByDimensionAndBindingSlots)
{
    Tintforge::PropertySheet sheet;
    const FastPropertyName id = GetPropertyID("_MainTex");
    const FastPropertyName matrixID = GetPropertyID("_MainTexMatrix");
    Tintforge::TexEnv& texEnv = sheet.GetOrCreateTexEnv(id);
    texEnv.SetTexture(42, Tintforge::kTexEnvDimension2D, nullptr, nullptr);
    texEnv.SetTexGen(3);
    // The bias has to be set after SetTexture, which puts it back to 0.
    texEnv.SetMipBias(-0.5f);

    int source = -1;
    EXPECT_EQ(Tintforge::PropertySheet::FindTexEnv(&sheet, id, 2, source).GetTextureInUse(), 42u);
    EXPECT_EQ(source, Tintforge::kSourceSheet);
    // 5 is "any", which the 2D texture satisfies.
    EXPECT_EQ(Tintforge::PropertySheet::FindTexEnv(&sheet, id, 5, source).GetTextureInUse(), 42u);
    // A cube map (4) is wanted but the property holds a 2D texture. The lookup then returns a
    // default environment of the wanted dimension with no texture in it, so a texture of the wrong
    // kind is not handed out.
    const Tintforge::TexEnv& cube = Tintforge::PropertySheet::FindTexEnv(&sheet, id, 4, source);
    EXPECT_EQ(source, Tintforge::kSourceDefault);
    EXPECT_EQ(cube.GetTextureInUse(), 0u);
    EXPECT_EQ(cube.GetDimension(), 4);

    TexturePropertyRecord slot;
    // Without a matrix name the environment's own matrix is used, which is still the identity.
    Tintforge::FillTextureBindingSlot(texEnv, FastPropertyName(), &sheet, slot);
    EXPECT_EQ(slot.textureID, 42u);
    EXPECT_EQ(slot.mipBias, -0.5f);
    EXPECT_EQ(slot.GetDimension(), 2);
    EXPECT_EQ(slot.GetTexGenMode(), 3);
    EXPECT_TRUE(slot.IsIdentityMatrix());

    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    sheet.SetFloatArray(matrixID, scale.GetPtr(), 16);
    Tintforge::FillTextureBindingSlot(texEnv, matrixID, &sheet, slot);
    // The flag is dropped as soon as a matrix property is in play; the values of the matrix are
    // not compared with the identity.
    EXPECT_FALSE(slot.IsIdentityMatrix());
    EXPECT_EQ(slot.matrix[0], 2.0f);

    int bufferSource = -1;
    // Buffers are kept apart from textures, so the texture under the same name is not found here.
    EXPECT_EQ(Tintforge::PropertySheet::FindBuffer(&sheet, id, bufferSource), 0u);
    EXPECT_EQ(bufferSource, Tintforge::kSourceDefault);
}

// A combiner stage draws with its texture and matrix and a constant colour taken whole from a
// vector property, else per component from a property or a literal.
TEST_F(PropertySheetTest, CombinerStageResolvesItsTextureAndConstantColour)
{
    Tintforge::PropertySheet sheet;
    const FastPropertyName textureID = GetPropertyID("_StageTex");
    const FastPropertyName matrixID = GetPropertyID("_StageTexMatrix");
    sheet.GetOrCreateTexEnv(textureID).SetTexture(17, Tintforge::kTexEnvDimension2D, nullptr, nullptr);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(3, 3, 1));
    sheet.SetFloatArray(matrixID, scale.GetPtr(), 16);
    sheet.SetVector(GetPropertyID("_StageTint"), Vector4f(0.1f, 0.2f, 0.3f, 0.4f));
    sheet.SetFloat(GetPropertyID("_StageGreen"), 0.75f);

    Tintforge::ParserTextureStage stage;
    stage.textureProperty = textureID;
    stage.matrixProperty = matrixID;
    stage.constantColor.vectorProperty = GetPropertyID("_StageTint");
    stage.constantColor.components[1].property = GetPropertyID("_StageGreen");  // the vector wins
    TexturePropertyRecord binding;
    ColorRGBA color;
    Tintforge::ResolveCombinerStage(stage, &sheet, binding, color);
    EXPECT_EQ(binding.textureID, 17u);
    EXPECT_EQ(binding.matrix[0], 3.0f);
    EXPECT_EQ(color, ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));

    // Without a vector property each component is resolved alone. Green still has its float
    // property, so its 0.75 beats the literal 0.5, while the other three take the literal.
    stage.constantColor.vectorProperty = FastPropertyName();
    for (int c = 0; c < 4; ++c)
        stage.constantColor.components[c].value = 0.5f;
    Tintforge::ResolveCombinerStage(stage, &sheet, binding, color);
    EXPECT_EQ(color, ColorRGBA(0.5f, 0.75f, 0.5f, 0.5f));
}

// An empty texture property binds its default texture with that texture's dimension: with none the
// device would note the texture as bound without binding it, and the draw would sample whatever
// texture the unit held before.
TEST_F(PropertySheetTest, AnEmptyTexturePropertyBindsItsDefaultWithTheDefaultsDimension)
{
    // The environment of "white" is shared and gets a texture here, because a default whose own
    // texture is 0 would leave the property empty.
    Tintforge::TexEnv* white = Tintforge::GetBuiltinTexEnv(GetPropertyID("white").BuiltinIndex());
    ASSERT_NE(white, nullptr);
    white->SetTexture(7, Tintforge::kTexEnvDimension2D, nullptr, nullptr);
    Tintforge::PropertySheet& globals = Tintforge::GetGlobalProperties();
    const FastPropertyName globalCube = GetPropertyID("_AGlobalCubeDefault");
    globals.GetOrCreateTexEnv(globalCube).SetTexture(9, Tintforge::kTexEnvDimensionCube, nullptr, nullptr);

    struct Case
    {
        const char* defaultName;
        int declared;
        TextureID texture;
        int dimension;
    };
    // The second row shows that a property declared "any" takes the default's dimension, 2D. The
    // third shows that this is no fixed fallback: a cube map from the global sheet stays a cube
    // map.
    const Case cases[] = {
        {"white", Tintforge::kTexEnvDimension2D, 7, Tintforge::kTexEnvDimension2D},
        {"white", Tintforge::kTexEnvDimensionAny, 7, Tintforge::kTexEnvDimension2D},
        {"_AGlobalCubeDefault", Tintforge::kTexEnvDimensionAny, 9, Tintforge::kTexEnvDimensionCube},
    };
    for (const Case& c : cases)
    {
        Tintforge::TexEnv property(nullptr, c.defaultName, c.declared, 0);
        property.SetTexture(42, Tintforge::kTexEnvDimension2D, nullptr, nullptr);
        // Clearing after a real assignment shows that the old handle 42 does not linger and that
        // the default is taken at this moment.
        property.SetTexture(0, Tintforge::kTexEnvDimensionNone, nullptr, nullptr);
        TexturePropertyRecord slot;
        Tintforge::FillTextureBindingSlot(property, FastPropertyName(), nullptr, slot);
        EXPECT_EQ(slot.textureID, c.texture) << c.defaultName;
        EXPECT_EQ(slot.GetDimension(), c.dimension) << c.defaultName;
    }

    white->SetTexture(0, Tintforge::kTexEnvDimensionNone, nullptr, nullptr);
    // SetTexture has just left the current dimension at none; this call sets the declared and the
    // current dimension together, back to "any".
    white->SetDeclaredDimension(Tintforge::kTexEnvDimensionAny);
    globals.GetOrCreateTexEnv(globalCube).SetTexture(0, Tintforge::kTexEnvDimensionNone, nullptr, nullptr);
}

TEST_F(PropertySheetTest, TheDrawingRenderersTextureComesAheadOfTheMaterials)
{
    Tintforge::PropertySheet sheet;
    const FastPropertyName id = GetPropertyID("_MainTex");
    sheet.GetOrCreateTexEnv(id).SetTexture(42, Tintforge::kTexEnvDimension2D, nullptr, nullptr);
    // The renderer's texture is its device ID in one value; an ID of 0 leaves the material's.
    for (const TextureID renderers : {TextureID(77), TextureID(0)})
    {
        float value = 0.0f;
        // Overrides carry floats, so the bits of the ID are copied unchanged. A conversion would
        // turn 77 into 77.0f, whose bits are a different number.
        std::memcpy(&value, &renderers, sizeof value);
        const int32_t ids[] = {id.index};
        const int32_t offsets[] = {0};
        const int32_t sizes[] = {1};
        // One property whose single value starts at offset 0.
        m_Device.SetMaterialProperties(MaterialPropertyOverrides{ids, 1, &value, 1, offsets, sizes});
        int source = -1;
        for (const int dimension : {2, 5})
        {
            const Tintforge::TexEnv& env = Tintforge::PropertySheet::FindTexEnv(&sheet, id, dimension, source);
            EXPECT_EQ(env.GetTextureInUse(), renderers != 0 ? 77u : 42u) << renderers << ", dimension " << dimension;
            EXPECT_TRUE(env.IsUsableFor(dimension));
        }
    }
    // An empty override set stands for the end of the draw.
    m_Device.SetMaterialProperties(MaterialPropertyOverrides());
    int source = -1;
    EXPECT_EQ(Tintforge::PropertySheet::FindTexEnv(&sheet, id, 2, source).GetTextureInUse(), 42u)
        << "after the draw the material's own texture";
    EXPECT_EQ(sheet.GetTexEnv(id)->GetTextureInUse(), 42u) << "the material is unchanged";
}

TEST(ShaderErrorList, OrderedErrorsFirstAndKeptOnce)
{
    ShaderErrorList errors;
    // The warning is added first and has the lowest number, yet it must come out last: errors go
    // before warnings, and among errors the number decides, 2 before 9.
    errors.Add("late warning", 1, true, false);
    errors.Add("second", 9, false, true);
    errors.Add("first", 2, false, false);
    errors.Add("first", 2, false, false);
    // Four calls leave three entries, as the repeated one is dropped.
    ASSERT_EQ(errors.Size(), 3u);
    auto it = errors.GetEntries().begin();
    EXPECT_EQ(it->message, "first");
    EXPECT_EQ((++it)->message, "second");
    EXPECT_EQ((++it)->message, "late warning");
    EXPECT_TRUE(errors.HasErrors());
    // Only the entry added with true as its last argument stays.
    errors.ClearTransient();
    ASSERT_EQ(errors.Size(), 1u);
    EXPECT_EQ(errors.GetEntries().begin()->message, "second");
}

TEST(SortedIntSet, InsertKeepsOrderAndReportsPosition)
{
    SortedIntSet set;
    // The result is the value's position and whether it was newly inserted.
    EXPECT_EQ(set.Insert(5), std::make_pair(size_t(0), true));
    EXPECT_EQ(set.Insert(-1), std::make_pair(size_t(0), true));
    EXPECT_EQ(set.Insert(7), std::make_pair(size_t(2), true));
    // -1 went in ahead of 5 and moved it to position 1; a duplicate reports where the value
    // already is and changes nothing.
    EXPECT_EQ(set.Insert(5), std::make_pair(size_t(1), false));
    EXPECT_EQ(set.GetValues(), (std::vector<int32_t>{ -1, 5, 7 }));

    Tintforge::SetCurrentShaderName("Custom/Thing");
    EXPECT_EQ(Tintforge::GetCurrentShaderName(), "Custom/Thing");
    // The current name is shared by the process, so it is not left set for other tests.
    Tintforge::SetCurrentShaderName("");
}
}
