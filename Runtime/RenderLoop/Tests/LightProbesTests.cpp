/*
 * Checks how a position among light probes becomes a cell, blend weights and 27 interpolated
 * coefficients, using probe sets small enough to solve by hand. TwoTetrahedra gives two inner
 * cells that share a face, so a search starting in the wrong one has to cross it; OuterCell gives
 * a single cell outside the hull, solved for its extrusion distance t. The tests call the search,
 * the weight solver and the interpolation, and pass the hint and the remembered cell from one call
 * to the next. The last test sends the same probes through a MeshRenderer, with the probes set as
 * the scene's until it clears them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/CulledRendererEntry.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/RenderLoop/ForwardRenderLoop.h"
#include "Runtime/RenderLoop/LightProbes.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestClasses.h"

namespace
{
// The inner cell of four probes: M is the transposed inverse of the edges to the fourth probe.
LightProbeCell InnerCell(const LightProbes& probes, int a, int b, int c, int d)
{
    // The four probes must not lie in one plane: det would be zero and the rows infinite or NaN.
    const Vector3f& o = probes.positions[static_cast<size_t>(d)];
    const Vector3f e[3] = {probes.positions[static_cast<size_t>(a)] - o, probes.positions[static_cast<size_t>(b)] - o,
                           probes.positions[static_cast<size_t>(c)] - o};
    // T has the edges as columns; rows of T^-1 are the cross products over the determinant.
    const float det = Dot(e[0], Cross(e[1], e[2]));
    // Dividing by the signed determinant makes either winding work. For probes 0, 1, 2, 4 det is
    // -2 and row 0 is (0.5, -0.5, -0.5), which still gives probe 0 the weight 0.25 at (0.5, 0.5,
    // 0.5).
    const Vector3f rows[3] = {Cross(e[1], e[2]) / det, Cross(e[2], e[0]) / det, Cross(e[0], e[1]) / det};
    LightProbeCell cell;
    const int indices[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        cell.indices[i] = indices[i];
    // M column k = row k of T^-1.
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < 3; ++r)
            cell.matrix[r * 3 + k] = rows[k][r];
    return cell;
}

// Probes at the unit axes and the origin, a fifth at (1, 1, 1); probe i's coefficients are all i + 1.
LightProbes TwoTetrahedra()
{
    LightProbes probes;
    probes.positions = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
    probes.hullNormals.assign(5, Vector3f(0, 0, 1));
    for (int p = 0; p < 5; ++p)
        probes.coefficients.insert(probes.coefficients.end(), 27, static_cast<float>(p + 1));
    probes.cells = {InnerCell(probes, 0, 1, 2, 3), InnerCell(probes, 0, 1, 2, 4)};
    // Link i leads across the face opposite corner i. Both cells list the shared probes 0, 1, 2
    // first, so the link sits in slot 3 on both sides.
    probes.cells[0].neighbours[3] = 1;
    probes.cells[1].neighbours[3] = 0;
    return probes;
}

// One outer cell over the triangle (0,0,0), (1,0,0), (0,1,0) extruded along +z.
LightProbes OuterCell(int kind, const float k[3], const float matrix[9])
{
    LightProbes probes;
    probes.positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    // With all normals along +z the extruded triangle at distance t lies at z = t.
    probes.hullNormals.assign(3, Vector3f(0, 0, 1));
    for (int p = 0; p < 3; ++p)
        probes.coefficients.insert(probes.coefficients.end(), 27, static_cast<float>(p + 1));
    LightProbeCell cell;
    cell.indices[0] = 0;
    cell.indices[1] = 1;
    cell.indices[2] = 2;
    // An outer cell has no fourth probe; a negative value here picks the equation for t, -2 the
    // quadratic and -1 the cubic.
    cell.indices[3] = kind;
    for (int i = 0; i < 3; ++i)
        cell.k[i] = k[i];
    for (int i = 0; i < 9; ++i)
        cell.matrix[i] = matrix[i];
    probes.cells = {cell};
    return probes;
}

TEST(LightProbes, InnerCellsGiveBarycentricWeightsAndAProbePositionWeighsOne)
{
    const LightProbes probes = TwoTetrahedra();
    struct Case
    {
        Vector3f position;
        int cell;
        float weights[4];
    } cases[] = {
        {Vector3f(0.25f, 0.25f, 0.25f), 0, {0.25f, 0.25f, 0.25f, 0.25f}},
        {Vector3f(1, 0, 0), 0, {1, 0, 0, 0}},
        {Vector3f(0, 0, 0), 0, {0, 0, 0, 1}},
        {Vector3f(0.5f, 0.5f, 0.5f), 1, {0.25f, 0.25f, 0.25f, 0.25f}},
        {Vector3f(1, 1, 1), 1, {0, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        // The search starts in cell 0, so the last two cases must change cells. At (0.5, 0.5, 0.5)
        // cell 0 gives 0.5, 0.5, 0.5, -0.5, and the negative fourth weight leads through
        // neighbours[3] into cell 1.
        int hint = 0, steps = 0;
        float weights[4], t = 0.0f;
        FindLightProbeCell(probes, c.position, hint, weights, t, steps);
        EXPECT_EQ(hint, c.cell);
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(weights[i], c.weights[i], 1e-5f) << c.position.x << " weight " << i;
            sum += weights[i];
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
    }
    // At probe 4 (coefficients 5) the sum is that probe's alone.
    float sh[27], weights[4], t = 0.0f;
    int hint = -1;
    InterpolateLightProbes(&probes, Vector3f(1, 1, 1), nullptr, sh, hint, weights, t);
    EXPECT_NEAR(sh[0], 5.0f, 1e-4f);
    EXPECT_NEAR(sh[26], 5.0f, 1e-4f);
}

TEST(LightProbes, AMovingPositionKeepsItsCellAndFindsTheNextInOneStep)
{
    const LightProbes probes = TwoTetrahedra();
    // Both start at -1, so the first search has no earlier cell to go by; its result must reach
    // the remembered cell as well as the hint.
    int32_t remembered = -1;
    float sh[27], weights[4], t = 0.0f;
    int hint = -1;
    InterpolateLightProbes(&probes, Vector3f(0.2f, 0.2f, 0.2f), &remembered, sh, hint, weights, t);
    EXPECT_EQ(remembered, 0);
    int steps = -1;
    FindLightProbeCell(probes, Vector3f(0.21f, 0.2f, 0.2f), hint, weights, t, steps);
    EXPECT_EQ(hint, 0);
    EXPECT_EQ(steps, 0) << "a small move stays in the cell";
    FindLightProbeCell(probes, Vector3f(0.5f, 0.5f, 0.5f), hint, weights, t, steps);
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(steps, 1);
    // The remembered cell is where the next search starts when no hint is passed.
    hint = -1;
    // The direct searches above never saw the remembered cell, so it is still 0 here and has to
    // move to 1.
    InterpolateLightProbes(&probes, Vector3f(0.5f, 0.5f, 0.5f), &remembered, sh, hint, weights, t);
    EXPECT_EQ(remembered, 1);
    EXPECT_NEAR(sh[0], 0.25f * (1 + 2 + 3 + 5), 1e-4f);
}

TEST(LightProbes, OuterCellsSolveTheirExtrusionByHand)
{
    // Quadratic with a = 0, b = 1, c = -z: t = z; the plane at t holds the position.
    const float quadK[3] = {0, 1, 0};
    // The coefficients are k plus the matrix applied to the position. Entry 8 multiplies z into
    // the third one, so z = 5 gives t - 5 = 0.
    const float quadM[9] = {0, 0, 0, 0, 0, 0, 0, 0, -1};
    const LightProbes quadratic = OuterCell(-2, quadK, quadM);
    float weights[4], t = 0.0f;
    GetLightProbeCellWeights(quadratic, quadratic.cells[0], Vector3f(0.2f, 0.3f, 5.0f), weights, t);
    EXPECT_NEAR(t, 5.0f, 1e-5f);
    // At t = 5 the corners are (0,0,5), (1,0,5) and (0,1,5), so the first weight is 1 - 0.2 - 0.3
    // = 0.5.
    EXPECT_NEAR(weights[0], 0.5f, 1e-5f);
    EXPECT_NEAR(weights[1], 0.2f, 1e-5f);
    EXPECT_NEAR(weights[2], 0.3f, 1e-5f);
    EXPECT_EQ(weights[3], 0.0f);
    float sh[27];
    int hint = 0;
    InterpolateLightProbes(&quadratic, Vector3f(0.2f, 0.3f, 5.0f), nullptr, sh, hint, weights, t);
    EXPECT_NEAR(sh[0], 0.5f * 1 + 0.2f * 2 + 0.3f * 3, 1e-5f);
    // Below the hull face: the inner side.
    GetLightProbeCellWeights(quadratic, quadratic.cells[0], Vector3f(0.2f, 0.3f, -1.0f), weights, t);
    // With no fourth probe to weigh, the last weight acts as a flag: 0 for a position outside the
    // hull face, -1 for one on its inner side.
    EXPECT_EQ(weights[3], -1.0f);

    // Cubic t³ - 7t + 6 (three real roots): the trigonometric branch gives 2; t³ - 8 gives 2 by the cube root.
    const float zeroM[9] = {};
    // A zero matrix takes the position out of the coefficients, leaving the polynomial to k alone.
    const float threeRootsK[3] = {0, -7, 6};
    // The roots are 1, 2 and -3, and the largest one must be chosen.
    const LightProbes threeRoots = OuterCell(-1, threeRootsK, zeroM);
    GetLightProbeCellWeights(threeRoots, threeRoots.cells[0], Vector3f(0.25f, 0.25f, 1.0f), weights, t);
    EXPECT_NEAR(t, 2.0f, 1e-4f);
    EXPECT_NEAR(weights[0] + weights[1] + weights[2], 1.0f, 1e-5f);
    const float oneRootK[3] = {0, 0, -8};
    const LightProbes oneRoot = OuterCell(-1, oneRootK, zeroM);
    GetLightProbeCellWeights(oneRoot, oneRoot.cells[0], Vector3f(0.25f, 0.25f, 1.0f), weights, t);
    EXPECT_NEAR(t, 2.0f, 1e-4f);
    EXPECT_NEAR(weights[1], 0.25f, 1e-5f);
}

TEST(LightProbes, NoProbesOrBadCellsGiveZeroAndNeverLoop)
{
    float sh[27], weights[4], t = 0.0f;
    // A stale hint goes in, so the -1 expected below has to be written by the call.
    int hint = 3;
    InterpolateLightProbes(nullptr, Vector3f(0, 0, 0), nullptr, sh, hint, weights, t);
    EXPECT_EQ(hint, -1);
    EXPECT_EQ(sh[0], 0.0f);
    LightProbes empty;
    hint = 2;
    InterpolateLightProbes(&empty, Vector3f(0, 0, 0), nullptr, sh, hint, weights, t);
    EXPECT_EQ(hint, -1);

    // A neighbour outside the cells, a probe index outside the probes, a NaN position.
    LightProbes probes = TwoTetrahedra();
    // There are two cells, so 7 is out of range, and the position leaves cell 0 through exactly
    // this link.
    probes.cells[0].neighbours[3] = 7;
    hint = 0;
    InterpolateLightProbes(&probes, Vector3f(0.5f, 0.5f, 0.5f), nullptr, sh, hint, weights, t);
    EXPECT_EQ(hint, -1);
    EXPECT_EQ(sh[0], 0.0f);
    probes = TwoTetrahedra();
    // The walk itself can reach cell 1 here; what fails is reading its fourth probe. The test asks
    // for finite values, not for a certain hint.
    probes.cells[1].indices[3] = 99;
    hint = 0;
    InterpolateLightProbes(&probes, Vector3f(0.5f, 0.5f, 0.5f), nullptr, sh, hint, weights, t);
    for (float value : sh)
        EXPECT_TRUE(std::isfinite(value));
    probes = TwoTetrahedra();
    hint = 0;
    // Comparisons with NaN are false, so a plain test for negative weights would take this
    // position as inside the cell.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    InterpolateLightProbes(&probes, Vector3f(nan, 0, 0), nullptr, sh, hint, weights, t);
    EXPECT_EQ(hint, -1);
    EXPECT_EQ(sh[0], 0.0f);
}

TEST(LightProbes, RenderersThatUseProbesGetTheTermOthersNone)
{
    StartRenderLoopTestClasses();
    LightProbes probes = TwoTetrahedra();
    SetSceneLightProbes(&probes);
    Object* object = Object::CreateByClassID(kMeshRendererClassID, 0, kMemRenderer, kCreateObjectDefault);
    MeshRenderer* renderer = static_cast<MeshRenderer*>(object);
    CulledRendererEntry entry;
    entry.renderer = renderer;
    // The bounds are centred where cell 0 weighs its four probes equally, which gives the 2.5
    // expected below.
    entry.worldBounds = AABB(Vector3f(0.25f, 0.25f, 0.25f), Vector3f(0.1f, 0.1f, 0.1f));
    float sh[27];
    EXPECT_FALSE(InterpolateEntryProbes(entry, sh));
    renderer->SetUseLightProbes(true);
    ASSERT_TRUE(InterpolateEntryProbes(entry, sh));
    EXPECT_NEAR(sh[4], 0.25f * (1 + 2 + 3 + 4), 1e-4f);
    EXPECT_EQ(renderer->GetLastLightProbeCell(), 0) << "the found cell is remembered";
    // The renderer still wants probes at this point, so the false result comes from the scene
    // having none. It also ends the scene's use of the local probes.
    SetSceneLightProbes(nullptr);
    EXPECT_FALSE(InterpolateEntryProbes(entry, sh));
    DestroySingleObject(object);
}
}  // namespace
