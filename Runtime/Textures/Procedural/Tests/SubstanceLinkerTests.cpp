// Linking through a scripted kit: every failure's message and flag, pushes per
// prototype with renamed collisions, shared records, stored linked data of
// "(Instance)" copies, the baked size and seed inputs, and channel records.

#include "Platform/ProcTex/ScriptedProcTexKit.h"
#include "Runtime/Textures/Procedural/LinkedSubstanceData.h"
#include "Runtime/Textures/Procedural/SubstanceLinker.h"
#include "Runtime/Textures/Procedural/Tests/ProceduralTestEnvironment.h"

namespace proceduraltest
{
using proctex::ScriptedProcTexKit;

// Links against a scripted kit in place of the installed one. Tests script results, collisions and
// input lists on the kit, build materials with MakeMaterial, pass them to PackSubstances and then
// read the kit's records and the materials' linked data.
class SubstanceLinkerTest : public ProceduralTest
{
protected:
    void SetUp() override
    {
        ProceduralTest::SetUp();
        // Keeps the kit that was installed before, for TearDown to put back.
        m_Previous = proctex::SetKitForTesting(&kit);
        package = Make<SubstanceArchive>();
        package->SetAssembly({ 'P', 'T', 'X', 'A' });
        // Lists the one input that MakeMaterial gives each material, so linking succeeds unless a
        // test scripts otherwise.
        kit.inputDescriptions = { { 100, proctex::kInputFloat, "scale" } };
    }
    void TearDown() override
    {
        // The base class is torn down while the scripted kit is still installed, so anything
        // released there meets the kit it was linked with.
        ProceduralTest::TearDown();
        proctex::SetKitForTesting(m_Previous);
    }

    // A material of the prototype with one output (package identifier outputUID) and one input (100).
    ProceduralMaterial* MakeMaterial(const char* prototype, uint32_t outputUID = 7, int lightmapFormat = 0)
    {
        ProceduralMaterial* material = Make<ProceduralMaterial>(AwakeFromLoadMode(2));
        material->SetName(prototype);
        material->SetPrototypeName(prototype);
        material->SetPackageID(package->GetInstanceID());
        ProceduralTexture* texture = Make<ProceduralTexture>();
        // The package identifier sits in the upper 32 bits: output 7 is stored as 7 << 32, and the
        // linker passes on 7.
        texture->SetSubstanceTextureUID(uint64_t(outputUID) << 32);
        texture->SetLightmapFormat(lightmapFormat);
        material->GetTextureIDs().push_back(texture->GetInstanceID());
        SubstanceInput input;
        input.name = "scale";
        input.internalIdentifier = 100;
        material->GetInputs().push_back(input);
        // The linker is called directly in these tests, so the ids set above are resolved to
        // objects here; GetResolvedTextures is read later.
        material->ResolveReferences(false);
        return material;
    }

    ScriptedProcTexKit kit;
    SubstanceArchive* package = nullptr;

private:
    proctex::Kit* m_Previous = nullptr;
};

TEST_F(SubstanceLinkerTest, EveryFailureIsLoggedAndMarksItsMaterials)
{
    struct Case
    {
        const char* operation;
        // Results for successive calls of the operation, 0 being success. SelectOutputs is called
        // once to clear the selection and then per material, so { 3 } fails the clearing and { 0,
        // 6 } fails the material's own selection.
        std::initializer_list<int> results;
        const char* message;
    } cases[] = {
        { "CreateLinkerContext", { 1 }, "Failed to initialize substance linker" },
        { "CreateLinker", { 1 }, "Failed to initialize substance linker" },
        { "PushAssemblyMemory", { 2 }, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)" },
        { "CreateOutputCopy", { 5 }, "Failed to pack substance (ShuffleOutputs, 5)" },
        { "SelectOutputs", { 3 }, "Failed to pack substances (substanceLinkerHandleSelectOutputs)" },
        { "SelectOutputs", { 0, 6 }, "Failed to pack substance (Substance_Linker_Select_Select, 6)" },
        { "Link", { 4 }, "Failed to pack substances (substanceLinkerHandleLink)" },
        { "HandleInit", { 8 }, "Failed to pack substances (substanceHandleInit)" },
    };
    for (const Case& c : cases)
    {
        kit.ScriptResults(c.operation, c.results);
        ProceduralMaterial* material = MakeMaterial("Rock");
        // Cleared after the material is built, so that a match can come from PackSubstances alone.
        log.Clear();
        PackSubstances({ material });
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_TRUE(material->HasFlag(ProceduralMaterial::kFlagUnusable)) << c.message;
        EXPECT_EQ(nullptr, material->IsLinked());
        // Whatever stage failed, no handle may be left behind.
        EXPECT_EQ(0, kit.liveHandles) << c.message;
    }
    // An input the linked handle does not list.
    kit.inputDescriptions = { { 555, proctex::kInputFloat, "other" } };
    // The material still asks for input 100 while the handle lists 555 alone. This failure shows
    // up after the handle exists, so the handle has to be released on the way out.
    ProceduralMaterial* material = MakeMaterial("Rock");
    log.Clear();
    PackSubstances({ material });
    EXPECT_TRUE(log.Contains("Failed to pack substances (SubstanceInputDesc)"));
    EXPECT_TRUE(material->HasFlag(ProceduralMaterial::kFlagUnusable));
    EXPECT_EQ(0, kit.liveHandles);
}

TEST_F(SubstanceLinkerTest, SamePrototypePushesTwiceAndTheSecondTakesRenamedIdentifiers)
{
    // Push numbers count from 0, so this applies to the second push: its output 7 becomes 70 and
    // its input 100 becomes 101.
    kit.ScriptCollisions(1, { { proctex::kCollisionOutput, 7, 70 }, { proctex::kCollisionInput, 100, 101 } });
    kit.inputDescriptions = { { 100, proctex::kInputFloat, "scale" }, { 101, proctex::kInputFloat, "scale" } };
    ProceduralMaterial* first = MakeMaterial("Rock");
    ProceduralMaterial* second = MakeMaterial("Rock");
    PackSubstances({ first, second });
    EXPECT_EQ(2, kit.calls["PushAssemblyMemory"]);
    ASSERT_NE(nullptr, first->IsLinked());
    // Both materials were linked in one run and share a single record, which counts one reference
    // for each.
    ASSERT_EQ(first->GetLinkedData(), second->GetLinkedData());
    EXPECT_EQ(2, first->GetLinkedData()->referenceCount);
    EXPECT_EQ(101u, second->GetInputs()[0].linkedIdentifier);
    // The index is the position in the handle's input list: 101 comes second there, 100 first.
    EXPECT_EQ(1u, second->GetInputs()[0].internalIndex);
    EXPECT_EQ(0u, first->GetInputs()[0].internalIndex);
    // The second's output copy was made from the renamed output.
    ASSERT_EQ(2u, kit.outputCopies.size());
    EXPECT_EQ(7u, kit.outputCopies[0].description.channels[0].sourceOutput);
    EXPECT_EQ(70u, kit.outputCopies[1].description.channels[0].sourceOutput);
    EXPECT_FALSE(package->pushed); // reset for the next run
}

TEST_F(SubstanceLinkerTest, TwoPrototypesOfOnePackagePushOnce)
{
    // The prototypes differ, so one pushed copy of the package serves both. Two materials of the
    // same prototype need a second push, as in the test above.
    PackSubstances({ MakeMaterial("Rock"), MakeMaterial("Moss") });
    EXPECT_EQ(1, kit.calls["PushAssemblyMemory"]);
}

TEST_F(SubstanceLinkerTest, AMaterialWhoseSelectionFailsLeavesTheRun)
{
    ProceduralMaterial* a = MakeMaterial("A");
    ProceduralMaterial* b = MakeMaterial("B");
    ProceduralMaterial* c = MakeMaterial("C");
    // Materials are selected from last to first. The script runs out after the 7, and A's call
    // then succeeds.
    kit.ScriptResults("SelectOutputs", { 0, 0, 7 }); // clear, then C, then B fails, then A
    PackSubstances({ a, b, c });
    EXPECT_TRUE(b->HasFlag(ProceduralMaterial::kFlagUnusable));
    EXPECT_EQ(nullptr, b->GetLinkedData());
    ASSERT_NE(nullptr, a->GetLinkedData());
    EXPECT_EQ(a->GetLinkedData(), c->GetLinkedData());
    // B holds no reference, so the shared record counts A and C alone.
    EXPECT_EQ(2, a->GetLinkedData()->referenceCount);
    // Dropping B does not cause a second link: the remaining selection is linked once.
    EXPECT_EQ(1, kit.calls["Link"]);
    // Each release takes one reference away, and the handle is freed with the last one.
    a->ReleaseLinkedData();
    EXPECT_EQ(1, c->GetLinkedData()->referenceCount);
    c->ReleaseLinkedData();
    EXPECT_EQ(0, kit.liveHandles);
}

TEST_F(SubstanceLinkerTest, InstanceCopiesStoreTheirLinkedBytesInThePackageAndReuseThem)
{
    ProceduralMaterial* first = MakeMaterial("Rock");
    first->AddFlags(ProceduralMaterial::kFlagSharePackageLinkedData);
    PackSubstances({ first });
    ASSERT_TRUE(package->HasLinkedBinaryData("Rock"));
    EXPECT_EQ(package->GetLinkedBinaryData("Rock"), first->GetLinkedData()->bytes);
    // The package keeps the linked bytes and the record merely refers to them, so it must not free
    // them.
    EXPECT_FALSE(first->GetLinkedData()->ownsBytes);
    ProceduralMaterial* second = MakeMaterial("Rock");
    second->AddFlags(ProceduralMaterial::kFlagSharePackageLinkedData);
    PackSubstances({ second });
    // The count is still 1 from the first run: the second material finds bytes stored under its
    // prototype name and skips linking.
    EXPECT_EQ(1, kit.calls["Link"]);
    ASSERT_NE(nullptr, second->IsLinked());
    EXPECT_EQ(package->GetLinkedBinaryData("Rock"), second->GetLinkedData()->bytes);
    // A name that already has data is refused, and the stored bytes stay in place for the records
    // that point at them.
    EXPECT_FALSE(package->SaveLinkedBinaryData("Rock", nullptr, 0));
    EXPECT_TRUE(log.Contains("Trying to save linked substance data to a package that already has it"));
}

TEST_F(SubstanceLinkerTest, BakedOutputSizeMayBeMissingFromTheHandleOnlyWithItsFlag)
{
    // The handle lists input 100 alone in both rounds, so $outputsize (200) is missing each time
    // and the flag alone decides the outcome.
    for (bool baked : { true, false })
    {
        ProceduralMaterial* material = MakeMaterial("Rock");
        SubstanceInput size;
        size.name = "$outputsize";
        size.internalIdentifier = 200;
        // Expected as the integer 6: the fraction is cut off, not rounded. The two scalars left
        // unset arrive as 0.
        size.value.scalar[0] = 6.7f;
        size.value.scalar[1] = 5.0f;
        material->GetInputs().push_back(size);
        if (baked)
            material->AddFlags(ProceduralMaterial::kFlagConstantSizeAndSeed);
        // Drops what an earlier round recorded, so the count below belongs to this material.
        kit.constantInputs.clear();
        PackSubstances({ material });
        EXPECT_EQ(baked, material->IsLinked() != nullptr) << baked;
        EXPECT_EQ(!baked, material->HasFlag(ProceduralMaterial::kFlagUnusable)) << baked;
        if (baked)
        {
            ASSERT_EQ(1u, kit.constantInputs.size());
            EXPECT_EQ(200u, kit.constantInputs[0].first);
            EXPECT_EQ((std::vector<int32_t>{ 6, 5, 0, 0 }), kit.constantInputs[0].second);
            // Marks an input that has no place in the handle. Index 1 is the size, as MakeMaterial
            // added "scale" first.
            EXPECT_EQ(0xFFFFFFFFu, material->GetInputs()[1].internalIndex);
        }
    }
}

TEST_F(SubstanceLinkerTest, OutputCopiesTakeTheChannelRecordsOfTheirLightmapFormat)
{
    ProceduralMaterial* three = MakeMaterial("A", 7, 3);
    ProceduralMaterial* four = MakeMaterial("B", 8, 4);
    ProceduralMaterial* plain = MakeMaterial("C", 9, 0);
    ProceduralTexture* plainTexture = plain->GetResolvedTextures()[0];
    plainTexture->SetAlphaSource(2);
    // Alpha comes from another output, 12, again held in the upper 32 bits.
    plainTexture->SetAlphaSourceUID(uint64_t(12) << 32);
    // A source that is not grayscale supplies its fourth channel, index 3, as checked at the end.
    plainTexture->SetAlphaSourceIsGrayscale(false);
    plainTexture->SetFormat(1);
    PackSubstances({ three, four, plain });
    ASSERT_EQ(3u, kit.outputCopies.size());
    // Puts a record into one comparable value: source output, source channel, then the levels that
    // 0 and 1 map to.
    auto record = [](const proctex::ChannelRecord& r) { return std::make_tuple(r.sourceOutput, r.sourceChannel, r.levelAt0, r.levelAt1); };

    const proctex::ChannelDescription& d3 = kit.outputCopies[0].description;
    EXPECT_EQ(1, d3.levels);
    // Lightmap format 3 fills the three colour channels from source channel 1, inverted: 0 becomes
    // 1 and 1 becomes 0. Alpha takes source channel 0 unchanged.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(std::make_tuple(7u, 1, 1.0f, 0.0f), record(d3.channels[c]));
    EXPECT_EQ(std::make_tuple(7u, 0, 0.0f, 1.0f), record(d3.channels[3]));

    const proctex::ChannelDescription& d4 = kit.outputCopies[1].description;
    EXPECT_EQ(1, d4.levels);
    // Lightmap format 4 keeps each channel in its place and inverts the second alone.
    EXPECT_EQ(std::make_tuple(8u, 0, 0.0f, 1.0f), record(d4.channels[0]));
    EXPECT_EQ(std::make_tuple(8u, 1, 1.0f, 0.0f), record(d4.channels[1]));
    EXPECT_EQ(std::make_tuple(8u, 2, 0.0f, 1.0f), record(d4.channels[2]));
    EXPECT_EQ(std::make_tuple(8u, 3, 0.0f, 1.0f), record(d4.channels[3]));

    const proctex::ChannelDescription& d0 = kit.outputCopies[2].description;
    // Without a lightmap format no levels are applied and the colour channels pass straight
    // through.
    EXPECT_EQ(0, d0.levels);
    EXPECT_EQ(9u, d0.channels[2].sourceOutput);
    EXPECT_EQ(2, d0.channels[2].sourceChannel);
    EXPECT_EQ(12u, d0.channels[3].sourceOutput); // the alpha source's output, its fourth channel
    EXPECT_EQ(3, d0.channels[3].sourceChannel);
    EXPECT_EQ(proctex::kFormatRGBA8, kit.outputCopies[2].formatCode);
    // The first material's texture was left at its default format, which gives PVRTC.
    EXPECT_EQ(proctex::kFormatPVRTC4, kit.outputCopies[0].formatCode);
}
} // namespace proceduraltest
