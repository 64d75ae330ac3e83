// Procedural materials: the input value rules, what loading queues, the
// animation step, the "(Instance)" copy and the stored form in both byte orders.

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Procedural/Tests/ProceduralTestEnvironment.h"
#include "Runtime/Textures/Texture2D.h"

namespace proceduraltest
{
namespace
{
// Builds an input that still holds its default value. The range counts only together with
// kFlagClamp, and for a plain number internalType decides on rounding: 2.5 is stored as 3 with
// type 4, while type 0 keeps fractions.
SubstanceInput Input(const char* name, int type, int internalType, uint32_t flags = 0, float minimum = 0,
                     float maximum = 0)
{
    SubstanceInput input;
    input.name = name;
    input.type = type;
    input.internalType = internalType;
    input.flags = flags;
    input.minimum = minimum;
    input.maximum = maximum;
    return input;
}

// Sets the first component only; the others keep their defaults.
SubstanceValue Value(float v)
{
    SubstanceValue value;
    value.scalar[0] = v;
    return value;
}

// Finds the pattern as one unbroken run at any offset, so it shows that the bytes occur but not
// which field they belong to. Patterns should therefore be distinctive.
bool Contains(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> pattern)
{
    return std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) != bytes.end();
}

// Writes the source in both byte orders, reads the big-endian form into copy
// and writes copy little-endian again: every field must come back. Returns the
// big-endian bytes.
template <class T>
std::vector<uint8_t> RoundTripBigEndian(T& source, T& copy)
{
    std::vector<uint8_t> little, big, again;
    EXPECT_TRUE(WriteObjectToVector(source, little, 0));
    EXPECT_TRUE(WriteObjectToVector(source, big, kSerializedFileIsBigEndian));
    EXPECT_EQ(little.size(), big.size());
    // Guards the test itself: if the flag swapped nothing, the comparison further down would pass
    // without proving anything.
    EXPECT_NE(little, big);
    EXPECT_TRUE(ReadObjectFromVector(copy, big, kSerializedFileIsBigEndian));
    EXPECT_TRUE(WriteObjectToVector(copy, again, 0));
    // Comparing whole buffers covers every stored field without naming it. It needs a source that
    // writing does not change: a material with an empty prototype name or the changed-inputs flag
    // is altered by its first write, so its second would differ.
    EXPECT_EQ(little, again);
    return big;
}
} // namespace

// Makes materials that are set up but not yet awakened or resolved, so each test chooses which
// loading step to run and can first change inputs, flags or texture IDs. Passing 0 textures gives
// a material that becomes unusable when it awakes.
class ProceduralMaterialTest : public ProceduralTest
{
protected:
    // A usable material: a package and the given number of output textures, loading behaviour 2.
    ProceduralMaterial* MakeMaterial(int textures, int behaviour = 2)
    {
        SubstanceArchive* package = Make<SubstanceArchive>();
        ProceduralMaterial* material = Make<ProceduralMaterial>(AwakeFromLoadMode(2));
        material->SetName("Rock");
        material->SetPackageID(package->GetInstanceID());
        material->SetLoadingBehavior(behaviour);
        for (int i = 0; i < textures; ++i)
        {
            ProceduralTexture* texture = Make<ProceduralTexture>();
            // The names out0, out1 and so on let a test match a texture made by a rebuild with the
            // one it replaces.
            texture->SetName(("out" + std::to_string(i)).c_str());
            material->GetTextureIDs().push_back(texture->GetInstanceID());
        }
        return material;
    }
};

// Checks enumeration, rounding and clamping with one table. The cases run in order on the same
// material, so each value is set over the one the previous case stored.
TEST_F(ProceduralMaterialTest, InputValuesFollowTheirTypeRules)
{
    ProceduralMaterial* material = MakeMaterial(1);
    SubstanceInput choice = Input("choice", SubstanceInput::kTypeEnumeration, 4);
    // The list has a gap at 3. Setting 3 therefore falls back to 1, the first entry, while 2.9 is
    // accepted as matching 2 and is stored unrounded; rounding before the lookup would have made
    // it 3 and so 1.
    choice.enumValues = { { 1, "a" }, { 2, "b" }, { 4, "c" } };
    // The count input is rounded and kept in 0 to 10: 12.6 ends at 10, -3 at 0 and 2.5 at 3. The
    // scale input also has a range, 0 to 1, but no clamp flag, so 12.6 passes unchanged.
    material->GetInputs() = { choice, Input("count", 0, 4, SubstanceInput::kFlagClamp, 0, 10),
                              Input("scale", 0, 0, 0, 0, 1), Input("picture", SubstanceInput::kTypeTexture, 5) };
    struct Case
    {
        const char* input;
        float set;
        float stored;
    } cases[] = {
        { "choice", 3.0f, 1.0f }, { "choice", 2.9f, 2.9f }, { "count", 12.6f, 10.0f },
        { "count", -3.0f, 0.0f }, { "count", 2.5f, 3.0f },  { "scale", 12.6f, 12.6f },
    };
    for (const Case& c : cases)
    {
        material->SetInputValue(c.input, Value(c.set));
        EXPECT_FLOAT_EQ(c.stored, material->FindInput(c.input)->value.scalar[0]) << c.input << " " << c.set;
    }
    material->SetInputValue("missing", Value(1.0f)); // nothing happens
}

TEST_F(ProceduralMaterialTest, OnlyRealChangesMarkInputsAndTheTransferFlag)
{
    ProceduralMaterial* material = MakeMaterial(1, 4);
    material->GetInputs() = { Input("scale", 0, 0), Input("picture", SubstanceInput::kTypeTexture, 5) };
    // A new input already holds 0, so this sets an equal value and must leave both flags clear.
    material->SetInputValue("scale", Value(0.0f));
    EXPECT_EQ(0u, material->FindInput("scale")->flags & SubstanceInput::kFlagChanged);
    EXPECT_FALSE(material->HasFlag(ProceduralMaterial::kFlagInputsChangedSinceTransfer));
    material->SetInputValue("scale", Value(0.5f));
    EXPECT_NE(0u, material->FindInput("scale")->flags & SubstanceInput::kFlagChanged);
    // This material flag is the one that writing the material clears again.
    EXPECT_TRUE(material->HasFlag(ProceduralMaterial::kFlagInputsChangedSinceTransfer));
    // A texture input is marked even when it is given the texture it has.
    material->SetInputValue("picture", SubstanceValue{});
    EXPECT_NE(0u, material->FindInput("picture")->flags & SubstanceInput::kFlagChanged);
}

// Runs both loading steps for each behaviour. The threaded step queues 1 and 4, the main-thread
// step queues 1 to 4, and 0 and 5 queue nothing. A material queued by the threaded step must not
// be queued a second time, so the final count never exceeds 1.
TEST_F(ProceduralMaterialTest, WhatLoadingQueuesByBehaviourAndUnusableMaterials)
{
    for (int behaviour = 0; behaviour <= 5; ++behaviour)
    {
        ProceduralMaterial* material = MakeMaterial(1, behaviour);
        material->AwakeFromLoadThreaded();
        // Read between the two steps; afterwards the count no longer tells which step queued the
        // material.
        const size_t afterThreaded = queue->PendingCount();
        material->AwakeFromLoad(kDefaultAwakeFromLoad);
        const bool threadedQueues = behaviour == 1 || behaviour == 4;
        const bool awakeQueues = behaviour != 0 && behaviour != 5;
        EXPECT_EQ(threadedQueues ? 1u : 0u, afterThreaded) << behaviour;
        // The || binds tighter than the conditional operator, so this expects 1 when either step
        // queues.
        EXPECT_EQ(threadedQueues || awakeQueues ? 1u : 0u, queue->PendingCount()) << behaviour;
        EXPECT_FALSE(material->HasFlag(ProceduralMaterial::kFlagUnusable));
        // Empties the pending list, so that the next behaviour starts counting from 0.
        queue->RemoveMaterial(*material);
    }
    ProceduralMaterial* empty = MakeMaterial(0, 1);
    empty->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(empty->HasFlag(ProceduralMaterial::kFlagUnusable));
    queue->QueueGeneration(*empty);
    queue->QueueLoading(*empty);
    queue->QueueInput(*empty, "x", Value(1));
    // The counts are unsigned, so a sum of 0 means that each list is empty.
    EXPECT_EQ(0u, queue->PendingCount() + queue->WaitingCount() + queue->RequestCount());
    // A texture that does not resolve is cleared and makes the material unusable.
    ProceduralMaterial* dangling = MakeMaterial(2, 2);
    // An ID that no object in the test is expected to have. The second texture still resolves,
    // which shows that a single missing one is enough.
    dangling->GetTextureIDs()[0] = 987654;
    dangling->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(0, dangling->GetTextureIDs()[0]);
    EXPECT_TRUE(dangling->HasFlag(ProceduralMaterial::kFlagUnusable));
}

TEST_F(ProceduralMaterialTest, AnimationStepsAfterTheRateOrWhenTimeGoesBack)
{
    ProceduralMaterial* material = MakeMaterial(1);
    // The step writes its time into the input with this name.
    material->GetInputs() = { Input("$time", 0, 0) };
    material->AnimationStep(0.042f); // not more than 42 ms after 0
    EXPECT_FLOAT_EQ(0.0f, material->GetLastAnimationTime());
    // 50 ms have passed since the last recorded step at 0, more than the 42 ms rate, so this one
    // runs.
    material->AnimationStep(0.05f);
    EXPECT_FLOAT_EQ(0.05f, material->GetLastAnimationTime());
    EXPECT_FLOAT_EQ(0.05f, material->FindInput("$time")->value.scalar[0]); // unlinked: applied at once
    EXPECT_EQ(1u, queue->PendingCount());
    // Time goes back from 0.05 to 0.01. The distance is only 40 ms, but a backward move steps
    // whatever its size.
    material->AnimationStep(0.01f);
    EXPECT_FLOAT_EQ(0.01f, material->GetLastAnimationTime());
    // A rate of 0 turns stepping off: even a jump to 5 seconds leaves the recorded time at 0.01.
    material->SetAnimationUpdateRate(0);
    material->AnimationStep(5.0f);
    EXPECT_FLOAT_EQ(0.01f, material->GetLastAnimationTime());
}

// Follows the copy through two stages. At first it refers to the very textures of its source;
// RebuildTextures then creates textures of its own under the same names, makes the copy their
// material and clears the sharing flag.
TEST_F(ProceduralMaterialTest, InstanceCopyGetsItsOwnTexturesAtItsFirstRebuild)
{
    ProceduralMaterial* source = MakeMaterial(2);
    source->SetFlags(0x24);
    source->AwakeFromLoad(kDefaultAwakeFromLoad);
    source->SetPrototypeName("Rock");
    Object* renderer = Make<SubstanceArchive>(); // any object stands for the renderer that owns the copy
    ProceduralMaterial* copy = dynamic_cast<ProceduralMaterial*>(Material::GetInstantiatedMaterial(source, renderer, true));
    ASSERT_NE(nullptr, copy);
    // The copy was not created by Make, so it has to be registered for destruction here; the same
    // goes for its textures below.
    Keep(copy);
    EXPECT_STREQ("Rock (Instance)", copy->GetName());
    EXPECT_EQ("Rock", copy->GetPrototypeName());
    // Of the source's 0x24 the copy has 0x04 but not 0x20, and it has 0x08 and 0x80 in addition.
    EXPECT_EQ(0x8Cu, copy->GetFlags());
    // Equal IDs mean that nothing has been duplicated yet; a change to one of these textures would
    // still show in the source.
    EXPECT_EQ(source->GetTextureIDs(), copy->GetTextureIDs());
    copy->RebuildTextures();
    ASSERT_EQ(2u, copy->GetTextureIDs().size());
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_NE(source->GetTextureIDs()[i], copy->GetTextureIDs()[i]);
        ProceduralTexture* own = copy->GetResolvedTextures()[i];
        ASSERT_NE(nullptr, own);
        Keep(own);
        EXPECT_STREQ(("out" + std::to_string(i)).c_str(), own->GetName());
        EXPECT_EQ(copy, own->GetMaterial());
        EXPECT_NE(0u, own->GetUploadFlags() & ProceduralTexture::kRepointMaterial);
    }
    EXPECT_FALSE(copy->HasFlag(ProceduralMaterial::kFlagInstanceSharesTextures));
    EXPECT_EQ(2u, queue->PendingCount()); // the unlinked source asked for generation, the copy to be loaded
}

// Writes a material little-endian and reads it into a fresh one. Writing is not free of side
// effects: it clears the changed-inputs flag and fills an empty prototype name in the source
// itself, so the checks on the source come straight after the write.
TEST_F(ProceduralMaterialTest, StoredFormKeepsFieldsAndAppliesThePrototypeAndFlagRules)
{
    ProceduralMaterial* source = MakeMaterial(1);
    SubstanceInput input = Input("scale", 0, 3, SubstanceInput::kFlagClamp, -1, 2);
    // Given out of order on purpose; the set keeps its elements sorted, so they are compared as 3,
    // 9.
    input.alteredTexturesUID = { 9, 3 };
    input.componentLabels = { "x", "y" };
    input.enumValues = { { 5, "five" } };
    source->GetInputs() = { input };
    source->SetFlags(ProceduralMaterial::kFlagInputsChangedSinceTransfer | 0x1 | 0x4);
    source->SetSize(6, 7);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, 0));
    EXPECT_FALSE(source->HasFlag(ProceduralMaterial::kFlagInputsChangedSinceTransfer));
    EXPECT_EQ("Rock", source->GetPrototypeName()); // empty prototype name takes the material's

    ProceduralMaterial* copy = Make<ProceduralMaterial>(AwakeFromLoadMode(2));
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(0x4u, copy->GetFlags()); // bits 0 and 16 never survive a read
    EXPECT_EQ(6, copy->GetWidth());
    EXPECT_EQ(7, copy->GetHeight());
    EXPECT_EQ(source->GetTextureIDs(), copy->GetTextureIDs());
    EXPECT_EQ(source->GetPackageID(), copy->GetPackageID());
    ASSERT_EQ(1u, copy->GetInputs().size());
    const SubstanceInput& read = copy->GetInputs()[0];
    EXPECT_EQ("scale", read.name);
    EXPECT_EQ((std::set<uint32_t>{ 3, 9 }), read.alteredTexturesUID);
    EXPECT_EQ((std::vector<std::string>{ "x", "y" }), read.componentLabels);
    ASSERT_EQ(1u, read.enumValues.size());
    EXPECT_EQ("five", read.enumValues[0].text);
    EXPECT_FLOAT_EQ(2.0f, read.maximum);
    EXPECT_EQ("Rock", copy->GetPrototypeName());

    // A truncated stored material is refused without reading past its bytes.
    for (size_t cut : { bytes.size() / 2, bytes.size() - 3 })
    {
        // One cut falls in the middle and one only 3 bytes before the end, so even a nearly
        // complete material has to be refused.
        std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        ProceduralMaterial* broken = Make<ProceduralMaterial>(AwakeFromLoadMode(2));
        EXPECT_FALSE(ReadObjectFromVector(*broken, truncated, 0));
    }
}

// Sends a material, a procedural texture, a plain texture and a plain material through
// RoundTripBigEndian, then looks for chosen byte runs in the big-endian form. The comparison there
// shows that values come back; the byte runs show that they were really stored in the expected
// order.
TEST_F(ProceduralMaterialTest, StoredMaterialsAndTexturesRoundTripBigEndian)
{
    ProceduralMaterial* material = MakeMaterial(2);
    SubstanceInput input = Input("scale", 0, 3, SubstanceInput::kFlagClamp, -1.5f, 2);
    input.value = Value(0.75f);
    input.alteredTexturesUID = { 9, 3 };
    input.componentLabels = { "x", "y" };
    input.enumValues = { { 5, "five" } };
    material->GetInputs() = { input };
    material->SetFlags(0x4 | 0x1000);
    material->SetSize(6, 7);
    // The name must be set before the round trip: an empty one is stored empty by the first write
    // and as Rock by the second, and the two sizes would differ.
    material->SetPrototypeName("Stone");
    ProceduralMaterial* materialCopy = Make<ProceduralMaterial>(AwakeFromLoadMode(2));
    std::vector<uint8_t> big = RoundTripBigEndian(*material, *materialCopy);
    // Width 6 and height 7 lie next to each other as 32-bit numbers, high byte first.
    EXPECT_TRUE(Contains(big, { 0, 0, 0, 6, 0, 0, 0, 7 }));
    // Counts swap, characters do not.
    EXPECT_TRUE(Contains(big, { 0, 0, 0, 5, 'S', 't', 'o', 'n', 'e' }));
    EXPECT_EQ("Stone", materialCopy->GetPrototypeName());
    EXPECT_FLOAT_EQ(0.75f, materialCopy->GetInputs().at(0).value.scalar[0]);

    // The changed-inputs flag is written, cleared in memory and never read back;
    // an empty prototype name is stored empty and read as the material's name.
    material->AddFlags(ProceduralMaterial::kFlagInputsChangedSinceTransfer | 0x1);
    material->SetPrototypeName("");
    ASSERT_TRUE(WriteObjectToVector(*material, big, kSerializedFileIsBigEndian));
    // The stored word is 0x00011005: bit 16 for changed inputs, 0x1000 and 0x4 from before, and
    // 0x1 just added.
    EXPECT_TRUE(Contains(big, { 0x00, 0x01, 0x10, 0x05 }));
    // Writing cleared bit 16 in memory and left bit 0 alone. Reading drops both, hence 0x1004 for
    // the material read below.
    EXPECT_EQ(0x1005u, material->GetFlags());
    EXPECT_EQ("Rock", material->GetPrototypeName());
    ProceduralMaterial* flagged = Make<ProceduralMaterial>(AwakeFromLoadMode(2));
    ASSERT_TRUE(ReadObjectFromVector(*flagged, big, kSerializedFileIsBigEndian));
    EXPECT_EQ(0x1004u, flagged->GetFlags());
    EXPECT_EQ("Rock", flagged->GetPrototypeName());

    ProceduralTexture* output = Make<ProceduralTexture>();
    output->SetName("out");
    output->SetSubstanceTextureUID(0x1234567800000009ull);
    output->SetBakedData({ 1, 2, 3 }, TextureParameters{ 1, 1, 1, 4 });
    output->SetFormat(1);
    ProceduralTexture* outputCopy = Make<ProceduralTexture>();
    big = RoundTripBigEndian(*output, *outputCopy);
    // The 64-bit value is swapped as a whole. Swapping its two halves separately would put the 9
    // ahead of the 0x12345678.
    EXPECT_TRUE(Contains(big, { 0x12, 0x34, 0x56, 0x78, 0, 0, 0, 9 }));
    // A 32-bit count of 3 comes first, and the baked bytes follow in their own order.
    EXPECT_TRUE(Contains(big, { 0, 0, 0, 3, 1, 2, 3 }));
    EXPECT_EQ((std::vector<uint8_t>{ 1, 2, 3 }), outputCopy->GetBakedData());

    Texture2D* texture = Make<Texture2D>();
    texture->SetName("plain");
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    // 2 x 2 pixels of 4 bytes make 16. All values differ, so a swap within the pixel data would be
    // noticed.
    const uint8_t pixels[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    std::memcpy(texture->GetRawImageData(), pixels, sizeof(pixels));
    Texture2D* textureCopy = Make<Texture2D>();
    big = RoundTripBigEndian(*texture, *textureCopy);
    EXPECT_TRUE(Contains(big, { 0, 0, 0, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }));
    // Stops the test before the comparison below could read from an image that was not restored.
    ASSERT_EQ(2, textureCopy->GetDataWidth());
    ASSERT_NE(nullptr, textureCopy->GetRawImageData());
    EXPECT_EQ(0, std::memcmp(pixels, textureCopy->GetRawImageData(), sizeof(pixels)));

    Material* plain = Make<Material>();
    plain->SetName("plain");
    plain->SetCustomRenderQueue(3000);
    plain->SetShaderKeywords({ "GLOW_ON" });
    // Taken by reference, so the entries added below go into the material itself.
    ZelvoPropertySheet& saved = plain->GetSavedProperties();
    saved.GetFloats()[Tintforge::GetPropertyID("_Shininess")] = 0.5f;
    saved.GetColors()[Tintforge::GetPropertyID("_Color")] = ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f);
    ZelvoTexEnv env;
    env.texture = texture->GetInstanceID();
    env.scale = Vector2f(2.0f, 3.0f);
    saved.GetTexEnvs()[Tintforge::GetPropertyID("_MainTex")] = env;
    Material* plainCopy = Make<Material>();
    big = RoundTripBigEndian(*plain, *plainCopy);
    EXPECT_TRUE(Contains(big, { 0x3F, 0x00, 0x00, 0x00 })); // 0.5f
    EXPECT_TRUE(Contains(big, { 0x00, 0x00, 0x0B, 0xB8 })); // 3000
    const ZelvoTexEnv* copiedEnv = plainCopy->GetSavedProperties().FindTexEnv(Tintforge::GetPropertyID("_MainTex"));
    ASSERT_NE(nullptr, copiedEnv);
    // The reference is kept as an instance ID, and in this in-memory round trip the same number
    // has to come back.
    EXPECT_EQ(texture->GetInstanceID(), copiedEnv->texture);
}
} // namespace proceduraltest
