// Saved material properties: their stored form, the merge of shader defaults
// and how they reach a property sheet.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Shaders/Materials/ZelvoPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Tests/LinearColorSpaceScope.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"

namespace zelvopropertysheettests
{
using Tintforge::GetPropertyID;

// Little-endian bytes of a stored sheet, written by hand.
struct StoredBytes
{
    // Each field written so far is a multiple of four bytes long, so the vector's own size serves
    // as the alignment position.
    std::vector<uint8_t> bytes;
    void Int(int32_t value) { Raw(&value, 4); }
    void Float(float value) { Raw(&value, 4); }
    // Writes the length, then the characters, then zeros up to a multiple of four. "_Twice" has 6
    // characters, so 2 zero bytes follow it.
    void Name(const std::string& name)
    {
        Int(int32_t(name.size()));
        Raw(name.data(), name.size());
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    void Raw(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
};

// The names of the float map in written order.
std::vector<std::string> WrittenFloatNames(ZelvoPropertySheet& sheet)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(WriteObjectToVector(sheet, bytes, 0));
    // Skips the count of the texture map, which is written first. This holds only for a sheet
    // without texture entries, because the entries themselves are not parsed here.
    size_t at = 4; // no texture entries
    int32_t count;
    std::memcpy(&count, &bytes[at], 4);
    at += 4;
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t length;
        std::memcpy(&length, &bytes[at], 4);
        names.emplace_back(reinterpret_cast<const char*>(&bytes[at + 4]), size_t(length));
        // Moves past the length, the name rounded up to a multiple of four, and the float. For
        // "order_a" that is 4 + 8 + 4 = 16 bytes.
        at += 4 + ((size_t(length) + 3) & ~size_t(3)) + 4;
    }
    return names;
}

class SavedProperties : public ::testing::Test
{
protected:
    // Property sheets ask the installed device for built-in values and renderer overrides. The
    // device is a member of the fixture, so TearDown uninstalls it before it is destroyed.
    void SetUp() override { SetGfxDevice(&m_Device); }
    void TearDown() override { SetGfxDevice(nullptr); }
    NullGfxDevice m_Device;
};

TEST_F(SavedProperties, ReadKeepsTheFirstOfTwoValuesAndRoundTrips)
{
    StoredBytes stored;
    stored.Int(1); // texture entries
    stored.Name("_SavedTex");
    // These two zeros are the eight bytes of an empty texture reference. The four floats that
    // follow are scale x and y, then offset x and y.
    stored.Int(0);
    stored.Int(0);
    for (float v : { 2.0f, 3.0f, 0.5f, 0.25f })
        stored.Float(v);
    stored.Int(2); // floats: one name twice
    stored.Name("_Twice");
    stored.Float(0.2f);
    stored.Name("_Twice");
    stored.Float(0.7f);
    stored.Int(1); // colours
    stored.Name("_SavedColor");
    for (float v : { 0.1f, 0.2f, 0.3f, 0.4f })
        stored.Float(v);

    ZelvoPropertySheet sheet;
    ASSERT_TRUE(ReadObjectFromVector(sheet, stored.bytes, 0));
    // Two stored entries become one, and the 0.7 is read but dropped.
    ASSERT_EQ(sheet.GetFloats().size(), 1u);
    EXPECT_EQ(*sheet.FindFloat(GetPropertyID("_Twice")), 0.2f);
    const ZelvoTexEnv* texEnv = sheet.FindTexEnv(GetPropertyID("_SavedTex"));
    ASSERT_NE(texEnv, nullptr);
    EXPECT_EQ(texEnv->scale.x, 2.0f);
    EXPECT_EQ(texEnv->offset.y, 0.25f);
    EXPECT_EQ(sheet.FindColor(GetPropertyID("_SavedColor"))->b, 0.3f);

    std::vector<uint8_t> written;
    ASSERT_TRUE(WriteObjectToVector(sheet, written, 0));
    ZelvoPropertySheet again;
    ASSERT_TRUE(ReadObjectFromVector(again, written, 0));
    std::vector<uint8_t> rewritten;
    ASSERT_TRUE(WriteObjectToVector(again, rewritten, 0));
    // The comparison is with the second write and not with the handmade bytes, which still hold
    // the duplicate and so differ from anything the sheet writes.
    EXPECT_EQ(written, rewritten);

    // A count larger than the bytes that remain reads as nothing rather than sizing a map.
    StoredBytes hostile;
    // The buffer ends right after this count, so not even one texture entry of 28 bytes could
    // follow.
    hostile.Int(0x7FFFFFFF);
    ZelvoPropertySheet refused;
    EXPECT_FALSE(ReadObjectFromVector(refused, hostile.bytes, 0));
    EXPECT_TRUE(refused.GetTexEnvs().empty());
}

TEST_F(SavedProperties, WritesNamesInByteOrderWhateverTheIDs)
{
    ZelvoPropertySheet sheet;
    // The names are created in an order unlike the expected one, so that writing in map order
    // would be likely to fail the comparison.
    for (const char* name : { "order_b", "order_c", "order_a", "_Order", "Order" })
        sheet.GetOrCreateFloat(GetPropertyID(name)) = 1.0f;
    // In ASCII, 'O' is 0x4F, '_' is 0x5F and 'o' is 0x6F, which puts "Order" before "_Order" and
    // both before the lower-case names.
    const std::vector<std::string> expected = { "Order", "_Order", "order_a", "order_b", "order_c" };
    EXPECT_EQ(WrittenFloatNames(sheet), expected);
}

TEST_F(SavedProperties, ShaderDefaultsAreMergedOnceWithoutTextureCompanions)
{
    Tintforge::PropertySheet defaults;
    const FastPropertyName mainTex = GetPropertyID("_MainTex");
    const FastPropertyName color = GetPropertyID("_Color");
    const FastPropertyName gloss = GetPropertyID("_Gloss");
    defaults.SetFloat(gloss, 0.5f);
    defaults.SetVector(color, Vector4f(1, 0.5f, 0.25f, 1));
    defaults.AddColorProperty(color);
    defaults.GetOrCreateTexEnv(mainTex).SetScale(2.0f, 3.0f);
    // Makes sure the companion vector exists in the defaults; otherwise its absence from the saved
    // colours below would prove nothing.
    ASSERT_NE(defaults.GetVectors().count(GetPropertyID("_MainTex_ST")), 0u);

    ZelvoPropertySheet saved;
    saved.GetOrCreateFloat(gloss) = 0.9f; // kept over the default
    // True although the gloss value is kept, because the colour and the texture entry are new.
    EXPECT_TRUE(saved.AddShaderDefaults(defaults));
    EXPECT_EQ(*saved.FindFloat(gloss), 0.9f);
    EXPECT_EQ(saved.GetColors().size(), 1u);
    EXPECT_EQ(saved.FindColor(GetPropertyID("_MainTex_ST")), nullptr);
    EXPECT_EQ(saved.FindColor(GetPropertyID("_MainTex_TexelSize")), nullptr);
    ASSERT_NE(saved.FindTexEnv(mainTex), nullptr);
    EXPECT_EQ(saved.FindTexEnv(mainTex)->scale.y, 3.0f);
    // A shader default supplies scale and offset only, so the saved entry names no texture.
    EXPECT_EQ(saved.FindTexEnv(mainTex)->texture, 0);
    // The second merge finds an entry for each default and reports no change.
    EXPECT_FALSE(saved.AddShaderDefaults(defaults));
}

TEST_F(SavedProperties, ApplyConvertsColoursOnlyAndKeepsUndeclaredValues)
{
    Tintforge::PropertySheet sheet;
    const FastPropertyName color = GetPropertyID("_Color");
    const FastPropertyName plain = GetPropertyID("_PlainVector");
    const FastPropertyName mainTex = GetPropertyID("_MainTex");
    // Both vectors start at zero, so the values expected below can only come from the saved sheet.
    sheet.SetVector(color, Vector4f());
    sheet.AddColorProperty(color);
    sheet.SetVector(plain, Vector4f());
    sheet.GetOrCreateTexEnv(mainTex);

    ZelvoPropertySheet saved;
    saved.GetOrCreateColor(color) = ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f);
    // Saved vectors share the colour map. Only the mark set by AddColorProperty on the target
    // sheet tells the two apart when they are applied.
    saved.GetOrCreateColor(plain) = ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f);
    saved.GetOrCreateFloat(GetPropertyID("_NotDeclared")) = 4.0f;
    ZelvoTexEnv& tex = saved.GetOrCreateTexEnv(mainTex);
    tex.scale = Vector2f(2, 2);
    tex.offset = Vector2f(0.5f, 0);
    {
        // The scope covers just the call, since ApplyToSheet reads the colour space while it runs.
        LinearColorSpaceScope linear;
        saved.ApplyToSheet(sheet);
    }
    // A gamma value of 0.5 is about 0.214 in linear space. Alpha is not converted and stays 0.5,
    // and the unmarked vector is copied as it is.
    EXPECT_NEAR(sheet.GetVector(color).x, 0.214f, 0.001f);
    EXPECT_EQ(sheet.GetVector(color).w, 0.5f);
    EXPECT_EQ(sheet.GetVector(plain).x, 0.5f);
    EXPECT_FALSE(sheet.HasProperty(GetPropertyID("_NotDeclared")));
    EXPECT_EQ(sheet.GetTexEnv(mainTex)->GetScaleX(), 2.0f);
    EXPECT_EQ(sheet.GetTexEnv(mainTex)->GetOffsetX(), 0.5f);
    EXPECT_EQ(*saved.FindFloat(GetPropertyID("_NotDeclared")), 4.0f);

    // Adding from another sheet never overwrites.
    ZelvoPropertySheet other;
    other.GetOrCreateFloat(GetPropertyID("_NotDeclared")) = 8.0f;
    other.GetOrCreateFloat(GetPropertyID("_OnlyOther")) = 1.0f;
    saved.AddMissingFrom(other);
    EXPECT_EQ(*saved.FindFloat(GetPropertyID("_NotDeclared")), 4.0f);
    EXPECT_EQ(*saved.FindFloat(GetPropertyID("_OnlyOther")), 1.0f);
}
}
