/*
 * Checks how canvas elements become batched meshes: depth from overlap, grouping by material,
 * splitting at the vertex limit, and the colours, positions and texture sheets that result.
 * Helpers make elements with known corners, the fixture builds them into one mesh map, and the
 * tests read the records and raw vertices back. The map lives as long as the fixture, so a second
 * Build in a test works on the records of the first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasElement.h"
#include "Runtime/UI/Tests/UITestEnvironment.h"

namespace
{
// A quad (or more vertices) spanning the rect, in the element's own space.
CanvasElement MakeElement(int material, int texture, const Rectf& rect, int vertexCount = 4, int order = 0)
{
    CanvasElement e;
    e.material = material;
    e.texture = texture;
    e.hierarchyOrder = order;
    e.rect = rect;
    std::shared_ptr<UIVertex[]> vertices(new UIVertex[size_t(vertexCount)]);
    for (int i = 0; i < vertexCount; ++i)
    {
        UIVertex& v = vertices[size_t(i)];
        v = UIVertex();
        // Corners repeat every four vertices in the order (x, y), up, across, down. Vertices 4 and
        // 5 of a six-vertex element therefore sit on corners 0 and 1.
        float x = (i % 4 == 2 || i % 4 == 3) ? rect.x + rect.width : rect.x;
        float y = (i % 4 == 1 || i % 4 == 2) ? rect.y + rect.height : rect.y;
        v.position = Vector3f(x, y, 0);
        v.color = ColorRGBA32(255, 255, 255, 255);
        v.normal = Vector3f(0, 0, -1);
        v.tangent = Vector4f(1, 0, 0, -1);
    }
    e.vertices = vertices;
    e.vertexCount = vertexCount;
    return e;
}

CanvasElement MakePlaceholder(const Rectf& rect)
{
    // It carries neither material nor vertices; the flag alone sets it apart from an element that
    // is dropped.
    CanvasElement e;
    e.isCanvasPlaceholder = true;
    e.rect = rect;
    return e;
}

std::vector<int> Depths(const std::vector<CanvasElement>& elements)
{
    std::vector<CanvasBatchBuilder::SortEntry> entries;
    // The result follows the order in which ComputeDepths leaves its entries, with -1 for a
    // dropped element.
    CanvasBatchBuilder::ComputeDepths(elements.data(), int(elements.size()), entries);
    std::vector<int> depths;
    for (const auto& entry : entries)
        depths.push_back(entry.depth);
    return depths;
}

const UIVertex* VerticesOf(const Mesh& mesh)
{
    // The cast holds as long as the mesh stores its vertices in the layout of UIVertex. The
    // pointer leads into the mesh's own data, so read it before the mesh is rebuilt or cleared.
    return reinterpret_cast<const UIVertex*>(mesh.GetVertexData().GetDataPtr());
}
}

class CanvasBatchBuilderTest : public UITest
{
protected:
    void TearDown() override
    {
        // The meshes are destroyed while the base fixture's environment is still up.
        CanvasBatchBuilder::ClearBatchedMeshes(m_Meshes);
        UITest::TearDown();
    }
    void Build(const std::vector<CanvasElement>& elements, float alpha = 1.0f, bool linear = false)
    {
        CanvasBatchBuilder::BuildBatches(elements.data(), int(elements.size()), m_Meshes, alpha, linear);
    }
    // A missing index throws from at() instead of quietly adding an empty record, as operator[]
    // would.
    BatchedMeshData& Record(unsigned index) { return m_Meshes.at(index); }

    BatchedMeshMap m_Meshes;
};

TEST_F(CanvasBatchBuilderTest, TwoSeparateImagesOfOneMaterialMakeOneBatch)
{
    Build({MakeElement(1, 2, Rectf(0, 0, 10, 10)), MakeElement(1, 2, Rectf(20, 0, 10, 10))});

    ASSERT_EQ(1u, m_Meshes.size());
    const BatchedMeshData& record = Record(0);
    EXPECT_EQ(1, record.GetBatchCount());
    EXPECT_EQ(1, record.mesh->GetSubMeshCount());
    EXPECT_EQ(8u, record.mesh->GetVertexCount());
    // Each quad takes six indices, and those of the second are shifted by the four vertices before
    // it.
    EXPECT_EQ(12u, record.mesh->GetSubMesh(0).indexCount);
    EXPECT_EQ("BatchedMesh", std::string(record.mesh->GetName()));
    std::vector<uint32_t> triangles;
    record.mesh->GetTriangles(triangles, 0);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}), triangles);
}

TEST_F(CanvasBatchBuilderTest, OverlapsOrderDepthsAndBatches)
{
    // Image A, text B over A, image C over B.
    std::vector<CanvasElement> stacked = {MakeElement(1, 5, Rectf(0, 0, 10, 10), 4, 0),
                                          MakeElement(2, 6, Rectf(5, 5, 10, 10), 4, 1),
                                          MakeElement(1, 5, Rectf(12, 12, 10, 10), 4, 2)};
    // The rects span 0 to 10, 5 to 15 and 12 to 22 on both axes. C touches B but not A, so its
    // depth is B's 1 plus 1.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Depths(stacked));
    Build(stacked);
    // A and C share a material but cannot merge, since B must be drawn between them.
    EXPECT_EQ((std::vector<int32_t>{1, 2, 1}), Record(0).materials);

    // Without the overlaps everything sinks to depth 0 and gathers by material.
    std::vector<CanvasElement> apart = {MakeElement(1, 5, Rectf(0, 0, 10, 10), 4, 0),
                                        MakeElement(2, 6, Rectf(50, 0, 10, 10), 4, 1),
                                        MakeElement(1, 5, Rectf(100, 0, 10, 10), 4, 2)};
    EXPECT_EQ((std::vector<int>{0, 0, 0}), Depths(apart));
    Build(apart);
    EXPECT_EQ((std::vector<int32_t>{1, 2}), Record(0).materials);
    // The first and third images join in submesh 0, four vertices each, although the second lies
    // between them in hierarchy order.
    EXPECT_EQ(8u, Record(0).mesh->GetSubMesh(0).vertexCount);

    // Sharing an edge counts as overlapping.
    EXPECT_TRUE(CanvasBatchBuilder::RectsOverlap(Rectf(0, 0, 10, 10), Rectf(10, 0, 10, 10)));
    EXPECT_FALSE(CanvasBatchBuilder::RectsOverlap(Rectf(0, 0, 10, 10), Rectf(10.01f, 0, 10, 10)));
    // The second rect begins at y = 10, exactly where the first ends, and that contact is enough
    // to raise it to depth 1.
    EXPECT_EQ((std::vector<int>{0, 1}),
              Depths({MakeElement(1, 5, Rectf(0, 0, 10, 10)), MakeElement(2, 5, Rectf(0, 10, 10, 10))}));
}

TEST_F(CanvasBatchBuilderTest, ElementsWithoutGeometryAreDroppedButPlaceholdersSplitBatches)
{
    CanvasElement empty = MakeElement(1, 5, Rectf(0, 0, 10, 10), 0);
    CanvasElement noMaterial = MakeElement(0, 5, Rectf(0, 0, 10, 10));
    // Zero vertices or a zero material is each enough to drop an element.
    EXPECT_EQ((std::vector<int>{-1, -1}), Depths({empty, noMaterial}));

    // The placeholder overlaps both images, so it keeps two images of the same material apart. The
    // two dropped elements add no batch.
    Build({MakeElement(1, 5, Rectf(0, 0, 10, 10), 4, 0), MakePlaceholder(Rectf(5, 5, 10, 10)),
           MakeElement(1, 5, Rectf(12, 12, 10, 10), 4, 2), empty, noMaterial});
    const BatchedMeshData& record = Record(0);
    ASSERT_EQ(3, record.GetBatchCount());
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 0}), record.isPlaceholder);
    EXPECT_EQ(8u, record.mesh->GetVertexCount());
    // The placeholder still has a submesh, an empty one, so batch 2 and submesh 2 stay in step.
    EXPECT_EQ(0u, record.mesh->GetSubMesh(1).indexCount);
}

TEST_F(CanvasBatchBuilderTest, BatchesAreSplitAcrossMeshesBelowTheVertexLimit)
{
    std::vector<CanvasElement> elements;
    // Different materials keep ten separate batches, and the spacing of 20 for a width of 10
    // avoids overlaps.
    for (int i = 0; i < 10; ++i)
        elements.push_back(MakeElement(i + 1, 0, Rectf(float(i) * 20, 0, 10, 10), 7000, i));
    Build(elements);

    ASSERT_EQ(2u, m_Meshes.size());
    // Nine elements make 63000 vertices; a tenth would make 70000 and pass the limit of 65535.
    EXPECT_EQ(9, Record(0).GetBatchCount());
    EXPECT_EQ(63000u, Record(0).mesh->GetVertexCount());
    EXPECT_EQ(1, Record(1).GetBatchCount());
    EXPECT_EQ(7000u, Record(1).mesh->GetVertexCount());
    EXPECT_EQ(10, Record(1).materials[0]);
}

TEST_F(CanvasBatchBuilderTest, AnOversizedElementIsReportedAndDrawsNothing)
{
    Build({MakeElement(1, 0, Rectf(0, 0, 10, 10), 70000)});

    EXPECT_TRUE(m_Log.Contains("Canvas element contains more than 65535 vertices. This is not supported"));
    ASSERT_EQ(2u, m_Meshes.size());
    // The element moves on to a second record even though the first is empty. There it counts as a
    // batch, but it adds no vertices and no submesh.
    EXPECT_EQ(0, Record(0).GetBatchCount());
    EXPECT_EQ(0u, Record(0).mesh->GetVertexCount());
    EXPECT_EQ(1, Record(1).GetBatchCount());
    EXPECT_EQ(0u, Record(1).mesh->GetVertexCount());
    EXPECT_EQ(0, Record(1).mesh->GetSubMeshCount());
}

TEST_F(CanvasBatchBuilderTest, AlphaAndColourSpaceReachTheVertexColours)
{
    CanvasElement e = MakeElement(1, 0, Rectf(0, 0, 10, 10));
    std::shared_ptr<UIVertex[]> vertices(new UIVertex[4]);
    for (int i = 0; i < 4; ++i)
    {
        // The vertices are copied into a fresh array so that the colour can differ from the white
        // that MakeElement writes.
        vertices[size_t(i)] = e.vertices[size_t(i)];
        vertices[size_t(i)].color = ColorRGBA32(128, 255, 0, 200);
    }
    e.vertices = vertices;
    e.color = ColorRGBA(1, 1, 1, 0.5f);
    e.groupAlpha = 0.5f;

    Build({e}, 0.5f);
    const UIVertex& gamma = VerticesOf(*Record(0).mesh)[0];
    // The factors are the canvas alpha, the element's colour alpha of 0.5 stored as the byte 128,
    // the group alpha and the vertex alpha. The product is about 0.0984, which gives the byte 25.
    const float expectedAlpha = 0.5f * (128.0f / 255.0f) * 0.5f * (200.0f / 255.0f);
    EXPECT_EQ(uint8_t(expectedAlpha * 255.0f + 0.5f), gamma.color.a);
    EXPECT_EQ(128, gamma.color.r);

    // The checks on gamma come before this call because that reference points into the mesh of the
    // first build.
    Build({e}, 1.0f, true);
    const UIVertex& linear = VerticesOf(*Record(0).mesh)[0];
    // In linear space the red byte 128 becomes about 0.2158, or 55, while full green stays at 255.
    EXPECT_EQ(uint8_t(0.2158f * 255.0f + 0.5f), linear.color.r);
    EXPECT_EQ(255, linear.color.g);
    // Alpha is not converted: 0.5 times 0.5 times 200 gives 50.
    EXPECT_EQ(uint8_t(0.25f * 200.0f + 0.5f), linear.color.a);
}

TEST_F(CanvasBatchBuilderTest, VerticesGoThroughTheElementMatrix)
{
    CanvasElement e = MakeElement(1, 0, Rectf(1, 0, 1, 1), 6); // a quad and two loose vertices
    Matrix4x4f m;
    // The quaternion has the sine and cosine of 45 degrees in z and w, which is a turn of 90
    // degrees about z.
    m.SetTRS(Vector3f(100, 0, 0), Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)), Vector3f(2, 2, 2));
    e.matrix = m;
    Build({e});

    const Mesh& mesh = *Record(0).mesh;
    ASSERT_EQ(6u, mesh.GetVertexCount());
    EXPECT_EQ(6u, mesh.GetSubMesh(0).indexCount); // the loose vertices are written, not indexed
    const UIVertex& v = VerticesOf(mesh)[0];
    // (1, 0) scaled by 2 and turned a quarter about z, then moved by 100.
    EXPECT_NEAR(100.0f, v.position.x, 1e-4f);
    EXPECT_NEAR(2.0f, v.position.y, 1e-4f);
    // Normals and tangents keep their length.
    EXPECT_NEAR(-1.0f, v.normal.z, 1e-5f);
    // The tangent turns from x to y and keeps length 1 despite the scale of 2; its w passes
    // through untouched.
    EXPECT_NEAR(1.0f, v.tangent.y, 1e-5f);
    EXPECT_EQ(-1.0f, v.tangent.w);
    // Bounds follow the transformed vertices: the corner (1, 1) scales to (2, 2), turns to (-2, 2)
    // and ends at x = 98.
    EXPECT_NEAR(98.0f, mesh.GetBounds().GetMin().x, 1e-4f);
}

TEST_F(CanvasBatchBuilderTest, OnlyATextureGivesATextureSheet)
{
    Texture2D* texture =
        static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    // This ID is valid but belongs to a mesh, which tests the object's type and not just a failed
    // lookup.
    Object* notATexture = Object::CreateByClassID(kMeshClassID, 0, kMemBaseObject, kCreateObjectDefault);

    Build({MakeElement(1, texture->GetInstanceID(), Rectf(0, 0, 10, 10)),
           MakeElement(2, notATexture->GetInstanceID(), Rectf(50, 0, 10, 10)),
           MakeElement(3, 0, Rectf(100, 0, 10, 10))});
    const BatchedMeshData& record = Record(0);
    ASSERT_EQ(3, record.GetBatchCount());
    // An assertion is needed here, as the entry is read through this pointer below.
    ASSERT_NE(nullptr, record.textureSheets[0]);
    EXPECT_EQ(nullptr, record.textureSheets[1]);
    EXPECT_EQ(nullptr, record.textureSheets[2]);
    const CustomPropertyEntry& entry = record.textureSheets[0]->GetEntries()[0];
    EXPECT_EQ(Tintforge::GetPropertyID("_MainTex"), entry.property);
    DestroySingleObject(texture);
    DestroySingleObject(notATexture);
}

TEST_F(CanvasBatchBuilderTest, ClearingDestroysTheMeshesAndKeepsTheRecords)
{
    Build({MakeElement(1, 0, Rectf(0, 0, 10, 10))});
    // The ID is taken first, because the record's mesh pointer is null after clearing.
    int meshID = Record(0).mesh->GetInstanceID();

    CanvasBatchBuilder::ClearBatchedMeshes(m_Meshes);
    EXPECT_EQ(nullptr, Object::IDToPointer(meshID));
    ASSERT_EQ(1u, m_Meshes.size());
    EXPECT_EQ(nullptr, Record(0).mesh);
    EXPECT_EQ(0, Record(0).GetBatchCount());
    // Bounds can still be asked of a record without a mesh, and the box has zero extents.
    AABB box = CanvasBatchBuilder::GetBatchedMeshBounds(Record(0));
    EXPECT_EQ(Vector3f(0, 0, 0), box.extents);
}
