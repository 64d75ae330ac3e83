// A cloth meets the scene's shapes: solids through Bullet's signed-distance
// contacts, solved with the cloth's links (pushing dynamic bodies back when
// the cloth collides two-way), and surfaces (meshes, height fields) by moving
// the particles that crossed a triangle back out to the cloth's thickness.

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>

#include "Platform/Physics3D/Bullet/BulletCloth.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"

namespace physics3d
{
namespace
{
// Appends one concave shape's triangles to the list PushOutOfSurfaces works through. The three
// corners belong to Bullet and hold only during the callback, so each is moved to world space and
// copied.
struct TriangleCollector : btTriangleCallback
{
    TriangleCollector(const btTransform& toWorld, std::vector<BulletCloth::Triangle>& triangles)
        : m_ToWorld(toWorld), m_Triangles(triangles)
    {
    }
    void processTriangle(btVector3* corners, int, int) override
    {
        m_Triangles.push_back({m_ToWorld(corners[0]), m_ToWorld(corners[1]), m_ToWorld(corners[2])});
    }
    btTransform m_ToWorld;
    std::vector<BulletCloth::Triangle>& m_Triangles;
};

// The box in the shape's space that holds the world box.
void LocalBounds(const btTransform& toWorld, const btVector3& minimum, const btVector3& maximum, btVector3& localMin,
                 btVector3& localMax)
{
    // A rotated box can have its extremes at any corner, so all eight go into local space and the
    // result grows around them. A world box from -1 to 1 seen by a shape turned 45 degrees about Z
    // spans about -1.414 to 1.414 in local X and Y.
    const btTransform toLocal = toWorld.inverse();
    localMin = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    localMax = -localMin;
    for (int corner = 0; corner < 8; ++corner)
    {
        // Each bit of the counter chooses an axis: corner 5, binary 101, is maximum x, minimum y,
        // maximum z.
        const btVector3 p((corner & 1) ? maximum.x() : minimum.x(), (corner & 2) ? maximum.y() : minimum.y(),
                          (corner & 4) ? maximum.z() : minimum.z());
        const btVector3 local = toLocal(p);
        localMin.setMin(local);
        localMax.setMax(local);
    }
}

// Expects p in the triangle's plane and solves its weights along the edges a-b and a-c. With a
// (0,0,0), b (1,0,0), c (0,1,0), the point (0.25,0.25,0) has weights adding to 0.5 and is inside;
// (0.8,0.8,0) adds to 1.6 and is outside.
bool Barycentric(const BulletCloth::Triangle& t, const btVector3& p)
{
    const btVector3 e0 = t.b - t.a, e1 = t.c - t.a, w = p - t.a;
    const btScalar d00 = e0.dot(e0), d01 = e0.dot(e1), d11 = e1.dot(e1);
    const btScalar d20 = w.dot(e0), d21 = w.dot(e1);
    const btScalar denominator = d00 * d11 - d01 * d01;
    // Corners on one line give a zero denominator, and the divisions below would have no meaning.
    if (denominator <= SIMD_EPSILON)
        return false;
    const btScalar v = (d11 * d20 - d01 * d21) / denominator;
    const btScalar u = (d00 * d21 - d01 * d20) / denominator;
    // The slack keeps rounding from letting a particle slip through the edge shared by two
    // triangles.
    const btScalar epsilon = 1e-4f;
    return v >= -epsilon && u >= -epsilon && v + u <= 1 + epsilon;
}
}

bool BulletCloth::CollidesWithScene() const
{
    return (m_Desc.flags & kClothDisableCollision) == 0;
}

void BulletCloth::ForgetCollisionShape(const btCollisionShape* shape)
{
    // Bullet caches signed-distance cells by shape address. Cells left behind would be read for
    // another shape later placed at the same address.
    m_WorldInfo.m_sparsesdf.RemoveReferences(const_cast<btCollisionShape*>(shape));
}

std::vector<BulletShape*> BulletCloth::ShapesNearby() const
{
    btVector3 minimum, maximum;
    m_Body->getAabb(minimum, maximum);
    const btVector3 margin(m_Desc.thickness, m_Desc.thickness, m_Desc.thickness);
    // The box grows by the thickness because contact begins that far from a surface, before the
    // cloth itself reaches it.
    std::vector<BulletShape*> shapes =
        m_Scene.ShapesInBounds(Bounds3{FromBt(minimum - margin), FromBt(maximum + margin)}, kAllShapes, 0xffffffffu);
    shapes.erase(std::remove_if(shapes.begin(), shapes.end(),
                                [&](const BulletShape* shape) {
                                    // Attached shapes are left out so that contacts do not fight
                                    // the anchors that hold the cloth to them.
                                    return shape->IsTrigger() || shape->getType() == kShapeWheel ||
                                           m_AttachedShapes.count(shape->Serial()) != 0 ||
                                           !m_Scene.getGroupCollisionFlag(m_Desc.collisionGroup, shape->getGroup());
                                }),
                 shapes.end());
    return shapes;
}

void BulletCloth::CollideWithSolids(const std::vector<BulletShape*>& shapes)
{
    // The list is refilled on each call, so PushOutOfSurfaces has to follow this for the same set
    // of shapes.
    m_Surfaces.clear();
    btVector3 minimum, maximum;
    m_Body->getAabb(minimum, maximum);
    const btVector3 margin(m_Desc.thickness, m_Desc.thickness, m_Desc.thickness);
    const bool twoWay = (m_Desc.flags & kClothCollisionTwoway) != 0;
    for (BulletShape* shape : shapes)
    {
        const btTransform pose = ToBt(shape->getGlobalPose());
        btCollisionShape* btShape = shape->GetBtShape();
        if (shape->IsConcave())
        {
            CollectTriangles(*btShape, pose, minimum - margin, maximum + margin);
            continue;
        }
        BulletActor& actor = shape->Owner();
        const bool pushesBody = twoWay && actor.isDynamic() && !actor.IsKinematic();
        // A one-way contact meets the shape as if it did not move.
        const btCollisionObject* object = actor.GetBody();
        if (!pushesBody)
        {
            m_StillObject.setCollisionShape(btShape);
            m_StillObject.setWorldTransform(pose);
            m_StillObject.setFriction(actor.GetBody()->getFriction());
            object = &m_StillObject;
        }
        // The wrapper names this one shape and its world pose, whatever shape the object itself
        // holds.
        btCollisionObjectWrapper wrapper(nullptr, btShape, object, pose, -1, -1);
        m_Body->defaultCollisionHandler(&wrapper);
    }
}

void BulletCloth::CollectTriangles(const btCollisionShape& shape, const btTransform& pose, const btVector3& minimum,
                                   const btVector3& maximum)
{
    // Poses multiply on the way down: a child at (1,0,0) in an unrotated compound at (0,2,0) is
    // read at (1,2,0). The bounds stay in world space at every depth.
    if (shape.isCompound())
    {
        const btCompoundShape& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            CollectTriangles(*compound.getChildShape(i), pose * compound.getChildTransform(i), minimum, maximum);
        return;
    }
    if (!shape.isConcave())
        return;
    btVector3 localMin, localMax;
    LocalBounds(pose, minimum, maximum, localMin, localMax);
    TriangleCollector collector(pose, m_Surfaces);
    static_cast<const btConcaveShape&>(shape).processAllTriangles(&collector, localMin, localMax);
}

void BulletCloth::PushOutOfSurfaces()
{
    const btScalar thickness = m_Desc.thickness;
    // The share of sliding velocity that survives a touch: a friction of 0.2 keeps 0.8, and 1 or
    // more keeps nothing.
    const btScalar keep = btScalar(1) - std::min<btScalar>(1, m_Body->m_cfg.kDF);
    for (const Triangle& triangle : m_Surfaces)
    {
        btVector3 normal = (triangle.b - triangle.a).cross(triangle.c - triangle.a);
        // A triangle without area has no normal to push along.
        if (normal.length2() <= SIMD_EPSILON)
            continue;
        normal.normalize();
        btVector3 low = triangle.a, high = triangle.a;
        low.setMin(triangle.b);
        low.setMin(triangle.c);
        high.setMax(triangle.b);
        high.setMax(triangle.c);
        low -= btVector3(thickness, thickness, thickness);
        high += btVector3(thickness, thickness, thickness);
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        {
            btSoftBody::Node& node = m_Body->m_nodes[i];
            // Particles of infinite mass and anchored ones are placed by something else, so they
            // are not pushed.
            if (node.m_im <= 0 || node.m_battach)
                continue;
            const btVector3& x = node.m_x;
            if (x.x() < low.x() || x.y() < low.y() || x.z() < low.z() || x.x() > high.x() || x.y() > high.y() ||
                x.z() > high.z())
                continue;
            // The side the particle came from is the front.
            const btScalar before = (node.m_q - triangle.a).dot(normal);
            const btVector3 front = before >= 0 ? normal : -normal;
            const btScalar depth = (x - triangle.a).dot(front);
            // The depth is signed along the front. At thickness 0.02 a particle 0.005 behind the
            // plane has depth -0.005 and moves out by 0.025. Its projection must also fall within
            // the triangle, not just in the padded box.
            if (depth >= thickness || !Barycentric(triangle, x - front * depth))
                continue;
            node.m_x += front * (thickness - depth);
            const btScalar into = node.m_v.dot(front);
            btVector3 along = node.m_v - front * into;
            // Motion away from the surface is kept whole and motion into it is dropped; otherwise
            // the next step would drive the particle straight back.
            node.m_v = along * keep + (into > 0 ? front * into : btVector3(0, 0, 0));
        }
    }
}
}
