// How the presenter's scenes are cut for drawing, without GL: what is drawn plain and what through
// the coverage shader, what is left out under opaque pieces, and what is drawn together.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Classes/UI/ViewDrawPlan.h"
#include "Classes/UI/ViewScene.h"

namespace
{
SceneQuad Fill(float x, float y, float width, float height, float alpha = 1.0f, float radius = 0.0f)
{
    SceneQuad quad;
    quad.kind = SceneQuad::kFill;
    quad.shape = SceneRect{x, y, width, height};
    quad.cornerRadius = radius;
    for (float& channel : quad.color)
        channel = alpha;
    return quad;
}

ViewScene Scene(std::vector<SceneQuad> quads)
{
    ViewScene scene;
    scene.width = 960;
    scene.height = 640;
    scene.quads = std::move(quads);
    return scene;
}

float Area(const ViewPiece& piece) { return (piece.right - piece.left) * (piece.bottom - piece.top); }

// The area of the pieces of one quad through one shading.
float AreaOf(const ViewDrawPlan& plan, uint32_t quad, PieceShading shading)
{
    float area = 0.0f;
    for (const ViewPiece& piece : plan.GetPieces())
        if (piece.quad == quad && piece.shading == shading)
            area += Area(piece);
    return area;
}

bool Overlap(const ViewPiece& a, const ViewPiece& b)
{
    return std::min(a.right, b.right) > std::max(a.left, b.left) && std::min(a.bottom, b.bottom) > std::max(a.top, b.top);
}

ViewDrawPlan Planned(const ViewScene& scene)
{
    ViewDrawPlan plan;
    plan.Make(scene, std::vector<ViewDrawPlan::PictureState>(scene.quads.size(), ViewDrawPlan::kNoPicture));
    return plan;
}
}  // namespace

// A rounded panel is flat but for its corners and its soft edge; a ring draws nothing inside its
// hole; the pieces of a quad never overlap and cover what the quad draws.
TEST(ViewDrawPlanTest, OnlyCornersAndEdgesOfRoundedShapesNeedTheirCoverageWorkedOut)
{
    SceneQuad ring = Fill(300, 100, 400, 300, 1.0f, 16.0f);
    ring.kind = SceneQuad::kBorder;
    ring.borderWidth = 2.0f;
    const ViewDrawPlan plan = Planned(Scene({Fill(300, 100, 400, 300, 1.0f, 16.0f), ring}));

    const float drawn = 402.0f * 302.0f;
    const float coverage = AreaOf(plan, 0, PieceShading::kCoverage);
    EXPECT_FLOAT_EQ(AreaOf(plan, 0, PieceShading::kFlat) + coverage, drawn) << "the panel with its soft edge, once";
    // Four corners of 16.5 pixels and the edges' strip of a pixel and a half.
    EXPECT_LT(coverage, 4 * 17.0f * 17.0f + 2 * (400.0f + 300.0f) * 1.5f);
    EXPECT_LT(AreaOf(plan, 1, PieceShading::kFlat) + AreaOf(plan, 1, PieceShading::kCoverage), 0.1f * drawn)
        << "the ring leaves its hole undrawn";
    const std::vector<ViewPiece>& pieces = plan.GetPieces();
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
        {
            if (pieces[i].quad == pieces[j].quad)
            {
                EXPECT_FALSE(Overlap(pieces[i], pieces[j])) << "pieces " << i << " and " << j;
            }
        }
}

// Under an opaque panel nothing of a quad it wholly covers is drawn, and a full-screen dim is cut
// around it; over a translucent one everything is drawn. Opaque plain pieces need no blending.
TEST(ViewDrawPlanTest, WhatAnOpaquePieceAboveCoversIsLeftOut)
{
    const ViewDrawPlan plan = Planned(Scene({Fill(0, 0, 960, 640, 0.4f), Fill(400, 300, 50, 20), Fill(280, 120, 400, 360)}));
    EXPECT_EQ(AreaOf(plan, 1, PieceShading::kFlat), 0.0f) << "wholly under the panel";
    EXPECT_FLOAT_EQ(AreaOf(plan, 0, PieceShading::kFlat), 960.0f * 640.0f - 400.0f * 360.0f) << "the dim around the panel";
    for (const ViewDrawGroup& group : plan.GetGroups())
        for (uint32_t i = group.first; i < group.first + group.count; ++i)
            EXPECT_EQ(group.blend, plan.GetPieces()[i].quad == 0) << "only the translucent dim blends";

    const ViewDrawPlan under = Planned(Scene({Fill(400, 300, 50, 20), Fill(280, 120, 400, 360, 0.9f)}));
    EXPECT_FLOAT_EQ(AreaOf(under, 0, PieceShading::kFlat), 50.0f * 20.0f);
}

// Flat pieces of quads drawn apart join one draw call unless a piece drawn between them overlaps
// them: then the order holds and they are drawn apart.
TEST(ViewDrawPlanTest, FlatPiecesJoinOneDrawCallWhereTheOrderAllows)
{
    SceneQuad between = Fill(100, 100, 40, 40, 0.5f, 8.0f);
    const ViewDrawPlan apart = Planned(Scene({Fill(0, 0, 50, 50, 0.5f), between, Fill(200, 0, 50, 50, 0.5f)}));
    size_t flatGroups = 0;
    for (const ViewDrawGroup& group : apart.GetGroups())
        flatGroups += group.shading == PieceShading::kFlat ? 1 : 0;
    EXPECT_EQ(flatGroups, 1u) << "the rounded quad between touches neither";

    // Overlapping pieces of different quads are drawn in the quads' order, whatever joined.
    const ViewDrawPlan overlapping = Planned(Scene({Fill(0, 0, 120, 120, 0.5f), between, Fill(110, 110, 50, 50, 0.5f)}));
    const std::vector<ViewPiece>& drawn = overlapping.GetPieces();
    size_t overlaps = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j)
            if (drawn[i].quad != drawn[j].quad && Overlap(drawn[i], drawn[j]))
            {
                ++overlaps;
                EXPECT_LT(drawn[i].quad, drawn[j].quad) << "pieces " << i << " and " << j;
            }
    EXPECT_GT(overlaps, 0u);
}

// Nothing shows of quads outside the framebuffer or their scissor, and a picture that cannot be
// drawn is left out.
TEST(ViewDrawPlanTest, QuadsOutsideTheirScissorOrWithoutAUsablePictureGiveNoPiece)
{
    SceneQuad clipped = Fill(10, 10, 100, 100);
    clipped.clipped = true;
    clipped.clip = SceneRect{200, 200, 50, 50};
    SceneQuad picture = Fill(10, 10, 100, 100);
    picture.kind = SceneQuad::kPicture;
    const ViewScene scene = Scene({Fill(2000, 10, 100, 100), clipped, picture});
    ViewDrawPlan plan;
    plan.Make(scene, {ViewDrawPlan::kNoPicture, ViewDrawPlan::kNoPicture, ViewDrawPlan::kUnusable});
    EXPECT_TRUE(plan.GetPieces().empty());
    EXPECT_TRUE(plan.GetGroups().empty());
}
