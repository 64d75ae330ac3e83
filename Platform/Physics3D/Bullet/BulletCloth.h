#pragma once
// A cloth over Bullet's soft body: one node per cloth-mesh vertex, a link per
// triangle edge (and bending links when bending is on), anchors for the
// attachments. The scene steps it after the rigid step, on its own world
// information, and it writes the nodes back into the user's buffers. It
// collides with the scene's shapes (other than those it is attached to)
// unless collision is off, and a tearable cloth tears (BulletClothTearing).
// Constraint positions hold each particle within its maximum distance after
// the step (the normals and collision spheres of the coefficients are not
// used). A tearable attachment lets go of a particle once one of its links
// stretches past the attachment tear factor. Internal to the backend.

#include <BulletSoftBody/btSoftBody.h>

#include <array>
#include <memory>
#include <set>
#include <vector>

#include "Platform/Physics3D/Cloth.h"

namespace physics3d
{
class BulletScene;

class BulletCloth : public Cloth
{
public:
    // The description must be valid; its mesh must be a BulletClothMesh.
    BulletCloth(BulletScene& scene, const ClothDesc& desc);
    ~BulletCloth() override;

    #include "Platform/Physics3D/ClothCalls.inc"

    // One step of the soft body, then the user's buffers.
    void Step(float elapsedTime);
    // The shape is gone or rebuilt: drop what the distance cache knows of it.
    void ForgetCollisionShape(const btCollisionShape* shape);
    bool IsTorn() const { return m_Torn; }

    struct Triangle
    {
        btVector3 a, b, c;
    };

private:
    bool CollidesWithScene() const;
    std::vector<BulletShape*> ShapesNearby() const;
    // Contacts with solids for the solver; surfaces' triangles kept for after it.
    void CollideWithSolids(const std::vector<BulletShape*>& shapes);
    void CollectTriangles(const btCollisionShape& shape, const btTransform& pose, const btVector3& minimum,
                          const btVector3& maximum);
    void PushOutOfSurfaces();
    bool IsTearable() const;
    bool MostStretchedLink(int& first, int& second) const;
    // Gives the faces beyond the particle (seen toward the other) a new particle.
    bool SplitParticle(int particle, int toward);
    bool TearOnce();
    // Lets go of the first tearable anchor whose particle is pulled too hard.
    bool TearAttachmentOnce();
    void Rebuild();
    // Faces, links and bending links from m_Faces, rest lengths from the rest positions.
    void BuildLinks();
    void WriteTopology();

    void UpdateGravity();
    void WriteBack();
    // Each particle back within its maximum distance of its constraint position.
    void ApplyConstraints();

    BulletScene& m_Scene;
    ClothDesc m_Desc;
    btSoftBodyWorldInfo m_WorldInfo;
    std::unique_ptr<btSoftBody> m_Body;
    btSoftBody::Material* m_BendingMaterial = nullptr;
    bool m_Sleeping = false;
    std::vector<float> m_MaxDistances;
    std::vector<btVector3> m_ConstrainPositions;
    // The particles' positions at creation (a torn one takes its parent's).
    std::vector<btVector3> m_RestPositions;
    std::vector<uint32_t> m_Parents;
    std::vector<std::array<int, 3>> m_Faces;
    std::vector<Triangle> m_Surfaces;
    // Stands for a shape the cloth meets one way.
    btCollisionObject m_StillObject;
    std::set<uint64_t> m_AttachedShapes;
    // Particles held by attachments that may tear.
    std::set<int> m_TearableAnchors;
    bool m_Torn = false;
};
}
