// Property sheets and texture environments holding real textures: the
// companion vectors, dimension messages, placement, copies, the lookup
// fallbacks, the device binding and unregistration when a sheet goes.

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/Shaders/DefaultTextures.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"

namespace texturetest
{
using Tintforge::GetPropertyID;
using Tintforge::PropertySheet;
using Tintforge::TexEnv;

namespace
{
// Plays the owner of a sheet and counts how often the sheet reports a change.
class ChangeCounter : public Tintforge::PropertySheetOwner
{
public:
    void MarkPropertiesChanged() override { ++changes; }
    int changes = 0;
};
}

class PropertySheetTextures : public TextureTest
{
protected:
    // Inside the fixture this name hides the class Texture. A failed InitTexture is recorded with
    // EXPECT_TRUE, since the ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    Texture2D* Texture(int width, int height)
    {
        Texture2D* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0));
        return texture;
    }
};

TEST_F(PropertySheetTextures, TexturePropertiesGetTheirCompanions)
{
    PropertySheet sheet;
    const FastPropertyName main = GetPropertyID("_MainTex");
    // Creating the environment is enough to create both companion vectors, before a texture is
    // assigned. _ST holds the scale in x and y and the offset in z and w; _TexelSize is all ones
    // while there is no texture.
    sheet.GetOrCreateTexEnv(main);
    EXPECT_EQ(sheet.GetVector(GetPropertyID("_MainTex_ST")), Vector4f(1, 1, 0, 0));
    EXPECT_EQ(sheet.GetVector(GetPropertyID("_MainTex_TexelSize")), Vector4f(1, 1, 1, 1));

    // "white_TexelSize" is a built-in vector: the companion is the device's slot.
    int slot = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("white_TexelSize", slot));
    sheet.SetTexture(GetPropertyID("white"), Texture(8, 4));
    // For an 8 x 4 texture the vector is (1/8, 1/4, 8, 4): the size of one texel first, then the
    // size in texels.
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(slot), Vector4f(1.0f / 8, 1.0f / 4, 8, 4));
    EXPECT_FALSE(sheet.HasProperty(GetPropertyID("white_TexelSize")));

    Texture2D* texture = Texture(16, 8);
    sheet.SetTexture(main, texture);
    EXPECT_EQ(sheet.GetVector(GetPropertyID("_MainTex_TexelSize")), Vector4f(1.0f / 16, 1.0f / 8, 16, 8));
    sheet.SetTextureOffset(main, 0.25f, 0.5f);
    // Removing the texture resets only the texel size. The offset set just before stays in _ST,
    // because placement belongs to the property and not to the texture.
    sheet.SetTexture(main, nullptr);
    EXPECT_EQ(sheet.GetVector(GetPropertyID("_MainTex_TexelSize")), Vector4f(1, 1, 1, 1));
    EXPECT_EQ(sheet.GetVector(GetPropertyID("_MainTex_ST")), Vector4f(1, 1, 0.25f, 0.5f));
}

TEST_F(PropertySheetTextures, FloatArraysStayOrMoveInThePool)
{
    PropertySheet sheet;
    const FastPropertyName id = GetPropertyID("_Bones");
    float values[20] = {};
    sheet.SetFloatArray(id, values, 16);
    uint32_t count = 0;
    const float* first = sheet.GetFloatArray(id, count);
    // Four values fit in the space taken by sixteen, so the array keeps its address. Twenty do not
    // fit, and the array moves; a pointer from GetFloatArray therefore should not be kept across a
    // SetFloatArray.
    sheet.SetFloatArray(id, values, 4);
    EXPECT_EQ(sheet.GetFloatArray(id, count), first);
    sheet.SetFloatArray(id, values, 20);
    EXPECT_NE(sheet.GetFloatArray(id, count), first);
    EXPECT_EQ(count, 20u);
    // Setting one component of an unknown vector creates it with the other three at zero; index 2
    // is z.
    sheet.SetVectorComponent(GetPropertyID("_Missing"), 2, 5.0f);
    EXPECT_EQ(sheet.GetVector(GetPropertyID("_Missing")), Vector4f(0, 0, 5, 0));
    EXPECT_EQ(sheet.GetMemorySize(), sizeof(PropertySheet) + 20 + 12 + 36);
}

TEST_F(PropertySheetTextures, DimensionMismatchesAreReportedAndStillAssigned)
{
    Cubemap* cube = Make<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0, 6, 0));
    PropertySheet sheet;
    const FastPropertyName flat = GetPropertyID("_Flat");
    // The mismatch is measured against this declared dimension, so it has to be set before the
    // cube map is assigned.
    sheet.GetOrCreateTexEnv(flat).SetDeclaredDimension(Tintforge::kTexEnvDimension2D);
    sheet.SetTexture(flat, cube);
    // One assignment gives two messages, one with the property name and one without.
    EXPECT_TRUE(log.Contains("Error assigning cubemap texture to 2D texture property '_Flat': Dimensions must match"));
    EXPECT_TRUE(log.Contains("Error assigning cubemap texture to 2D texture property: Dimensions must match"));
    // The messages do not stop the assignment: the environment carries the cube map's ID and its
    // dimension 4, not the declared 2D.
    EXPECT_EQ(sheet.GetTexEnv(flat)->GetTextureInUse(), cube->GetTextureID());
    EXPECT_EQ(sheet.GetTexEnv(flat)->GetDimension(), 4);

    log.Clear();
    // This property has no declared dimension, so there is nothing to mismatch and nothing is
    // logged.
    sheet.SetTexture(GetPropertyID("_Anything"), cube);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(PropertySheetTextures, PlacementFollowsTheTexturesUVScale)
{
    RenderTexture* target = Make<RenderTexture>();
    target->SetUVScale(0.5f, 1.0f);
    PropertySheet sheet;
    const FastPropertyName id = GetPropertyID("_Grab");
    sheet.SetTexture(id, target);
    sheet.SetTextureScale(id, 2, 3);
    // The vector holds the product of both scales: (2 x 0.5, 3 x 1) = (1, 3).
    EXPECT_EQ(sheet.GetVector(GetPropertyID("_Grab_ST")), Vector4f(1, 3, 0, 0));

    TexturePropertyRecord binding;
    sheet.GetTexEnv(id)->PrepareBinding(3, FastPropertyName(), &sheet, binding);
    EXPECT_EQ(binding.textureUnit, 3);
    EXPECT_FLOAT_EQ(binding.matrix[0], 1.0f);  // scale 2 x UV scale 0.5
    EXPECT_FLOAT_EQ(binding.matrix[5], 3.0f);
    EXPECT_FALSE(binding.IsIdentityMatrix());

    // The texture's UV scale change reaches the sheet's vector and its owner.
    ChangeCounter owner;
    // The owner is attached only now, so the assignments above do not count and the expected total
    // is exactly one.
    sheet.SetOwner(&owner);
    target->SetUVScale(1.0f, 1.0f);
    // SetUVScale is followed by an explicit notification, which passes through the environment to
    // the sheet. With a UV scale of 1 the vector returns to the plain scale (2, 3).
    target->NotifyUVScaleChanged();
    EXPECT_EQ(sheet.GetVector(GetPropertyID("_Grab_ST")), Vector4f(2, 3, 0, 0));
    EXPECT_EQ(owner.changes, 1);
}

TEST_F(PropertySheetTextures, ScaleAndOffsetSnapToTheIdentity)
{
    TexEnv texEnv;
    // As a float this is still distinct from 1, but it is stored as exactly 1. That is why the
    // checks compare without a tolerance and IsIdentity still holds.
    texEnv.SetScale(1.0000005f, 1.0f);
    EXPECT_EQ(texEnv.GetScaleX(), 1.0f);
    EXPECT_TRUE(texEnv.IsIdentity());
    texEnv.SetOffset(0.0000004f, 0.0f);
    EXPECT_EQ(texEnv.GetOffsetX(), 0.0f);
    EXPECT_TRUE(texEnv.IsIdentity());
    texEnv.SetScale(2.0f, 1.0f);
    EXPECT_FALSE(texEnv.IsIdentity());
    EXPECT_EQ(texEnv.GetMatrix()[0], 2.0f);
}

TEST_F(PropertySheetTextures, CopiesOwnNewEnvironmentsOnTheSameTextures)
{
    Texture2D* texture = Texture(4, 4);
    PropertySheet source;
    const FastPropertyName id = GetPropertyID("_MainTex");
    source.SetTextureWithPlacement(id, texture, 2, 2, 0.5f, 0);
    // The copy makes its own environment for the property, with itself as owner, and registers it
    // on the same texture. The texture then counts two users, one per sheet.
    PropertySheet copy(source);
    EXPECT_NE(copy.GetTexEnv(id), source.GetTexEnv(id));
    EXPECT_EQ(copy.GetTexEnv(id)->GetOwner(), &copy);
    EXPECT_EQ(copy.GetTexEnv(id)->GetTextureInUse(), texture->GetTextureID());
    EXPECT_EQ(texture->GetTexEnvUserCount(), 2u);
    EXPECT_EQ(copy.GetVector(GetPropertyID("_MainTex_ST")), Vector4f(2, 2, 0.5f, 0));
    // Changes the copy alone. The source must keep its offset of 0.5, which it would lose if the
    // two sheets shared an environment.
    copy.SetTextureOffset(id, 0.75f, 0);
    EXPECT_EQ(source.GetVector(GetPropertyID("_MainTex_ST")), Vector4f(2, 2, 0.5f, 0));
}

TEST_F(PropertySheetTextures, LookupsFallBackThroughDefaultNames)
{
    Texture2D* global = Texture(2, 2);
    const FastPropertyName fallback = GetPropertyID("_FallbackTex");
    // The global sheet outlives this test, so the texture is taken out of it again further down.
    Tintforge::GetGlobalProperties().SetTexture(fallback, global);
    PropertySheet sheet;
    const FastPropertyName id = GetPropertyID("_Detail");
    // The environment for _Detail has no texture of its own, only a default name; the lookup
    // follows that name to the global sheet and reports it as the source.
    sheet.GetOrCreateTexEnv(id).SetDefaultTexture(fallback);
    int source = -1;
    const TexEnv& found = PropertySheet::FindTexEnv(&sheet, id, Tintforge::kTexEnvDimension2D, source);
    EXPECT_EQ(source, Tintforge::kSourceGlobal);
    EXPECT_EQ(found.GetTextureInUse(), global->GetTextureID());

    // A built-in default name resolves in the device's built-in slot.
    TexEnv* white = Tintforge::GetBuiltinTexEnv(0);
    white->SetTextureObject(Texture(4, 4), nullptr, -1);
    sheet.GetOrCreateTexEnv(id).SetDefaultTexture(GetPropertyID("white"));
    // Compares addresses: the lookup returns the built-in slot itself and not a copy. The slot is
    // emptied below because it, too, is shared beyond this test.
    EXPECT_EQ(&PropertySheet::FindTexEnv(&sheet, id, Tintforge::kTexEnvDimension2D, source), white);
    EXPECT_EQ(source, Tintforge::kSourceBuiltin);
    white->SetTextureObject(nullptr, nullptr, -1);
    Tintforge::GetGlobalProperties().SetTexture(fallback, nullptr);

    uint32_t count = 0;
    float four[4] = {2, 2, 2, 2};
    sheet.SetFloatArray(GetPropertyID("_Short"), four, 4);
    // Sixteen values are asked for but only four are stored. The short array is passed over for a
    // default that starts 1, 0 like an identity matrix; the stored array would have given 2 for
    // both.
    const float* matrix = PropertySheet::FindFloatArray(&sheet, GetPropertyID("_Short"), 16, count, source);
    EXPECT_EQ(source, Tintforge::kSourceDefault);
    EXPECT_EQ(matrix[0], 1.0f);
    EXPECT_EQ(matrix[1], 0.0f);

    int dimension = 0, texGen = 0;
    // An unknown property sets both outputs to -1, overwriting the zeros they start with.
    PropertySheet::GetTexEnvBinding(&sheet, GetPropertyID("_Nothing"), dimension, texGen);
    EXPECT_EQ(dimension, -1);
    EXPECT_EQ(texGen, -1);
}

TEST_F(PropertySheetTextures, BindingWithoutATextureTakesTheDefaultOfTheDeclaredDimension)
{
    // The table is process-wide: put back what the built-in textures may have set.
    const TextureID saved2D = Tintforge::GetDefaultTextureForDimension(2);
    const TextureID savedCube = Tintforge::GetDefaultTextureForDimension(4);
    // Two IDs that differ, so the ID in the binding tells which entry of the table was used.
    Tintforge::SetDefaultTextureForDimension(2, 77);
    Tintforge::SetDefaultTextureForDimension(4, 78);
    TexEnv any;
    TexturePropertyRecord binding;
    // No dimension is declared here, and the 2D entry is taken.
    any.PrepareBinding(0, FastPropertyName(), nullptr, binding);
    EXPECT_EQ(binding.textureID, 77u);
    EXPECT_EQ(binding.GetDimension(), 2);
    EXPECT_TRUE(binding.IsIdentityMatrix());
    TexEnv cube("", "", Tintforge::kTexEnvDimensionCube, 0);
    // Reuses the same record, so the ID and dimension of the first binding must be overwritten: 77
    // and 2 become 78 and 4.
    cube.PrepareBinding(0, FastPropertyName(), nullptr, binding);
    EXPECT_EQ(binding.textureID, 78u);
    EXPECT_EQ(binding.GetDimension(), 4);
    Tintforge::SetDefaultTextureForDimension(2, saved2D);
    Tintforge::SetDefaultTextureForDimension(4, savedCube);
}

TEST_F(PropertySheetTextures, DestroyingASheetUnregistersItsEnvironments)
{
    Texture2D* texture = Texture(4, 4);
    auto* sheet = new PropertySheet();
    sheet->SetTexture(GetPropertyID("_MainTex"), texture);
    // The texture counts environments, not sheets: two properties of one sheet make two users.
    sheet->SetTexture(GetPropertyID("_Second"), texture);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 2u);
    EXPECT_EQ(sheet->GetRefCount(), 1);
    // This drops the only reference and destroys the sheet. Its environments have to leave the
    // texture's list of users on the way, or the texture would go on notifying environments that
    // no longer exist.
    sheet->Release();
    EXPECT_EQ(texture->GetTexEnvUserCount(), 0u);
    texture->SetMipMapBias(1.5f); // reaches no environment
}
}
