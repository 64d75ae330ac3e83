// The forward loop's render items: the split at queue 2500, one item per
// material slot, the opaque and transparent orders, and the draws with each
// pass of a material on the recording device.

#include <algorithm>
#include <memory>

#include "Runtime/RenderLoop/Tests/RenderLoopTestFixture.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Textures/BuiltinTextures.h"

using namespace renderlooptest;

namespace
{
// The three queues straddle the limit: 2500 still counts as opaque, 2501 is already transparent.
// Slot s of a test renderer draws subset 10 + s, so the subset index shows which slot an item came
// from even after the slots are divided between two lists.
TEST_F(ForwardRenderLoopTest, EachMaterialSlotIsAnItemSplitAtQueue2500)
{
    TestRenderer renderer(1, draws);
    renderer.materials = {MakeMaterial(2500)->GetInstanceID(), MakeMaterial(2501)->GetInstanceID(),
                          MakeMaterial(2000)->GetInstanceID()};
    AddEntry(renderer, Vector3f(0, 0, 5));

    std::vector<RenderItem> opaque, transparent;
    BuildRenderItems(ViewAlongZ(false), output, opaque, transparent);
    // The sizes are asserted rather than expected because the lines below index into the lists,
    // and a fatal failure leaves the test before an out-of-range access.
    ASSERT_EQ(opaque.size(), 2u);
    ASSERT_EQ(transparent.size(), 1u);
    // Before sorting, items stand in slot order within their list: slot 0 with queue 2500, then
    // slot 2 with queue 2000. The sort below has to swap them, so the last check can't pass by
    // accident.
    EXPECT_EQ(opaque[0].queue, 2500);
    EXPECT_EQ(opaque[0].subsetIndex, 10);
    EXPECT_EQ(opaque[1].queue, 2000);
    EXPECT_EQ(opaque[1].subsetIndex, 12);
    EXPECT_EQ(transparent[0].queue, 2501);
    EXPECT_EQ(transparent[0].subsetIndex, 11);
    SortOpaqueItems(opaque);
    EXPECT_EQ(opaque[0].queue, 2000) << "lower queues first";
}

TEST_F(ForwardRenderLoopTest, ItemsOfManyRenderersSharingManyMaterialsKeepTheirOwnMaterialShaderAndQueue)
{
    // More materials than the items remember at once, met in an order that keeps coming back to them.
    std::vector<Material*> materials;
    // Queues run from 2480 to 2519, so materials 0 to 20 land in the opaque list and 21 to 39 in
    // the transparent one. Both lists are filled by the same material sequence.
    for (int m = 0; m < 40; ++m)
        materials.push_back(MakeMaterial(2480 + m));
    // The renderers are held by pointer because the entries keep their addresses; a plain vector
    // of renderers would move them as it grows.
    std::vector<std::unique_ptr<TestRenderer>> renderers;
    for (int r = 0; r < 120; ++r)
    {
        renderers.push_back(std::make_unique<TestRenderer>(r, draws));
        // Since 7 and 40 have no common factor, slot 0 visits all 40 materials in each run of 40
        // renderers, in leaps, while slot 1 walks through them one by one. Renderer 1 gets
        // materials 7 and 1, renderer 2 gets 14 and 2; renderer 20 gets material 20 twice.
        renderers.back()->materials = {materials[static_cast<size_t>(r * 7 % 40)]->GetInstanceID(),
                                       materials[static_cast<size_t>(r % 40)]->GetInstanceID()};
        AddEntry(*renderers.back(), Vector3f(0, 0, 5));
    }

    std::vector<RenderItem> opaque, transparent;
    BuildRenderItems(ViewAlongZ(false), output, opaque, transparent);
    // 120 renderers with two slots each give 240 items. The sum also catches an item that is lost
    // or put in both lists.
    EXPECT_EQ(opaque.size() + transparent.size(), 240u);
    for (const std::vector<RenderItem>* list : {&opaque, &transparent})
        for (const RenderItem& item : *list)
        {
            // The cast back to the test type is valid because this test adds no other kind of
            // renderer. The expected material is then looked up through the renderer's own slot
            // list, independently of what the item remembers, so a stale remembered material,
            // shader or queue shows up.
            const auto& renderer = static_cast<const TestRenderer&>(*item.entry->renderer);
            const Material* expected = static_cast<Material*>(
                Object::IDToPointer(renderer.materials[static_cast<size_t>(item.materialSlot)]));
            ASSERT_EQ(item.material, expected) << "item " << item.order;
            EXPECT_EQ(item.shader, expected->GetShader()) << "item " << item.order;
            EXPECT_EQ(item.queue, expected->GetRenderQueue()) << "item " << item.order;
            // Being in the opaque list and having a queue of at most 2500 must agree both ways: an
            // item at 2500 in the transparent list fails just as one at 2501 in the opaque list
            // does.
            EXPECT_EQ(list == &opaque, item.queue <= 2500) << "item " << item.order;
        }
}

// The renderers of a sorted list in order, leaving one out.
std::vector<const BaseRenderer*> RenderersInOrder(const std::vector<RenderItem>& items, const BaseRenderer* leftOut)
{
    // A renderer appears once per item, so one with several slots would be listed several times.
    // Passing null leaves nobody out, as entries here point to real renderers.
    std::vector<const BaseRenderer*> order;
    for (const RenderItem& item : items)
        if (item.entry->renderer != leftOut)
            order.push_back(item.entry->renderer);
    return order;
}

TEST_F(ForwardRenderLoopTest, TheOrderIsTheSameWhateverTheSpreadOfTheKeys)
{
    // Keys that differ in a few bits sort in a packed form; one renderer that differs from the rest
    // in every key sorts them all by the whole keys. The others must keep their order.
    std::vector<Material*> materials;
    // Materials 0 to 2 are opaque and 3 and 4 transparent, so of the 60 renderers 36 go to one
    // list and 24 to the other, and both sorts have real work to do.
    for (int m = 0; m < 5; ++m)
        materials.push_back(MakeMaterial(m < 3 ? 2000 : 3000));
    std::vector<std::unique_ptr<TestRenderer>> renderers;
    for (int r = 0; r < 60; ++r)
    {
        renderers.push_back(std::make_unique<TestRenderer>(r, draws));
        TestRenderer& renderer = *renderers.back();
        renderer.materials = {materials[static_cast<size_t>(r % 5)]->GetInstanceID()};
        // The sorting order cycles through 0 to 3 and the material through five values, so a pair
        // must be a multiple of 20 apart to agree in both. Renderers 33 at (2, 0, 1) and 53 at (1,
        // 0, 2) do: material 3, order 1, and a squared distance of 5 each, which leaves only their
        // place in the culling output to order them.
        renderer.SetSortingLayerAndOrder(0, static_cast<int16_t>(r % 4));
        // Repeated positions give ties that only the culling order breaks.
        AddEntry(renderer, Vector3f(float(r % 7) - 3.0f, 0.0f, float(1 + r * 5 % 11)));
    }
    // These lists are the reference: they are sorted before the odd renderer joins, while the keys
    // still differ in few bits.
    std::vector<RenderItem> narrowOpaque, narrowTransparent;
    BuildRenderItems(ViewAlongZ(false), output, narrowOpaque, narrowTransparent);
    SortOpaqueItems(narrowOpaque);
    SortTransparentItems(narrowTransparent);

    // One round widens the keys of the opaque list through material 0, the other those of the
    // transparent list through material 3. The list that is not widened must come out the same as
    // well.
    for (int m : {0, 3})
    {
        TestRenderer wide(100, draws);
        wide.materials = {materials[static_cast<size_t>(m)]->GetInstanceID()};
        // Layer 300 beats the others' layer 0, and the layer is the first key of both sorts. That
        // fixes the odd renderer's place at the end, whatever its remaining keys say.
        wide.SetSortingLayerAndOrder(300, 30000);
        // The remaining keys are pushed far from the others' values too, so that no single key
        // stays narrow. The squared distance for a depth of 1e15 is about 1e30, still finite in a
        // float.
        wide.SetLightmapIndexInt(3);
        wide.staticBatchID = 1 << 20;
        wide.distanceSortingOrder = 65535;
        const size_t kept = output.visibleEntries.size();
        AddEntry(wide, Vector3f(0, 0, 1e15f));
        std::vector<RenderItem> opaque, transparent;
        BuildRenderItems(ViewAlongZ(false), output, opaque, transparent);
        SortOpaqueItems(opaque);
        SortTransparentItems(transparent);
        output.visibleEntries.resize(kept);
        // Material 0 has queue 2000 and material 3 queue 3000, so this picks the list that
        // received the odd renderer.
        std::vector<RenderItem>& widened = m < 3 ? opaque : transparent;
        ASSERT_FALSE(widened.empty());
        EXPECT_EQ(widened.back().entry->renderer, &wide) << "the highest sorting layer goes last";
        // With the odd renderer left out, the order must equal the reference exactly. Comparing
        // renderers is enough to identify items here because each has a single slot.
        EXPECT_EQ(RenderersInOrder(opaque, &wide), RenderersInOrder(narrowOpaque, nullptr)) << m;
        EXPECT_EQ(RenderersInOrder(transparent, &wide), RenderersInOrder(narrowTransparent, nullptr)) << m;
    }
}

TEST_F(ForwardRenderLoopTest, ASceneDrawsInTheOrderOfItsBuiltAndSortedLists)
{
    // The scene makes its sort keys as it builds its lists: its draws must follow the lists the sorts
    // give, through every key, both lists and renderers of several slots.
    std::vector<Material*> materials;
    // The queues come out as 1990, 2000, 1990, 2000, 3000 and 3001: two materials share each
    // opaque queue, so the later keys matter there, while the transparent ones are told apart by
    // queue.
    for (int m = 0; m < 6; ++m)
        materials.push_back(MakeMaterial(m < 4 ? 1990 + m % 2 * 10 : 3000 + m % 2));
    std::vector<std::unique_ptr<TestRenderer>> renderers;
    for (int r = 0; r < 48; ++r)
    {
        renderers.push_back(std::make_unique<TestRenderer>(r, draws));
        TestRenderer& renderer = *renderers.back();
        renderer.materials = {materials[static_cast<size_t>(r % 6)]->GetInstanceID()};
        // Every fifth renderer gets a second slot three materials further on, which can fall into
        // the other list. Renderer 25 has material 1 (queue 2000) in slot 0 and material 4 (queue
        // 3000) in slot 1, so it is drawn in both halves of the scene.
        if (r % 5 == 0)
            renderer.materials.push_back(materials[static_cast<size_t>((r + 3) % 6)]->GetInstanceID());
        // The layer is 1 for every third renderer and 0 otherwise, and the order runs from -2 to
        // 1, so negative values pass through the keys too.
        renderer.SetSortingLayerAndOrder(static_cast<int16_t>(r % 3 == 0), static_cast<int16_t>(r % 4 - 2));
        renderer.SetLightmapIndexInt(r % 7 == 0 ? 2 : -1);
        // Renderers 0, 9, 18 and so on alternate between static batches 1 and 2; the others have
        // 0, which stands for no batch. The cycle lengths of the keys differ, so they combine in
        // many ways instead of rising and falling together.
        renderer.staticBatchID = r % 9 == 0 ? 1 + r % 2 : 0;
        renderer.distanceSortingOrder = static_cast<uint16_t>(r % 2);
        // Repeated positions give ties that only the culling order breaks.
        AddEntry(renderer, Vector3f(float(r % 5), 0.0f, float(1 + r * 7 % 13)));
    }
    std::vector<RenderItem> opaque, transparent;
    BuildRenderItems(ViewAlongZ(false), output, opaque, transparent);
    SortOpaqueItems(opaque);
    SortTransparentItems(transparent);
    // Renderer r notes its draws under ID r.
    auto idOf = [&](const BaseRenderer* renderer)
    {
        // The index found equals the ID because renderer r was pushed at position r. A pointer
        // that isn't in the list would give 48, which matches no draw, so a mistake makes the
        // comparison fail instead of passing.
        return static_cast<int>(std::find_if(renderers.begin(), renderers.end(),
                                             [&](const auto& r) { return r.get() == renderer; }) -
                                renderers.begin());
    };
    // The expected sequence is the whole opaque list followed by the whole transparent one. Each
    // item gives one pair because these materials have a single pass; with more passes there would
    // be several draws per item.
    std::vector<std::pair<int, int>> expected;
    for (const std::vector<RenderItem>* list : {&opaque, &transparent})
        for (const RenderItem& item : *list)
            expected.emplace_back(idOf(item.entry->renderer), item.subsetIndex);

    // This call builds and sorts its own lists from the same culling output. The lists above are
    // not handed over, so the comparison sets two separate paths to the order side by side.
    RenderForwardScene(ViewAlongZ(false), output);
    // Renderer and subset are compared together: the renderer alone would not show two slots of
    // one renderer changing places.
    std::vector<std::pair<int, int>> drawn;
    for (const Draw& draw : draws)
        drawn.emplace_back(draw.renderer, draw.subset);
    EXPECT_EQ(drawn, expected);
}

TEST_F(ForwardRenderLoopTest, ItemsThatTieAreSortedIntoCullingOrderFromAnyOrder)
{
    // Equal keys but for the culling order, handed over reversed: the sorts put them back.
    const int32_t materials[] = {MakeMaterial(2000)->GetInstanceID(), MakeMaterial(3000)->GetInstanceID()};
    // The two materials alternate, so renderers 0, 2 and 4 make up the opaque list and 1, 3 and 5
    // the transparent one. All stand at the same spot, which makes the distances equal as well.
    std::vector<std::unique_ptr<TestRenderer>> renderers;
    for (int r = 0; r < 6; ++r)
    {
        renderers.push_back(std::make_unique<TestRenderer>(r, draws));
        renderers.back()->materials = {materials[r % 2]};
        AddEntry(*renderers.back(), Vector3f(0, 0, 2));
    }
    std::vector<RenderItem> opaque, transparent;
    BuildRenderItems(ViewAlongZ(false), output, opaque, transparent);
    // The copies are taken before the reversal, while the lists are still in the order of the
    // culling output. A sort that merely kept the order of equal items would leave them reversed
    // and fail, so the culling order has to be part of the comparison.
    std::vector<RenderItem> inOrder[2] = {opaque, transparent};
    std::reverse(opaque.begin(), opaque.end());
    std::reverse(transparent.begin(), transparent.end());
    SortOpaqueItems(opaque);
    SortTransparentItems(transparent);
    EXPECT_EQ(RenderersInOrder(opaque, nullptr), RenderersInOrder(inOrder[0], nullptr));
    EXPECT_EQ(RenderersInOrder(transparent, nullptr), RenderersInOrder(inOrder[1], nullptr));
}

TEST_F(ForwardRenderLoopTest, TransparentItemsFarToNearByViewDepthOrBySquaredDistance)
{
    // A is straight ahead at depth 5 (distance 5); B is off to the side at depth 4 (distance about 10.8).
    TestRenderer a(1, draws), b(2, draws);
    // Both renderers use the same material, so neither queue, shader nor material can decide, and
    // the distance measure alone sets the order.
    const int32_t glass = MakeMaterial(3000)->GetInstanceID();
    a.materials = {glass};
    b.materials = {glass};
    AddEntry(a, Vector3f(0, 0, 5));
    AddEntry(b, Vector3f(10, 0, 4));

    const struct
    {
        bool byDepth;
        // The ID of the renderer that must be drawn first. By depth 5 beats 4 and A leads; by
        // squared distance B's 10 * 10 + 4 * 4 = 116 beats A's 25 and B leads.
        int first;
    } cases[] = {{true, 1}, {false, 2}};
    for (const auto& c : cases)
    {
        // The lists are rebuilt in each round because the distance measure comes from the view
        // given to the builder; sorting the old items again would keep the old measure.
        std::vector<RenderItem> opaque, transparent;
        BuildRenderItems(ViewAlongZ(c.byDepth), output, opaque, transparent);
        SortTransparentItems(transparent);
        ASSERT_EQ(transparent.size(), 2u);
        EXPECT_EQ(static_cast<const TestRenderer*>(transparent[0].entry->renderer), c.first == 1 ? &a : &b)
            << (c.byDepth ? "by view depth" : "by squared distance");
    }
}

TEST_F(ForwardRenderLoopTest, OpaqueItemsByQueueThenMaterialThenNearToFar)
{
    TestRenderer near1(1, draws), far1(2, draws), near2(3, draws), early(4, draws);
    Material* first = MakeMaterial(2000);
    Material* second = MakeMaterial(2000);
    near1.materials = {first->GetInstanceID()};
    far1.materials = {first->GetInstanceID()};
    near2.materials = {second->GetInstanceID()};
    early.materials = {MakeMaterial(1000)->GetInstanceID()};
    // Entries are added in an order that matches neither the queue nor the distance, so the result
    // can't come from the culling order. The renderer with queue 1000 stands farthest away, at 20,
    // and must still lead.
    AddEntry(far1, Vector3f(0, 0, 9));
    AddEntry(near2, Vector3f(0, 0, 1));
    AddEntry(near1, Vector3f(0, 0, 2));
    AddEntry(early, Vector3f(0, 0, 20));

    std::vector<RenderItem> opaque, transparent;
    BuildRenderItems(ViewAlongZ(false), output, opaque, transparent);
    SortOpaqueItems(opaque);
    ASSERT_EQ(opaque.size(), 4u);
    EXPECT_EQ(opaque[0].entry->renderer, &early);
    // One material's items stay together, so the pass set-up is shared.
    const bool firstBeforeSecond = first->GetInstanceID() < second->GetInstanceID();
    // Which material goes first depends on the instance IDs, so both outcomes are written out.
    // Within the first material the renderer at depth 2 precedes the one at 9; near2, though
    // nearest at depth 1, may not slip in between them.
    const BaseRenderer* expected[] = {firstBeforeSecond ? &near1 : &near2, firstBeforeSecond ? &far1 : &near1,
                                      firstBeforeSecond ? &near2 : &far1};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(opaque[static_cast<size_t>(i + 1)].entry->renderer, expected[i]) << i;
}

TEST_F(ForwardRenderLoopTest, DrawsEveryPassOpaqueFirstAndSkipsMatricesWithoutVolume)
{
    TestRenderer glass(1, draws), wall(2, draws), squashed(3, draws), broken(4, draws);
    glass.materials = {MakeMaterial(3000)->GetInstanceID()};
    wall.materials = {MakeMaterial(2000, 2)->GetInstanceID()};
    // The two renderers that must vanish use the wall's own material, so their missing draws can
    // only be due to their matrices.
    squashed.materials = wall.materials;
    broken.materials = wall.materials;
    AddEntry(glass, Vector3f(1, 0, 3));
    AddEntry(wall, Vector3f(2, 0, 6));
    Matrix4x4f zero;
    // A scale of zero on all axes flattens the object to a point. The next matrix fails in another
    // way: it has a NaN in its translation, which any comparison on its values has to cope with.
    zero.SetScale(Vector3f(0, 0, 0));
    AddEntry(squashed, Vector3f(0, 0, 4), zero);
    Matrix4x4f notFinite;
    notFinite.SetTranslate(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    AddEntry(broken, Vector3f(0, 0, 4), notFinite);

    RenderForwardScene(ViewAlongZ(false), output);
    // The material of queue 2000 was made with two passes, so the wall accounts for two draws in a
    // row. Had the flattened or the NaN renderer been let through, each would add two more.
    ASSERT_EQ(draws.size(), 3u) << "two passes of the wall, one of the glass, nothing of the others";
    EXPECT_EQ(draws[0].renderer, 2);
    EXPECT_EQ(draws[1].renderer, 2);
    EXPECT_EQ(draws[2].renderer, 1);
    EXPECT_EQ(draws[0].subset, 10);
    // The entries without a matrix of their own are placed by their position, so the recorded x
    // tells the wall at 2 from the glass at 1. Drawing the glass with the matrix left from the
    // wall would give 2 here.
    EXPECT_FLOAT_EQ(draws[0].worldX, 2.0f) << "each draw with its own world matrix";
    EXPECT_FLOAT_EQ(draws[2].worldX, 1.0f);
}
}  // namespace

namespace
{
TEST_F(ForwardRenderLoopTest, ConsecutiveItemsOfOneMaterialShareOnePassSetUp)
{
    TestRenderer a(1, draws), b(2, draws), c(3, draws);
    Material* shared = MakeMaterial(2000);
    a.materials = {shared->GetInstanceID()};
    b.materials = {shared->GetInstanceID()};
    c.materials = {MakeMaterial(2000)->GetInstanceID()};
    // The other material's renderer is culled between the two that share one. In culling order the
    // loop would need three set-ups; sorting by material brings the two together and makes it two.
    AddEntry(a, Vector3f(0, 0, 1));
    AddEntry(c, Vector3f(0, 0, 2));
    AddEntry(b, Vector3f(0, 0, 3));

    // The recorder keeps adding calls, so it is emptied just before the scene, and the counts
    // below then cover this scene alone.
    device.calls.clear();
    RenderForwardScene(ViewAlongZ(false), output);
    EXPECT_EQ(draws.size(), 3u);
    // One pass set-up (shaders, then states) for the shared material and one for the other; a world matrix per draw.
    EXPECT_EQ(device.CallsNamed("SetShaders").size(), 2u);
    EXPECT_EQ(device.CallsNamed("SetWorldMatrix").size(), 3u);
}
}  // namespace

namespace
{
// Builds the text of one pass, to be strung together into a shader. The red value works as the
// pass's label: lighting is off and the colour is constant, so the red recorded at a draw tells
// which pass drew it. Extra tags go inside the same tag block, after the light mode.
std::string LitPass(const char* lightMode, float red, const char* extraTags = "")
{
    return std::string(" Pass { Tags { \"LightMode\" = \"") + lightMode + "\" " + extraTags +
           " } Lighting Off Color (" + std::to_string(red) + ", 0, 0, 1) }";
}

TEST_F(ForwardRenderLoopTest, PassesByLightModeAdditiveOncePerLightAndSoftVegetationSkipped)
{
    TestRenderer renderer(1, draws);
    // Five passes with reds 0.1 to 0.5. The fourth asks for soft vegetation and the fifth is a
    // shadow caster pass; neither may show up among the draws.
    renderer.materials = {MakeMaterialWithPasses(2000, LitPass("ForwardBase", 0.1f) + LitPass("ForwardAdd", 0.2f) +
                                                           LitPass("Always", 0.3f) +
                                                           LitPass("Always", 0.4f, "\"RequireOptions\" = \"SoftVegetation\"") +
                                                           LitPass("ShadowCaster", 0.5f))
                              ->GetInstanceID()};
    AddEntry(renderer, Vector3f(0, 0, 5));

    // Two important point lights on the object: two additive passes.
    std::vector<Light> lights(2);
    ActiveLightList active;
    for (Light& light : lights)
        AddActivePointLight(light, Vector3f(0, 0, 5), active);
    ObjectLightLists lists;
    // Object i owns the indices from offsets[i] up to, but not including, offsets[i + 1]. With
    // offsets 0 and 2 the single object has both lights.
    lists.offsets = {0, 2};
    lists.indices = {0, 1};
    RenderView view = ViewAlongZ(false);
    view.activeLights = &active;
    view.objectLights = &lists;

    RenderForwardScene(view, output);
    std::vector<float> reds;
    // Rounding to one decimal gives the same float as the literal: 0.2 times 10 rounds to 2, and 2
    // / 10 is 0.2f again. The reds can then be compared exactly as a list.
    for (const Draw& draw : draws)
        reds.push_back(std::round(draw.passRed * 10.0f) / 10.0f);
    // The additive pass stands between the other two in the shader and is drawn twice in place,
    // once per light, before the loop goes on to the next pass of the item.
    EXPECT_EQ(reds, (std::vector<float>{0.1f, 0.2f, 0.2f, 0.3f}));

    // Without lights the additive pass is not drawn at all.
    draws.clear();
    // The new view has no light lists. What remains is the base pass and the plain pass of red
    // 0.3.
    RenderForwardScene(ViewAlongZ(false), output);
    EXPECT_EQ(draws.size(), 2u);
}

TEST_F(ForwardRenderLoopTest, AdditivePassesOfLocalLightsScissorToTheLightsPartOfTheCameraAndRestoreTheScissor)
{
    TestRenderer renderer(1, draws);
    renderer.materials = {
        MakeMaterialWithPasses(2000, LitPass("ForwardBase", 0.1f) + LitPass("ForwardAdd", 0.2f))->GetInstanceID()};
    AddEntry(renderer, Vector3f(0, 0, 5));
    // Two directional lights, the first the base pass's main light and the second additive, and an
    // additive point light over a quarter of the camera's width and height.
    std::vector<Light> lights(3);
    ActiveLightList active;
    for (Light& light : lights)
        AddActivePointLight(light, Vector3f(0, 0, 5), active);
    for (int i = 0; i < 2; ++i)
    {
        // The type is changed both on the light and in its active-list entry, which has a copy of
        // its own. The screen rectangle is widened to the full camera, so these two lights have no
        // part of the view to be limited to.
        lights[size_t(i)].type = kLightDirectional;
        lights[size_t(i)].Refresh();
        active.lights[size_t(i)].type = kLightDirectional;
        active.lights[size_t(i)].screenRect = Rectf(0, 0, 1, 1);
    }
    // Fractions of the camera rectangle: x, y, width, height. On the camera at (10, 20) of size
    // 200 by 100 this becomes x = 10 + 0.25 * 200 = 60, y = 20 + 0.5 * 100 = 70, width 0.5 * 200 =
    // 100 and height 0.25 * 100 = 25.
    active.lights[2].screenRect = Rectf(0.25f, 0.5f, 0.5f, 0.25f);
    ObjectLightLists lists;
    lists.offsets = {0, 3};
    lists.indices = {0, 1, 2};
    RenderView view = ViewAlongZ(false);
    view.activeLights = &active;
    view.objectLights = &lists;
    view.cameraRect = Rectf(10, 20, 200, 100);
    // With the origin at the bottom left, the computed y of 70 reaches the device as it is. A
    // top-left origin would need the rectangle flipped, and the expected numbers would change.
    device.SetUsesBottomLeftWindowOrigin(true);

    auto scissorCalls = [this] {
        std::vector<std::string> names;
        // Both kinds of scissor call go into one list, so their order is checked along with their
        // numbers; all other device calls are skipped.
        for (const RecordingGfxDevice::Call& call : device.calls)
            if (call.name == "SetScissorRect")
                names.push_back("SetScissorRect(" + std::to_string(call.ints[0]) + "," + std::to_string(call.ints[1]) +
                                "," + std::to_string(call.ints[2]) + "," + std::to_string(call.ints[3]) + ")");
            else if (call.name == "DisableScissor")
                names.emplace_back(call.name);
        return names;
    };
    RenderForwardScene(view, output);
    EXPECT_EQ(draws.size(), 3u) << "the base pass and two additive passes";
    // One rectangle and one reset for two additive passes: the directional light's pass sets no
    // scissor of its own. The reset matters because whatever is drawn next would otherwise be cut
    // to the point light's part.
    EXPECT_EQ(scissorCalls(), (std::vector<std::string>{"SetScissorRect(60,70,100,25)", "DisableScissor"}));

    // A scissor on before the scene is set again after the light's.
    device.SetScissorRect(1, 2, 3, 4);
    // Clearing after the scissor was set keeps the test's own call out of the list. The device
    // still holds that scissor, which is what the loop must find and put back instead of turning
    // scissoring off.
    device.calls.clear();
    RenderForwardScene(view, output);
    EXPECT_EQ(scissorCalls(), (std::vector<std::string>{"SetScissorRect(60,70,100,25)", "SetScissorRect(1,2,3,4)"}));
}

// The lightmap state each draw saw: "LIGHTMAP_ON", "DIRLIGHTMAP_ON", "zelvo_LightmapST" and the
// x scale of "zelvo_LightmapMatrix".
struct LightmapSeen
{
    // The ID given to the renderer, which lets the checks pick the right expectation without
    // relying on the draw order.
    int renderer;
    bool on, directional;
    Vector4f scaleOffset;
    // Element (0, 0) of the matrix, enough to tell a set-up matrix from one left alone.
    float matrixScaleX;
};

class LightmapSeeingRenderer : public TestRenderer
{
public:
    LightmapSeeingRenderer(int id, std::vector<Draw>& draws, std::vector<LightmapSeen>& seen)
        : TestRenderer(id, draws), m_ID(id), m_Seen(seen)
    {
    }
    // Reads the state from inside the draw, since the loop may change keywords and values again
    // for the next item. Looking after the scene would show the last state only.
    void Render(int subsetIndex, const VertexChannelBinding& channels) override
    {
        TestRenderer::Render(subsetIndex, channels);
        const BuiltinShaderParamValues& values = GetGfxDevice()->GetBuiltinParamValues();
        // The indices are looked up by name at each draw. The results of the look-ups aren't
        // checked here; a missing parameter would leave index 0 and show up as a wrong value in
        // the test.
        int st = 0, matrix = 0;
        FindBuiltinVectorParam("zelvo_LightmapST", st);
        FindBuiltinMatrixParam("zelvo_LightmapMatrix", matrix);
        const ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
        m_Seen.push_back(LightmapSeen{m_ID, keywords.IsEnabled(GetShaderKeywordIndex("LIGHTMAP_ON")),
                                      keywords.IsEnabled(GetShaderKeywordIndex("DIRLIGHTMAP_ON")),
                                      values.GetVectorParam(st), values.GetMatrixParam(matrix).Get(0, 0)});
    }

private:
    int m_ID;
    // A reference to the test's own list, shared by several renderers so that their records stand
    // in draw order. The list must outlive them.
    std::vector<LightmapSeen>& m_Seen;
};

TEST_F(ForwardRenderLoopTest, EachPassSetsUpItsRenderersLightmapAndVertexPassesItsTextureMatrix)
{
    LightmapSettings* lightmaps = static_cast<LightmapSettings*>(CreateManagerFromCode(kLightmapSettingsClassID));
    SetManagerInContext(ManagerContext::kLightmapSettings, lightmaps);
    Object* texture = Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault);
    LightmapData entry;
    // The lightmap entry refers to its texture by instance ID. It becomes entry 0 of the list, the
    // one that lightmap index 0 selects below.
    entry.m_Lightmap = texture->GetInstanceID();
    lightmaps->SetLightmaps({entry});

    std::vector<LightmapSeen> seen;
    LightmapSeeingRenderer baked(1, draws, seen), plain(2, draws, seen), vertexLit(3, draws, seen);
    // One material for the first two: only the lightmap tells their states apart.
    const int32_t base = MakeMaterialWithPasses(2000, LitPass("ForwardBase", 0.1f))->GetInstanceID();
    baked.materials = {base};
    plain.materials = {base};
    vertexLit.materials = {MakeMaterialWithPasses(2000, LitPass("VertexLM", 0.2f))->GetInstanceID()};
    baked.SetLightmapIndexInt(0);
    // The first two numbers are the scale and the last two the offset. All four differ, so swapped
    // or mixed-up components would be noticed.
    baked.SetLightmapTilingOffset(Vector4f(0.5f, 0.25f, 0.125f, 0.75f));
    vertexLit.SetLightmapIndexInt(0);
    vertexLit.SetLightmapTilingOffset(Vector4f(2, 2, 0, 0));
    AddEntry(baked, Vector3f(0, 0, 1));
    AddEntry(plain, Vector3f(0, 0, 2));
    AddEntry(vertexLit, Vector3f(0, 0, 3));

    RenderForwardScene(ViewAlongZ(false), output);
    ASSERT_EQ(seen.size(), 3u);
    for (const LightmapSeen& s : seen)
    {
        SCOPED_TRACE(s.renderer);
        // Renderer 2 was given no lightmap index and must see the keyword off although it shares
        // its material, and so its pass, with renderer 1. That fails if the pass set-up of
        // renderer 1 is reused as it is.
        EXPECT_EQ(s.on, s.renderer != 2);
        EXPECT_FALSE(s.directional);
        if (s.renderer == 1)
        {
            EXPECT_EQ(s.scaleOffset, Vector4f(0.5f, 0.25f, 0.125f, 0.75f));
        }
        if (s.renderer == 3)
        {
            EXPECT_EQ(s.scaleOffset, Vector4f(2, 2, 0, 0));
            EXPECT_FLOAT_EQ(s.matrixScaleX, 2.0f) << "the vertex pass's texture matrix";
        }
    }

    // The manager is taken out of the context before it is destroyed, so the context never points
    // to a dead object. The texture goes last, once nothing set up here refers to it.
    SetManagerInContext(ManagerContext::kLightmapSettings, nullptr);
    DestroySingleObject(lightmaps);
    // The built-in lightmap environment must not keep the texture.
    BindBuiltinTextureProperties();
    DestroySingleObject(texture);
}

TEST_F(ForwardRenderLoopTest, CustomRenderablesDrawBeforeTheFirstItemOfAHigherQueueInTheirOwnPass)
{
    // Custom renderables are registered with the camera manager, which may not be running yet; it
    // is started only if missing.
    if (GetCameraManager() == nullptr)
        StartCameraServices();
    TestRenderer wall(1, draws), early(2, draws), glass(3, draws), late(4, draws);
    wall.materials = {MakeMaterial(2000)->GetInstanceID()};
    early.materials = {MakeMaterial(2800)->GetInstanceID()};
    glass.materials = {MakeMaterial(3000)->GetInstanceID()};
    late.materials = {MakeMaterial(3100)->GetInstanceID()};
    for (TestRenderer* renderer : {&wall, &early, &glass, &late})
        AddEntry(*renderer, Vector3f(0, 0, 5));
    const int32_t queues[] = {-5, 1000, 2500, 3000, 4000, 5000};
    std::vector<std::unique_ptr<NotingRenderable>> renderables;
    for (const int32_t queue : queues)
    {
        // IDs are 100 + queue / 100, which keeps them apart from renderers 1 to 4: queue 1000
        // becomes 110, 2500 becomes 125 and 4000 becomes 140. The division truncates, so -5
        // becomes 100 and 5000 becomes 150; neither may appear in the results.
        renderables.push_back(std::make_unique<NotingRenderable>(100 + queue / 100, draws));
        GetCameraManager()->AddCustomRenderable(renderables.back().get(), queue);
    }

    // Below 0 and from 5000 up belong to no pass; 2500 is the opaque pass's last.
    const struct
    {
        bool transparentPass;
        // At equal queues the custom renderable goes first: 130 (queue 3000) comes before renderer
        // 3 of queue 3000. What no item follows is drawn at the end, like 140. Without the
        // transparent pass 130 and 140 drop out, while the transparent items 2, 3 and 4 are still
        // drawn.
        std::vector<int> order;
    } cases[] = {{true, {110, 1, 125, 2, 130, 3, 4, 140}}, {false, {110, 1, 125, 2, 3, 4}}};
    for (const auto& c : cases)
    {
        draws.clear();
        RenderView view = ViewAlongZ(false);
        view.transparentPass = c.transparentPass;
        RenderForwardScene(view, output);
        std::vector<int> order;
        for (const Draw& draw : draws)
            order.push_back(draw.renderer);
        EXPECT_EQ(order, c.order) << "transparent pass " << c.transparentPass;
    }
    // The manager refers to the renderables by address, and they are destroyed when the test ends,
    // so each is taken off its list first.
    for (const auto& renderable : renderables)
        GetCameraManager()->RemoveCustomRenderable(renderable.get());
}

TEST_F(ForwardRenderLoopTest, VertexLitShadersDrawThePassOfTheLightmapState)
{
    TestRenderer plain(1, draws), lightmapped(2, draws);
    // The red tells the three vertex passes apart: 0.1 without a lightmap, 0.2 and 0.3 for the two
    // lightmap variants. Each renderer may draw just one of them, hence two draws in all.
    const int32_t material =
        MakeMaterialWithPasses(2000, LitPass("Vertex", 0.1f) + LitPass("VertexLM", 0.2f) + LitPass("VertexLMRGBM", 0.3f))
            ->GetInstanceID();
    plain.materials = {material};
    lightmapped.materials = {material};
    lightmapped.SetLightmapIndexInt(0);
    AddEntry(plain, Vector3f(0, 0, 1));
    AddEntry(lightmapped, Vector3f(0, 0, 2));

    RenderForwardScene(ViewAlongZ(false), output);
    ASSERT_EQ(draws.size(), 2u);
    // Lightmap index 0 sorts before the plain renderer's 255.
    EXPECT_EQ(draws[0].renderer, 2);
    // The lightmapped renderer takes the VertexLM pass. The third pass is not used here by either
    // renderer, though it is for lightmaps too.
    EXPECT_NEAR(draws[0].passRed, 0.2f, 1e-5f);
    EXPECT_EQ(draws[1].renderer, 1);
    EXPECT_NEAR(draws[1].passRed, 0.1f, 1e-5f);
}

// Notes at each draw the blue ambient term of the device's spherical harmonics and the light
// counts set so far.
class LightStateNotingRenderer : public TestRenderer
{
public:
    LightStateNotingRenderer(int id, std::vector<Draw>& draws, std::vector<float>& shBlue, std::vector<size_t>& counts)
        : TestRenderer(id, draws), m_SHBlue(shBlue), m_Counts(counts)
    {
    }
    // The base class draws first and the state is read afterwards, within the same call. The
    // second number is a running total of SetLightCount calls, so what matters is whether it grows
    // from one draw to the next.
    void Render(int subsetIndex, const VertexChannelBinding& channels) override
    {
        TestRenderer::Render(subsetIndex, channels);
        m_SHBlue.push_back(BuiltinVectorOf(*GetGfxDevice(), "zelvo_SHAb").w);
        m_Counts.push_back(static_cast<RecordingGfxDevice*>(GetGfxDevice())->CallsNamed("SetLightCount").size());
    }

private:
    std::vector<float>& m_SHBlue;
    std::vector<size_t>& m_Counts;
};

TEST_F(ForwardRenderLoopTest, UnlitPassesAfterALitOneTakeTheLightsOffAgain)
{
    // A settings manager is put into the context just for this test, with an ambient colour whose
    // channels all differ, so a mixed-up channel would be seen.
    RenderSettings* settings = static_cast<RenderSettings*>(CreateManagerFromCode(kRenderSettingsClassID));
    settings->Reset();
    settings->SetAmbientLight(ColorRGBA(0.25f, 0.5f, 0.75f, 1));
    SetManagerInContext(ManagerContext::kRenderSettings, settings);
    // Opaque items of different shaders draw by the shaders' instance IDs, which run downwards for
    // objects made at run time: the last shader made draws first.
    const std::string passes[] = {" Pass { Lighting Off Color (0.1, 0, 0, 1) }",
                                  " Pass { Lighting Off Color (0.2, 0, 0, 1) }", LitPass("ForwardBase", 0.3f),
                                  " Pass { Lighting Off Color (0.4, 0, 0, 1) }"};
    std::vector<float> shBlue;
    std::vector<size_t> counts;
    std::vector<std::unique_ptr<LightStateNotingRenderer>> renderers;
    // Made from 3 down to 0: with IDs running downwards the shader of pass 0 is made last, gets
    // the lowest ID and draws first. The draws then come in the order 0, 1, 2, 3, with the lit
    // pass third. All stand at one position, so distance has no say.
    for (int i = 3; i >= 0; --i)
    {
        renderers.push_back(std::make_unique<LightStateNotingRenderer>(i, draws, shBlue, counts));
        renderers.back()->materials = {MakeMaterialWithPasses(2000, passes[i])->GetInstanceID()};
        AddEntry(*renderers.back(), Vector3f(0, 0, 1));
    }
    device.calls.clear();
    RenderForwardScene(ViewAlongZ(false), output);
    // The settings are taken down before the first assertion: a fatal failure returns from the
    // test at once and would leave them in the context for whatever runs next.
    SetManagerInContext(ManagerContext::kRenderSettings, nullptr);
    DestroySingleObject(settings);
    ASSERT_EQ(draws.size(), 4u);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(draws[static_cast<size_t>(i)].renderer, i);
    EXPECT_EQ(shBlue, (std::vector<float>{0.0f, 0.0f, 0.75f, 0.0f})) << "only the base pass sees the ambient";
    // Reading the totals: draw 0 turns the lights off (1), draw 1 finds them off (still 1), the
    // lit draw 2 makes no such call (1), and draw 3 has to turn them off again (2).
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 1, 2})) << "the second unlit pass in a row finds the lights off";
    EXPECT_EQ(device.CallsNamed("SetLightCount").back().ints[0], 0);
}

TEST_F(ForwardRenderLoopTest, ItemsOfOneMaterialSetThePassUpAgainWhereTheirStatesDiffer)
{
    // Two renderers of one material, drawn one after the other; each case tells them apart in one way.
    enum Difference
    {
        kNone,
        kLightmap,
        kLightmapPlacement,
        kLights,
        kTwoPasses
    };
    const struct
    {
        Difference difference;
        // How many pass set-ups the scene may need, counted by SetShaders calls; the next field is
        // the number of draws. Two draws with one set-up mean that the second item reused the
        // first one's. With two passes each item draws both before the next begins, so nothing is
        // shared and it takes four.
        size_t setUps;
        size_t draws;
    } cases[] = {{kNone, 1, 2}, {kLightmap, 2, 2}, {kLightmapPlacement, 2, 2}, {kLights, 2, 2}, {kTwoPasses, 4, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << int(c.difference));
        const std::string passes =
            LitPass("ForwardBase", 0.1f) + (c.difference == kTwoPasses ? LitPass("Always", 0.2f) : std::string());
        const int32_t material = MakeMaterialWithPasses(2000, passes)->GetInstanceID();
        TestRenderer first(1, draws), second(2, draws);
        first.materials = second.materials = {material};
        if (c.difference == kLightmap || c.difference == kLightmapPlacement)
        {
            first.SetLightmapIndexInt(0);
            // The lightmap case differs in the index alone (0 against 1) and the placement case in
            // the offset alone (0 against 0.5 at the same index). Each condition for sharing a
            // set-up is thus tried on its own.
            second.SetLightmapIndexInt(c.difference == kLightmap ? 1 : 0);
            second.SetLightmapTilingOffset(Vector4f(0.5f, 0.5f, c.difference == kLightmapPlacement ? 0.5f : 0.0f, 0));
            first.SetLightmapTilingOffset(Vector4f(0.5f, 0.5f, 0, 0));
        }
        // The renderers live for one round only, so entries of the round before would point to
        // destroyed objects.
        output.visibleEntries.clear();
        AddEntry(first, Vector3f(0, 0, 1));
        AddEntry(second, Vector3f(0, 0, 2));
        // A light on the first renderer only.
        Light light;
        ActiveLightList active;
        AddActivePointLight(light, Vector3f(0, 0, 1), active);
        ObjectLightLists lists;
        // Object 0 owns the range from 0 to 1, object 1 the empty range from 1 to 1. The view gets
        // these lists only in the light case; in the others both objects go without lights.
        lists.offsets = {0, 1, 1};
        lists.indices = {0};
        RenderView view = ViewAlongZ(false);
        if (c.difference == kLights)
        {
            view.activeLights = &active;
            view.objectLights = &lists;
        }
        draws.clear();
        device.calls.clear();
        RenderForwardScene(view, output);
        EXPECT_EQ(device.CallsNamed("SetShaders").size(), c.setUps);
        EXPECT_EQ(draws.size(), c.draws);
    }
    // The last round's renderers are gone by now, and the output belongs to the fixture, so no
    // entry may be left pointing to them.
    output.visibleEntries.clear();
}

TEST_F(ForwardRenderLoopTest, WithoutLightsTheBasePassGetsTheAmbientAsSH)
{
    RenderSettings* settings = static_cast<RenderSettings*>(CreateManagerFromCode(kRenderSettingsClassID));
    settings->Reset();
    // Three different channel values, each checked through another route or not at all: blue
    // through the spherical harmonics, green through the device's ambient colour.
    settings->SetAmbientLight(ColorRGBA(0.25f, 0.5f, 0.75f, 1));
    SetManagerInContext(ManagerContext::kRenderSettings, settings);
    TestRenderer renderer(1, draws);
    renderer.materials = {MakeMaterialWithPasses(2000, LitPass("ForwardBase", 0.1f))->GetInstanceID()};
    AddEntry(renderer, Vector3f(0, 0, 1));

    RenderForwardScene(ViewAlongZ(false), output);
    SetManagerInContext(ManagerContext::kRenderSettings, nullptr);
    DestroySingleObject(settings);
    ASSERT_EQ(draws.size(), 1u);
    int index = -1;
    // Asserted, because the index is used to read a value in the next line and is -1 if the name
    // isn't found.
    ASSERT_TRUE(FindBuiltinVectorParam("zelvo_SHAb", index));
    EXPECT_NEAR(device.GetBuiltinParamValues().GetVectorParam(index).w, 0.75f, 1e-5f);
    ASSERT_TRUE(FindBuiltinVectorParam("_LightColor0", index));
    // Black rather than whatever was set before: a light colour left from an earlier pass would
    // light the object by a light that isn't there.
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(index).x, 0.0f) << "no main light";
    const auto ambient = device.CallsNamed("SetAmbient");
    ASSERT_FALSE(ambient.empty());
    // The green of 0.5 in the settings arrives here as 0.25, whereas the blue in the harmonics
    // above arrives unchanged as 0.75. The two routes use different scales, so one can't stand in
    // for the other in a check.
    EXPECT_FLOAT_EQ(ambient.back().color.g, 0.25f);
}
}  // namespace

namespace
{
TEST_F(ForwardRenderLoopTest, ARenderersOwnColourReachesOnlyItsDrawsAndLeavesTheMaterial)
{
    // The pass colour is read from the material property, red by default. An override with green
    // therefore shows as a recorded red of 0 instead of 1.
    Material* shared = MakeMaterialFromText(
        2000, "Properties { _Color (\"Color\", Color) = (1, 0, 0, 1) } SubShader { Pass { Lighting Off Color [_Color] } }");
    TestRenderer tinted(1, draws), plain(2, draws);
    tinted.materials = {shared->GetInstanceID()};
    plain.materials = {shared->GetInstanceID()};
    CustomPropertyBlock block;
    const float green[4] = {0, 1, 0, 1};
    block.AddVector(Tintforge::GetPropertyID("_Color"), green);
    tinted.SetCustomProperties(&block);
    // The hash is brought up to date by hand after the block is set. It is nonzero with values in
    // the block and goes back to 0 at the end, after the block is taken off and the hash updated
    // again.
    tinted.UpdateCustomPropertiesHash();
    EXPECT_NE(tinted.GetCustomPropertiesHash(), 0u);
    AddEntry(tinted, Vector3f(0, 0, 1));
    // The plain renderer is farther away and so is drawn second, right after the tinted one with
    // the same material. This order is needed: drawn first, it couldn't reveal an override that
    // was left behind.
    AddEntry(plain, Vector3f(0, 0, 2));

    RenderForwardScene(ViewAlongZ(false), output);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].renderer, 1);
    EXPECT_EQ(draws[0].passRed, 0.0f) << "the override";
    EXPECT_EQ(draws[1].renderer, 2);
    EXPECT_EQ(draws[1].passRed, 1.0f) << "the shared material's own colour";
    // The override must travel beside the material. Writing it into the shared material would turn
    // its green to 1 and tint all its users.
    EXPECT_EQ(shared->GetColor(Tintforge::GetPropertyID("_Color")).g, 0.0f) << "the material is unchanged";
    EXPECT_FALSE(device.HasMaterialPropertyOverrides()) << "nothing carries over past the scene";

    tinted.SetCustomProperties(nullptr);
    tinted.UpdateCustomPropertiesHash();
    EXPECT_EQ(tinted.GetCustomPropertiesHash(), 0u);
}
}  // namespace

namespace
{
// Notes, at each draw, whether the device holds an override of "_Unread".
class OverrideNotingRenderer : public TestRenderer
{
public:
    using TestRenderer::TestRenderer;
    void Render(int subsetIndex, const VertexChannelBinding& channels) override
    {
        // Looked up before the base class draws, so the answer is the state the loop prepared for
        // this draw.
        heldUnread.push_back(GetGfxDevice()->FindMaterialPropertyVectorOverride(
                                 Tintforge::GetPropertyID("_Unread").index) != nullptr);
        TestRenderer::Render(subsetIndex, channels);
    }
    // One answer per draw, in draw order, for this renderer alone.
    std::vector<bool> heldUnread;
};

// A second scene drawn between the opaque and the transparent items, as an image filter may.
struct InnerScene
{
    // The inner scene has a culling output of its own; items point into the output they were built
    // from, so it must stay alive for as long as the nested call runs.
    CameraCullOutput output;
    RenderView view;
};

void DrawInnerScene(void* data)
{
    // The callback receives an untyped pointer, which must be the InnerScene handed to the outer
    // call. It starts a complete scene while the outer one is still under way.
    InnerScene& inner = *static_cast<InnerScene*>(data);
    RenderForwardScene(inner.view, inner.output);
}

TEST_F(ForwardRenderLoopTest, ASceneDrawnInsideAnotherLeavesTheOuterItemsToBeDrawn)
{
    TestRenderer wall(1, draws), glass(2, draws), inner(3, draws);
    wall.materials = {MakeMaterial(2000)->GetInstanceID()};
    glass.materials = {MakeMaterial(3000)->GetInstanceID()};
    // The inner renderer has an opaque and a transparent slot, so the nested scene fills both
    // kinds of list. Were the loop to reuse the same storage for both scenes, the outer
    // transparent items would be overwritten here.
    inner.materials = {MakeMaterial(2000)->GetInstanceID(), MakeMaterial(3000)->GetInstanceID()};
    AddEntry(wall, Vector3f(0, 0, 2));
    AddEntry(glass, Vector3f(0, 0, 1));
    InnerScene scene;
    scene.view = ViewAlongZ(false);
    // Copies the wall's entry for its matrix and bounds and replaces just the renderer, which
    // saves filling in an entry by hand.
    CulledRendererEntry entry = output.visibleEntries[0];
    entry.renderer = &inner;
    scene.output.visibleEntries.push_back(entry);

    RenderForwardScene(ViewAlongZ(false), output, DrawInnerScene, &scene);
    ASSERT_EQ(draws.size(), 4u);
    // Expected course: the outer wall (1), both slots of the inner renderer (3, 3), then the outer
    // glass (2), whose list was built before the callback ran.
    EXPECT_EQ(draws[0].renderer, 1);
    EXPECT_EQ(draws[1].renderer, 3);
    EXPECT_EQ(draws[2].renderer, 3);
    EXPECT_EQ(draws[3].renderer, 2) << "the outer transparent item after the inner scene";
}

TEST_F(ForwardRenderLoopTest, ABlockOfPropertiesThePassDoesNotReadSharesTheSetUpAndStillReachesItsDraw)
{
    Material* shared = MakeMaterialFromText(
        2000, "Properties { _Color (\"Color\", Color) = (1, 0, 0, 1) } SubShader { Pass { Lighting Off Color [_Color] } }");
    OverrideNotingRenderer plain(1, draws), unread(2, draws), read(3, draws);
    for (TestRenderer* renderer : {static_cast<TestRenderer*>(&plain), static_cast<TestRenderer*>(&unread),
                                   static_cast<TestRenderer*>(&read)})
        renderer->materials = {shared->GetInstanceID()};
    const float green[4] = {0, 1, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    CustomPropertyBlock unreadBlock, readBlock;
    // The shader reads _Color but has no use for _Unread. The first block therefore can't change
    // the pass, the second must.
    unreadBlock.AddVector(Tintforge::GetPropertyID("_Unread"), blue);
    readBlock.AddVector(Tintforge::GetPropertyID("_Color"), green);
    unread.SetCustomProperties(&unreadBlock);
    unread.UpdateCustomPropertiesHash();
    read.SetCustomProperties(&readBlock);
    read.UpdateCustomPropertiesHash();
    // All three share a material, so distance orders them: plain, unread, read. The two that may
    // share a set-up have to be neighbours for the count to come out.
    AddEntry(plain, Vector3f(0, 0, 1));
    AddEntry(unread, Vector3f(0, 0, 2));
    AddEntry(read, Vector3f(0, 0, 3));

    device.calls.clear();
    RenderForwardScene(ViewAlongZ(false), output);
    ASSERT_EQ(draws.size(), 3u);
    // The first set-up serves renderers 1 and 2, the second is for renderer 3. Three would mean
    // that any difference in the blocks forces a new set-up.
    EXPECT_EQ(device.CallsNamed("SetShaders").size(), 2u) << "the plain and unread renderers share one set-up";
    EXPECT_EQ(draws[1].renderer, 2);
    EXPECT_EQ(draws[1].passRed, 1.0f) << "the material's own colour";
    EXPECT_EQ(draws[2].renderer, 3);
    EXPECT_EQ(draws[2].passRed, 0.0f) << "a block the pass reads sets it up again";
    EXPECT_EQ(plain.heldUnread, std::vector<bool>{false});
    // Sharing the set-up must not mean skipping the block: the values are still given to the
    // device for this draw, and taken back before the next, as renderer 3's false shows.
    EXPECT_EQ(unread.heldUnread, std::vector<bool>{true}) << "the renderer's own values reach its draw";
    EXPECT_EQ(read.heldUnread, std::vector<bool>{false});
    unread.SetCustomProperties(nullptr);
    read.SetCustomProperties(nullptr);
}

TEST_F(ForwardRenderLoopTest, BlocksOfEqualValuesUnderOtherNamesSetThePassUpAgain)
{
    OverrideNotingRenderer tinted(1, draws), other(2, draws);
    // The blocks are declared beside the renderers and stay alive through the scene. Their values
    // are equal and their property names are not, so comparing values alone would wrongly let the
    // second renderer use the first one's set-up.
    CustomPropertyBlock tintedBlock, otherBlock;
    AddRenderersWithEqualValueBlocks("", tinted, other, tintedBlock, otherBlock);
    RenderForwardScene(ViewAlongZ(false), output);
    EndEqualValueBlocks(tinted, other);
}
}  // namespace

namespace
{
// Notes, at each draw, how often the device had been told to keep its target's contents.
class KeepCountingRenderer : public TestRenderer
{
public:
    KeepCountingRenderer(int id, std::vector<Draw>& draws, std::vector<size_t>& keeps)
        : TestRenderer(id, draws), m_Keeps(keeps)
    {
    }
    void Render(int subsetIndex, const VertexChannelBinding& channels) override
    {
        TestRenderer::Render(subsetIndex, channels);
        // A running total since the calls were last cleared, so a draw is preceded by a new keep
        // call when its number is one higher than the draw before it.
        m_Keeps.push_back(static_cast<RecordingGfxDevice*>(GetGfxDevice())->CallsNamed("KeepTargetContents").size());
    }

private:
    std::vector<size_t>& m_Keeps;
};

TEST_F(ForwardRenderLoopTest, TransparentItemsAndLeftoverOpaqueOnesKeepTheTargetsContents)
{
    std::vector<size_t> keeps;
    KeepCountingRenderer wall(1, draws, keeps), glass(2, draws, keeps);
    wall.materials = {MakeMaterial(2000)->GetInstanceID()};
    glass.materials = {MakeMaterial(3000)->GetInstanceID()};
    AddEntry(wall, Vector3f(0, 0, 5));
    AddEntry(glass, Vector3f(0, 0, 2));
    // Opaque items after the camera's clear keep nothing; the pre-pass's leftovers draw over its image.
    for (const bool leftovers : {false, true})
    {
        draws.clear();
        keeps.clear();
        // The totals are cumulative, so the calls are cleared in each round along with the draws
        // and the notes.
        device.calls.clear();
        RenderView view = ViewAlongZ(false);
        view.opaqueKeepsTarget = leftovers;
        RenderForwardScene(view, output);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].renderer, 1);
        // Normally the wall sees 0 calls and the glass 1. With leftovers the opaque items ask to
        // keep the target first, giving 1 and 2: the transparent part makes its own call in either
        // case.
        EXPECT_EQ(keeps, (std::vector<size_t>{leftovers ? 1u : 0u, leftovers ? 2u : 1u})) << "leftovers " << leftovers;
    }
}

TEST_F(ForwardRenderLoopTest, InstantiatingASlotGrowsTheListAndTheOwnBlockComesAndGoes)
{
    LogMessageCapture log;
    // A real mesh renderer this time rather than the test class, because growing the material list
    // and owning a property block are the renderer's own behaviour.
    Object* object = Object::CreateByClassID(kMeshRendererClassID, 0, kMemRenderer, kCreateObjectDefault);
    ASSERT_NE(object, nullptr);
    Renderer& renderer = *static_cast<Renderer*>(object);
    Material* shared = MakeMaterial(2000);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(shared->GetInstanceID(), 0);

    // Without a default material (no built-in shaders here) an empty slot has nothing to copy.
    ASSERT_EQ(Material::GetDefaultMaterial(), nullptr);
    // Slot 3 is past the single slot there is. With nothing to copy the call returns null, and the
    // list must not be left longer with empty slots as a side effect.
    EXPECT_EQ(renderer.GetAndInstantiateMaterial(3), nullptr);
    EXPECT_EQ(renderer.GetMaterialCount(), 1);

    Material* first = renderer.GetAndInstantiateMaterial(0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, shared);
    EXPECT_EQ(std::string(first->GetName()), std::string(shared->GetName()) + " (Instance)");
    // The slot now refers to the copy in place of the shared material, and asking again returns
    // the same object. Copying on every call would leak a material each time and lose earlier
    // changes.
    EXPECT_EQ(renderer.GetMaterial(0), first->GetInstanceID());
    EXPECT_EQ(renderer.GetAndInstantiateMaterial(0), first) << "the renderer's own copy is kept";

    CustomPropertyBlock& block = renderer.GetOrCreateCustomProperties();
    EXPECT_EQ(renderer.GetCustomProperties(), &block);
    // The values are changed through the reference, so the renderer's hash has to be updated
    // separately afterwards. Clearing the block, by contrast, resets the hash by itself: no update
    // comes before the check for 0.
    block.AddFloat(Tintforge::GetPropertyID("_Cutoff"), 0.5f);
    renderer.UpdateCustomPropertiesHash();
    EXPECT_NE(renderer.GetCustomPropertiesHash(), 0u);
    renderer.ClearCustomProperties();
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0u);

    // The copy is destroyed explicitly, before the renderer that refers to it by ID.
    DestroySingleObject(first);
    DestroySingleObject(object);
}

TEST_F(ForwardRenderLoopTest, InstantiatingASlotPastTheEndGrowsTheListToItWithACopyOfTheDefaultMaterial)
{
    LogMessageCapture log;
    Object* mapper = CreateManagerFromCode(kScriptMapperClassID);
    SetManagerInContext(ManagerContext::kScriptMapper, mapper);
    Material* diffuse = MakeMaterial(2000);
    // Registering a shader under the name "Diffuse" is what makes a default material possible
    // here; its copy is later checked to have this very shader.
    static_cast<ScriptMapper*>(mapper)->AddShader(diffuse->GetShader(), "Diffuse");
    Object* object = Object::CreateByClassID(kMeshRendererClassID, 0, kMemRenderer, kCreateObjectDefault);
    ASSERT_NE(object, nullptr);
    Renderer& renderer = *static_cast<Renderer*>(object);
    const int32_t shared = MakeMaterial(2000)->GetInstanceID();
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(shared, 0);

    // Asking for slot 3 of a list of one stretches it to four: slot 0 keeps its material, slots 1
    // and 2 stay empty with ID 0, and slot 3 gets the copy.
    Material* fourth = renderer.GetAndInstantiateMaterial(3);
    Material* fallback = Material::GetDefaultMaterial();
    ASSERT_NE(fourth, nullptr);
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(fourth, fallback) << "the renderer's own copy";
    EXPECT_EQ(fourth->GetShader(), diffuse->GetShader());
    EXPECT_EQ(std::string(fourth->GetName()), std::string(fallback->GetName()) + " (Instance)");
    ASSERT_EQ(renderer.GetMaterialCount(), 4);
    const int32_t expected[4] = {shared, 0, 0, fourth->GetInstanceID()};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(renderer.GetMaterial(i), expected[i]) << "slot " << i;
    // A second request finds the copy in place, so it neither makes another nor grows the list
    // again.
    EXPECT_EQ(renderer.GetAndInstantiateMaterial(3), fourth);
    EXPECT_EQ(renderer.GetMaterialCount(), 4);

    // Both the copy and the default material made on demand are destroyed here. The mapper leaves
    // the context before it is destroyed itself.
    DestroySingleObject(fourth);
    DestroySingleObject(fallback);
    DestroySingleObject(object);
    SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
    DestroySingleObject(mapper);
}
}  // namespace

namespace
{
TEST_F(ForwardRenderLoopTest, TheLODFadeKeywordIsOffOnlyForTheNotFadingValue)
{
    const int keyword = GetShaderKeywordIndex("ENABLE_LOD_FADE");
    const struct
    {
        // Exactly 0.999 means no fade. Values on both sides of it count as fading, even 1.0, so
        // the keyword can't be decided by a test for "at least 0.999".
        float fade;
        bool on;
    } cases[] = {{0.999f, false}, {0.998f, true}, {1.0f, true}};
    for (const auto& c : cases)
    {
        SetLODFadeAndInverseScale(device, c.fade, 0.5f);
        EXPECT_EQ(GetGlobalShaderKeywords().IsEnabled(keyword), c.on) << c.fade;
        const Vector4f scale = device.GetBuiltinParamValues().GetInverseScale();
        // Both values are stored as given, the fade in z and the inverse scale in w, also when the
        // keyword is off. That is why they can be compared exactly.
        EXPECT_EQ(scale.z, c.fade);
        EXPECT_EQ(scale.w, 0.5f);
    }
}
}  // namespace

namespace
{
// One renderer of a sort case: its keys and where it stands (straight ahead at depth z).
struct SortSetup
{
    // An index into the list that Roles returns, not an instance ID.
    int material;
    int16_t layer = 0, order = 0;
    // -1 stands for no lightmap. The defaults put both renderers of a case at the same depth with
    // equal keys, so a case has to name only what differs.
    int lightmap = -1;
    int staticBatch = 0;
    float z = 4;
    uint16_t distanceSortValue = 0;
};
struct SortCase
{
    // Says which renderer must win and despite what; it is printed when the case fails.
    const char* name;
    SortSetup first, second;
};

class ForwardSortTest : public ForwardRenderLoopTest
{
protected:
    // Draws the two renderers (one pass each) and returns which one was drawn first; renderer 2
    // is culled second, so only a key of the sort can draw it first.
    int FirstDrawn(const std::vector<Material*>& materials, const SortCase& c)
    {
        // The renderers live only during this call, so the entries are emptied before it returns
        // as well as at its start.
        TestRenderer first(1, draws), second(2, draws);
        for (auto [renderer, setup] : {std::pair{&first, c.first}, std::pair{&second, c.second}})
        {
            renderer->materials = {materials[static_cast<size_t>(setup.material)]->GetInstanceID()};
            renderer->SetSortingLayerAndOrder(setup.layer, setup.order);
            renderer->SetLightmapIndexInt(setup.lightmap);
            renderer->staticBatchID = setup.staticBatch;
            renderer->distanceSortingOrder = setup.distanceSortValue;
        }
        output.visibleEntries.clear();
        AddEntry(first, Vector3f(0, 0, c.first.z));
        AddEntry(second, Vector3f(0, 0, c.second.z));
        draws.clear();
        RenderForwardScene(ViewAlongZ(false), output);
        output.visibleEntries.clear();
        // -1 is no renderer's ID, so a scene with missing or extra draws fails whichever renderer
        // was expected.
        return draws.size() == 2u ? draws[0].renderer : -1;
    }

    // Roles by instance ID, whichever way IDs are handed out: 0 and 1 share a shader, 0 with the lower
    // ID; 2 is in an earlier queue; 3 and 4 are of different shaders, 3 with the lower shader ID and
    // the higher material ID, so the shader and the material keys disagree about them.
    std::vector<Material*> Roles(int queue, int earlierQueue)
    {
        Material* a = MakeMaterial(queue);
        Material* b = MakeMaterial(queue);
        // a and c share a shader and b has its own. If IDs run downwards, b's shader has the lower
        // ID, and b, made before c, has the higher material ID. If they run upwards, the shared
        // shader is lower, and c, made after b, is higher. Either way the two keys disagree, as
        // the roles need.
        Material* c = MakeMaterialOfShader(*a, queue);
        Material* earlier = MakeMaterial(earlierQueue);
        auto id = [](const Material* m) { return m->GetInstanceID(); };
        auto shaderID = [](const Material* m) { return m->GetShader()->GetInstanceID(); };
        Material* lowerShader = shaderID(b) < shaderID(c) ? b : c;
        Material* higherShader = lowerShader == b ? c : b;
        EXPECT_GT(id(lowerShader), id(higherShader)) << "the materials were made so that the keys disagree";
        // The position in this list is the role used by the cases: 0 and 1 by material ID, 2 the
        // earlier queue, 3 and 4 by shader ID.
        return {id(a) < id(c) ? a : c, id(a) < id(c) ? c : a, earlier, lowerShader, higherShader};
    }
};

TEST_F(ForwardSortTest, OpaqueItemsFollowTheFullKeyChain)
{
    const std::vector<Material*> materials = Roles(2000, 1000);
    // Each case lets one key speak for renderer 2 while the distance, a later key or the culling
    // order speaks for renderer 1. Take the order before the queue: renderer 1 has queue 1000 but
    // order 1, renderer 2 has queue 2000 but order 0, and renderer 2 wins. The negative layers and
    // orders fail if the signed values are packed into the key as unsigned ones.
    const SortCase cases[] = {
        {"the lower sorting layer, a negative one, though farther", {.material = 0, .layer = 2, .z = 3}, {.material = 0, .layer = -1, .z = 6}},
        {"the lower sorting order, a negative one", {.material = 0, .order = 3, .z = 3}, {.material = 0, .order = -2, .z = 6}},
        {"the sorting layer before the sorting order", {.material = 0, .layer = 1, .order = -9}, {.material = 0, .order = 9}},
        {"the sorting order before the queue", {.material = 2, .order = 1}, {.material = 0}},
        {"the lower queue, though farther", {.material = 0, .z = 3}, {.material = 2, .z = 6}},
        {"the lower lightmap index, though farther", {.material = 0, .lightmap = 5, .z = 3}, {.material = 0, .lightmap = 2, .z = 6}},
        {"the lightmap before the static batch", {.material = 0, .lightmap = 1, .staticBatch = 9}, {.material = 0, .lightmap = 0}},
        {"the higher static batch, though farther", {.material = 0, .staticBatch = 3, .z = 3}, {.material = 0, .staticBatch = 7, .z = 6}},
        {"the lower shader though a higher material", {.material = 4}, {.material = 3}},
        {"the lower material of one shader, though farther", {.material = 1, .z = 3}, {.material = 0, .z = 6}},
        {"the nearer one", {.material = 0, .z = 6}, {.material = 0, .z = 3}},
        {"at one distance, the higher distance-sort value", {.material = 0}, {.material = 0, .distanceSortValue = 7}},
    };
    // Renderer 2 is the answer throughout, as renderer 1 would win any full tie by being culled
    // first.
    for (const SortCase& c : cases)
        EXPECT_EQ(FirstDrawn(materials, c), 2) << c.name;
    // Nothing but the culling order tells these apart.
    EXPECT_EQ(FirstDrawn(materials, {"equal keys", {.material = 0}, {.material = 0}}), 1);
}

TEST_F(ForwardSortTest, TransparentItemsFollowTheFullKeyChain)
{
    // Both queues lie above 2500, so also the earlier one stays in the transparent list and the
    // cases compare within a single list.
    const std::vector<Material*> materials = Roles(3100, 3000);
    // Two things differ from the opaque chain: the distance comes right after the queue, ahead of
    // lightmap, batch, shader and material, because blending needs far to near; and at equal
    // distance the lower distance-sort value goes first, where opaque items take the higher.
    const SortCase cases[] = {
        {"the lower sorting layer, though nearer", {.material = 0, .layer = 2, .z = 6}, {.material = 0, .layer = -1, .z = 3}},
        {"the lower sorting order, though nearer", {.material = 0, .order = 3, .z = 6}, {.material = 0, .order = -2, .z = 3}},
        {"the lower queue, though nearer", {.material = 0, .z = 6}, {.material = 2, .z = 3}},
        {"the farther one", {.material = 0, .z = 3}, {.material = 0, .z = 6}},
        {"the farther one, though of a later material and lightmap",
         {.material = 0, .lightmap = 0, .z = 3}, {.material = 4, .lightmap = 5, .z = 6}},
        {"at one distance, the lower distance-sort value", {.material = 0, .distanceSortValue = 7}, {.material = 0}},
        {"the distance-sort value before the lightmap", {.material = 0, .lightmap = 0, .distanceSortValue = 1}, {.material = 0, .lightmap = 5}},
        {"the lower lightmap index", {.material = 0, .lightmap = 5}, {.material = 0, .lightmap = 2}},
        {"the higher static batch", {.material = 0, .staticBatch = 3}, {.material = 0, .staticBatch = 7}},
        {"the lower shader though a higher material", {.material = 4}, {.material = 3}},
        {"the lower material of one shader", {.material = 1}, {.material = 0}},
    };
    for (const SortCase& c : cases)
        EXPECT_EQ(FirstDrawn(materials, c), 2) << c.name;
    // With all keys equal, the one culled first is drawn first, which also shows that the cases
    // above were not decided by some bias towards renderer 2.
    EXPECT_EQ(FirstDrawn(materials, {"equal keys", {.material = 0}, {.material = 0}}), 1);
}

TEST_F(ForwardSortTest, TheMaterialSlotCountsOnlyOutsideStaticBatches)
{
    // Renderer 1 (nearer) has the material in two slots, renderer 2 in one: by slot, both first
    // slots come before renderer 1's second; in one static batch the slot is not compared.
    Material* material = MakeMaterial(2000);
    for (const int staticBatch : {0, 5})
    {
        TestRenderer near(1, draws), far(2, draws);
        near.materials = {material->GetInstanceID(), material->GetInstanceID()};
        far.materials = {material->GetInstanceID()};
        // Both renderers get the same batch, so the batch key itself is a tie and the slot is the
        // only thing the two rounds treat differently.
        near.staticBatchID = far.staticBatchID = staticBatch;
        output.visibleEntries.clear();
        AddEntry(near, Vector3f(0, 0, 2));
        AddEntry(far, Vector3f(0, 0, 6));
        draws.clear();
        RenderForwardScene(ViewAlongZ(false), output);
        ASSERT_EQ(draws.size(), 3u);
        // The first row is for no batch: both items of slot 0, by distance, then the second slot.
        // The second row is for batch 5: both items of renderer 1 at depth 2, then renderer 2 at
        // depth 6. Subset 10 is slot 0 and 11 is slot 1.
        const std::pair<int, int> expected[2][3] = {{{1, 10}, {2, 10}, {1, 11}}, {{1, 10}, {1, 11}, {2, 10}}};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(draws[i].renderer, expected[staticBatch != 0][i].first) << "static batch " << staticBatch << ", draw " << i;
            EXPECT_EQ(draws[i].subset, expected[staticBatch != 0][i].second) << "static batch " << staticBatch << ", draw " << i;
        }
    }
    output.visibleEntries.clear();
}

TEST_F(ForwardSortTest, ANaNDistanceNeverOrdersBeforeAnother)
{
    TestRenderer lost(1, draws), a(2, draws), b(3, draws);
    // Transparent, then opaque: the NaN one draws after the finite ones of its list.
    for (const int queue : {3000, 2000})
    {
        Material* material = MakeMaterial(queue);
        for (TestRenderer* renderer : {&lost, &a, &b})
            renderer->materials = {material->GetInstanceID()};
        output.visibleEntries.clear();
        AddEntry(lost, Vector3f(0, 0, 4));
        // Only the centre of the bounds is spoiled. The world matrix stays finite, so the renderer
        // isn't skipped as undrawable and really takes part in the sort.
        output.visibleEntries.back().worldBounds.center.x = std::numeric_limits<float>::quiet_NaN();
        // The finite pair is laid out so that renderer 2 leads in both lists: at 6 against 4 for
        // far to near, at 2 against 4 for near to far.
        AddEntry(a, Vector3f(0, 0, queue == 3000 ? 6 : 2));
        AddEntry(b, Vector3f(0, 0, 4));
        draws.clear();
        RenderForwardScene(ViewAlongZ(false), output);
        ASSERT_EQ(draws.size(), 3u) << "queue " << queue;
        EXPECT_EQ(draws[0].renderer, 2) << "queue " << queue;
        EXPECT_EQ(draws[1].renderer, 3) << "queue " << queue;
        // The NaN renderer was culled first, so treating NaN as equal to everything would leave it
        // in front. It has to be ordered explicitly, or the comparison stops being consistent and
        // the sort's result can't be relied on.
        EXPECT_EQ(draws[2].renderer, 1) << "queue " << queue;
    }
    output.visibleEntries.clear();
}
}  // namespace

namespace
{
// The per-object values ("zelvo_Scale" z and w) the device holds at one draw.
struct ObjectValuesAtDraw
{
    // The draws are matched to their expected values by this ID, so the check holds whatever order
    // the paths draw in.
    int renderer;
    float lodFade;
    float inverseScale;
};

// Notes, at each draw, the per-object values the device holds then.
class ValueNotingRenderer : public TestRenderer
{
public:
    ValueNotingRenderer(int id, std::vector<Draw>& draws, std::vector<ObjectValuesAtDraw>& values)
        : TestRenderer(id, draws), m_ID(id), m_Values(values)
    {
    }
    void Render(int subsetIndex, const VertexChannelBinding& channels) override
    {
        // Read before the base class draws: these are the values the loop left on the device for
        // exactly this draw.
        const Vector4f scale = GetGfxDevice()->GetBuiltinParamValues().GetInverseScale();
        m_Values.push_back(ObjectValuesAtDraw{m_ID, scale.z, scale.w});
        TestRenderer::Render(subsetIndex, channels);
    }

private:
    int m_ID;
    std::vector<ObjectValuesAtDraw>& m_Values;
};

TEST_F(ForwardRenderLoopTest, EveryDrawTakesItsOwnObjectsScaleAndLODFadeOnEveryPathOfTheLoop)
{
    // Six renderers one behind the other, of scales 1, 2, 4, 2, 1 and 1.6 and of LOD fades that differ
    // from their neighbours' by more than the loop lets two draws share.
    const float kScales[] = {1.0f, 2.0f, 4.0f, 2.0f, 1.0f, 1.6f};
    const float kFades[] = {0.999f, 0.5f, 0.999f, 0.2f, 0.9f, 0.999f};
    // Each value steers the loop into another way of drawing: with the pass set-up shared, with
    // blocks that the pass doesn't read, with light lists, with a new material per item, with
    // batching off, and with a second pass of either kind.
    enum Path
    {
        kSharedMaterial,
        kSharedMaterialUnreadBlocks,
        kSharedMaterialLit,
        kMaterialEach,
        kNoBatching,
        kTwoPasses,
        kAdditivePass
    };
    for (const Path path : {kSharedMaterial, kSharedMaterialUnreadBlocks, kSharedMaterialLit, kMaterialEach,
                            kNoBatching, kTwoPasses, kAdditivePass})
    {
        SCOPED_TRACE(testing::Message() << "path " << int(path));
        std::string passes = LitPass("ForwardBase", 0.1f);
        if (path == kTwoPasses)
            passes += LitPass("Always", 0.2f);
        if (path == kAdditivePass)
            passes += LitPass("ForwardAdd", 0.3f);
        const int32_t shared = MakeMaterialWithPasses(2000, passes)->GetInstanceID();
        std::vector<ObjectValuesAtDraw> values;
        std::vector<std::unique_ptr<ValueNotingRenderer>> renderers;
        // Held by pointer so that the blocks stay where they are while the vector grows, since the
        // renderers are given their addresses.
        std::vector<std::unique_ptr<CustomPropertyBlock>> blocks;
        output.visibleEntries.clear();
        for (int r = 0; r < 6; ++r)
        {
            renderers.push_back(std::make_unique<ValueNotingRenderer>(r, draws, values));
            ValueNotingRenderer& renderer = *renderers.back();
            renderer.materials = {path == kMaterialEach ? MakeMaterialWithPasses(2000, passes)->GetInstanceID() : shared};
            if (path == kSharedMaterialUnreadBlocks)
            {
                blocks.push_back(std::make_unique<CustomPropertyBlock>());
                // The value differs from renderer to renderer, so no two blocks are equal although
                // the pass reads none of them.
                const float unread[4] = {float(r), 0, 0, 1};
                blocks.back()->AddVector(Tintforge::GetPropertyID("_Unread"), unread);
                renderer.SetCustomProperties(blocks.back().get());
                renderer.UpdateCustomPropertiesHash();
            }
            // Depths 1 to 6 in index order, so with a shared material the nearest-first sort keeps
            // the neighbours of the two tables next to each other.
            const Vector3f position(0, 0, float(1 + r));
            Matrix4x4f world;
            world.SetScale(Vector3f(kScales[r], kScales[r], kScales[r]));
            world.SetPosition(position);
            AddEntry(renderer, position, world);
            // The inverse scale and the fade belong to the entry, not to the matrix, so they are
            // set on the entry just added: a scale of 1.6 gives 0.625.
            output.visibleEntries.back().inverseScale = 1.0f / kScales[r];
            output.visibleEntries.back().lodFade = kFades[r];
        }
        // Lit paths: a light that reaches no object (each builds a light set of its own, all equal), or
        // a point light on every object (one additive pass each).
        Light light;
        ActiveLightList active;
        AddActivePointLight(light, Vector3f(0, 0, 3), active);
        ObjectLightLists lists;
        // Six objects need seven offsets. All zero means that every object's range is empty,
        // although the view does have an active light.
        lists.offsets = {0, 0, 0, 0, 0, 0, 0};
        if (path == kAdditivePass)
        {
            // Now object r owns the range from r to r + 1, and each of the six indices names light
            // 0, the only one there is.
            lists.offsets = {0, 1, 2, 3, 4, 5, 6};
            lists.indices = {0, 0, 0, 0, 0, 0};
        }
        RenderView view = ViewAlongZ(false);
        view.noBatching = path == kNoBatching;
        if (path == kSharedMaterialLit || path == kAdditivePass)
        {
            view.activeLights = &active;
            view.objectLights = &lists;
        }
        draws.clear();
        RenderForwardScene(view, output);
        const size_t passesPerObject = path == kTwoPasses || path == kAdditivePass ? 2u : 1u;
        // Twelve draws on the two paths with a second pass, six on the others. Without this count
        // the loop below would also pass if nothing were drawn.
        EXPECT_EQ(values.size(), 6u * passesPerObject);
        for (const ObjectValuesAtDraw& drawn : values)
        {
            const size_t r = static_cast<size_t>(drawn.renderer);
            EXPECT_FLOAT_EQ(drawn.inverseScale, 1.0f / kScales[r]) << "renderer " << r;
            EXPECT_FLOAT_EQ(drawn.lodFade, kFades[r]) << "renderer " << r;
        }
        // The blocks are declared after the renderers and so are destroyed before them; taking
        // them off first leaves no renderer with a block that is gone.
        for (auto& renderer : renderers)
            renderer->SetCustomProperties(nullptr);
    }
    output.visibleEntries.clear();
}
}  // namespace
