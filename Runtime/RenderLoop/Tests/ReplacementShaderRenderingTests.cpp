/*
 * Draws visible entries and render items with a replacement shader and checks which subshader each
 * material slot gets. Materials are built with or without a RenderType tag, TestRenderer notes
 * each draw's red and subset in the shared draws list, and the red tells which replacement
 * subshader ran. Naming a tag pairs slots with subshaders by value; an empty name sends every slot
 * to subshader 0.
 */
#include "Runtime/RenderLoop/Tests/RenderLoopTestFixture.h"

#include "Runtime/RenderLoop/ReplacementShaderRendering.h"

using namespace renderlooptest;

namespace
{
class ReplacementShaderTest : public ForwardRenderLoopTest
{
protected:
    // A material whose shader's subshader carries the tag (none when empty).
    Material* TaggedMaterial(const std::string& renderType)
    {
        const std::string tags = renderType.empty() ? "" : "Tags { \"RenderType\" = \"" + renderType + "\" } ";
        // Red 0.9 occurs in neither replacement subshader, so a draw made with the material's own
        // pass would fail the colour checks.
        return MakeMaterialFromText(2000, "SubShader { " + tags + "Pass { Lighting Off Color (0.9, 0, 0, 1) } }");
    }

    // Subshader 0 draws red 0.1 for "Opaque", subshader 1 red 0.2 for "Transparent".
    Shader* MakeReplacement()
    {
        Material* holder = MakeMaterialFromText(
            2000, "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Lighting Off Color (0.1, 0, 0, 1) } } "
                  "SubShader { Tags { \"RenderType\" = \"Transparent\" } Pass { Lighting Off Color (0.2, 0, 0, 1) } }");
        // The holder material only carries the shader; both stay in the fixture's object list and
        // are destroyed in TearDown.
        return holder->GetShader();
    }
};

TEST_F(ReplacementShaderTest, MaterialsTakeTheSubShaderOfTheirTagValueAndUntaggedOnesAreLeftOut)
{
    Shader* replacement = MakeReplacement();
    TestRenderer opaque(1, draws), transparent(2, draws), untagged(3, draws), unmatched(4, draws);
    opaque.materials = {TaggedMaterial("Opaque")->GetInstanceID()};
    transparent.materials = {TaggedMaterial("Transparent")->GetInstanceID()};
    untagged.materials = {TaggedMaterial("")->GetInstanceID()};
    unmatched.materials = {TaggedMaterial("TreeLeaf")->GetInstanceID()};
    // The transparent entry is nearer and added first, yet is expected second: subshader order
    // comes before distance.
    AddEntry(transparent, Vector3f(0, 0, 1));
    AddEntry(untagged, Vector3f(0, 0, 2));
    AddEntry(unmatched, Vector3f(0, 0, 3));
    AddEntry(opaque, Vector3f(0, 0, 4));

    RenderEntriesWithReplacementShader(ViewAlongZ(false).worldToCamera, output.visibleEntries.data(),
                                       output.visibleEntries.size(), *replacement, "RenderType");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].renderer, 1) << "subshader 0 first";
    EXPECT_NEAR(draws[0].passRed, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(draws[0].worldX, 0.0f);
    EXPECT_EQ(draws[1].renderer, 2);
    EXPECT_NEAR(draws[1].passRed, 0.2f, 1e-5f);
    EXPECT_EQ(draws[1].subset, 10);
}

TEST_F(ReplacementShaderTest, WithoutATagEveryMaterialDrawsWithSubShaderZeroNearToFar)
{
    Shader* replacement = MakeReplacement();
    TestRenderer far(1, draws), near(2, draws);
    far.materials = {TaggedMaterial("")->GetInstanceID(), TaggedMaterial("Transparent")->GetInstanceID()};
    near.materials = {TaggedMaterial("Opaque")->GetInstanceID()};
    // Added far first, so that only sorting by distance can put the near renderer ahead.
    AddEntry(far, Vector3f(0, 0, 9));
    AddEntry(near, Vector3f(0, 0, 2));

    RenderEntriesWithReplacementShader(ViewAlongZ(false).worldToCamera, output.visibleEntries.data(),
                                       output.visibleEntries.size(), *replacement, "");
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].renderer, 2);
    for (const Draw& draw : draws)
        EXPECT_NEAR(draw.passRed, 0.1f, 1e-5f);
    EXPECT_EQ(draws[1].subset, 10);
    EXPECT_EQ(draws[2].subset, 11) << "each slot with its own subset";

    // From render items: the items' distances order them.
    std::vector<RenderItem> opaqueItems, transparentItems;
    BuildRenderItems(ViewAlongZ(true), output, opaqueItems, transparentItems);
    // The renderers append to the same list, so the three earlier draws must go before counting
    // again.
    draws.clear();
    RenderItemsWithReplacementShader(ViewAlongZ(true).worldToCamera, opaqueItems, *replacement, "RenderType");
    ASSERT_EQ(draws.size(), 2u) << "the untagged slot is left out";
    // With the tag back in use, the near Opaque slot takes subshader 0 and the far Transparent
    // slot subshader 1.
    EXPECT_EQ(draws[0].renderer, 2);
    EXPECT_EQ(draws[1].subset, 11);
}
}  // namespace
