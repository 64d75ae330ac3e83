// The box of what a game object draws, in world space and in its own transform's space.

#include <gtest/gtest.h>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/MeshRenderer/GameObjectBounds.h"
#include "Runtime/MeshRenderer/Tests/MeshRendererTestStart.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"

namespace
{
// Checks the world and local bounds queries on game objects with a mesh filter, a sprite renderer
// or nothing to draw. Each object sits at (10, 0, 0) with scale 2, so a world box differs from the
// local one in both centre and size. Which source supplies the box depends on whether the renderer
// has been told it is visible, so the order of the visibility calls and the queries matters.
// Objects and meshes are listed in m_Made, which destroys them with the fixture.
class GameObjectBoundsTest : public ::testing::Test
{
protected:
    GameObjectBoundsTest() { meshrenderertests::StartOnce(); }

    // Placed at (10, 0, 0) with scale 2.
    GameObject& Make(std::initializer_list<const char*> components)
    {
        GameObject& gameObject = m_Made.Make(components);
        auto& transform = *static_cast<Transform*>(gameObject.QueryTransform());
        transform.SetPosition(Vector3f(10, 0, 0));
        transform.SetLocalScale(Vector3f(2, 2, 2));
        return gameObject;
    }

    // A mesh whose box is centred at (0, 1, 2) with half sizes (1, 1, 2).
    Mesh& MakeMesh()
    {
        Mesh* mesh = CreateMeshObject();
        m_Made.push_back(mesh->GetInstanceID());
        // The x values span -1 to 1, y spans 0 to 2 and z spans 0 to 4, which gives the centre and
        // half sizes above. Each axis has its own pair of values, so a mixed-up axis would show.
        const Vector3f corners[] = {Vector3f(-1, 0, 0), Vector3f(1, 2, 0), Vector3f(0, 0, 4)};
        mesh->SetVertices(corners, 3);
        mesh->RecalculateBounds();
        return *mesh;
    }

    meshrenderertests::MadeObjects m_Made;
};

// Asks for the base class, so it finds mesh and sprite renderers alike. The object must have a
// renderer, because the result is dereferenced unchecked.
Renderer& RendererOf(GameObject& gameObject)
{
    return *static_cast<Renderer*>(gameObject.QueryComponentDerivedFrom(kRendererClassID));
}

TEST_F(GameObjectBoundsTest, AnUnseenRendererFallsBackToTheMeshFilter)
{
    GameObject& gameObject = Make({"Transform", "MeshFilter", "MeshRenderer"});
    // RendererBecameVisible is never called in this test, so the box has to come from the filter's
    // mesh.
    static_cast<MeshFilter*>(gameObject.QueryComponentExactClass(kMeshFilterClassID))->SetSharedMesh(&MakeMesh());

    AABB world, local;
    ASSERT_TRUE(GetGameObjectWorldBounds(gameObject, world));
    // Scale first, then position: the centre (0, 1, 2) doubles to (0, 2, 4) and moves by 10 in x,
    // and the half sizes (1, 1, 2) double to (2, 2, 4).
    EXPECT_EQ(world.center, Vector3f(10, 2, 4));
    EXPECT_EQ(world.extents, Vector3f(2, 2, 4));
    EXPECT_EQ(GetGameObjectWorldBounds(gameObject).center, Vector3f(10, 2, 4));
    ASSERT_TRUE(GetGameObjectLocalBounds(gameObject, local));
    // The local query gives the mesh's own box, with neither position nor scale applied.
    EXPECT_EQ(local.center, Vector3f(0, 1, 2));
    EXPECT_EQ(local.extents, Vector3f(1, 1, 2));
}

TEST_F(GameObjectBoundsTest, ASeenRendererCountsWhateverItsEnabledSwitch)
{
    // A sprite renderer's own box is told apart from the mesh filter's and from nothing.
    GameObject& gameObject = Make({"Transform", "SpriteRenderer"});
    auto& sprite = *static_cast<Sprite*>(Object::CreateByClassID(kSpriteClassID, 0, kMemDefault, kCreateObjectDefault));
    m_Made.push_back(sprite.GetInstanceID());
    sprite.SetRect(Rectf(0, 0, 200, 100));
    // At 100 pixels per unit the 200 by 100 rectangle is 2 by 1 units, hence the half sizes 1 and
    // 0.5 asserted below.
    sprite.SetPixelsToUnits(100);
    auto& renderer = static_cast<SpriteRenderer&>(RendererOf(gameObject));
    renderer.SetSprite(sprite.GetInstanceID());
    const AABB spriteBox = sprite.GetBounds();
    ASSERT_EQ(spriteBox.extents, Vector3f(1, 0.5f, 0.1f));

    // Unseen: the world query carries the sprite over, the local one has no sprite case.
    AABB world, local;
    ASSERT_TRUE(GetGameObjectWorldBounds(gameObject, world));
    EXPECT_EQ(world.center, Vector3f(10, 0, 0) + spriteBox.center * 2.0f);
    EXPECT_EQ(world.extents, spriteBox.extents * 2.0f);
    EXPECT_FALSE(GetGameObjectLocalBounds(gameObject, local));
    EXPECT_EQ(local.extents, Vector3f(0, 0, 0));
    Vector3f center, extents;
    // The game object's own query agrees with the free function: no local box before the renderer
    // is seen.
    EXPECT_FALSE(gameObject.CalculateLocalAABB(center, extents));

    // Seen, though switched off: its own box, unchanged in its own transform's space.
    renderer.SetEnabled(false);
    renderer.RendererBecameVisible();
    ASSERT_TRUE(GetGameObjectLocalBounds(gameObject, local));
    EXPECT_EQ(local.center, spriteBox.center);
    EXPECT_EQ(local.extents, spriteBox.extents);
    ASSERT_TRUE(gameObject.CalculateLocalAABB(center, extents));
    EXPECT_EQ(extents, spriteBox.extents);
    ASSERT_TRUE(GetGameObjectWorldBounds(gameObject, world));
    // The world box is the same size as before the renderer was seen, though it now comes from the
    // renderer rather than the sprite.
    EXPECT_EQ(world.extents, spriteBox.extents * 2.0f);

    // An inactive game object's renderer no longer counts.
    gameObject.SetActive(false);
    EXPECT_FALSE(GetGameObjectLocalBounds(gameObject, local));
}

TEST_F(GameObjectBoundsTest, NothingDrawableIsNotFoundWithAZeroBox)
{
    // No MeshFilter is added, so the fallback for an unseen renderer finds no mesh either.
    GameObject& gameObject = Make({"Transform", "MeshRenderer"});
    RendererOf(gameObject).RendererBecameInvisible();
    // Both boxes start out nonzero, so the zeros checked below must have been written by the
    // failing queries.
    AABB world(Vector3f(1, 1, 1), Vector3f(1, 1, 1)), local = world;
    EXPECT_FALSE(GetGameObjectWorldBounds(gameObject, world));
    EXPECT_FALSE(GetGameObjectLocalBounds(gameObject, local));
    for (const AABB& box : {world, local})
    {
        EXPECT_EQ(box.center, Vector3f(0, 0, 0));
        EXPECT_EQ(box.extents, Vector3f(0, 0, 0));
    }
}
}  // namespace
