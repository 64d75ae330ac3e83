#pragma once
// Collider2D: the base of the 2D collision components. A collider turns its
// geometry into Box2D fixtures on the body of the Rigidbody2D it belongs to
// (its own game object's, else the nearest one up the hierarchy) or, without
// one, on the world's static ground body. Shapes are always in the frame of
// the body that carries them. The base owns the material and trigger fields,
// the choice of body and of the matrix into its frame, the fixture
// definition, and when fixtures are built, rebuilt and destroyed; each
// subclass only builds its shapes and hands them over.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;
class PhysicsMaterial2D;
class Rigidbody2D;

// The density every collider gives its fixtures' mass.
constexpr float kCollider2DDensity = 1.0f;

class Collider2D : public Behaviour
{
public:
    static constexpr int kClassID = kCollider2DClassID;

    explicit Collider2D(MemoryLabel label) : Behaviour(label) {}
    ~Collider2D() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    // Behaviour's fields, then "m_Material", "m_IsTrigger" and alignment.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Registers the handlers of transform and layer changes.
    static void InitializeClass();

    // Builds the subclass's shapes and hands them to CreateFixtures; excluded
    // is a body to pass over when looking for the one to attach to.
    virtual void Create(const Rigidbody2D* excluded) = 0;

    // The body that will carry the fixtures, and the matrix from the
    // collider's local (x, y, 0) into that body's frame.
    b2Body* CalculateShapeMatrix(const Rigidbody2D* excluded, Matrix4x4f& matrix) const;
    // Completes the definition (material, density, user data, trigger) and
    // makes one fixture of its shape, or one fixture per shape of the list.
    void CreateFixtures(b2FixtureDef& definition, b2Body& body, const std::vector<const b2Shape*>* shapes);
    // Destroys every fixture, suspending the contacts when keepContacts is set
    // (they then go on as Stay when the new fixtures touch again).
    void Cleanup(bool keepContacts);
    void Recreate(bool keepContacts, const Rigidbody2D* excluded);

    // The body carrying the first fixture, unless it is static; null without fixtures.
    Rigidbody2D* GetAttachedRigidbody() const;
    // Whether any fixture's shape holds the world point; false on an inactive game object.
    bool OverlapPoint(const Vector2f& point) const;

    void SetMaterial(PPtr<PhysicsMaterial2D> material) { m_Material = material; }
    PPtr<PhysicsMaterial2D> GetMaterial() const { return m_Material; }
    void SetIsTrigger(bool trigger) { m_IsTrigger = trigger; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    const std::vector<b2Fixture*>& GetFixtures() const { return m_Fixtures; }

    // Message handlers.
    void TransformChanged(int flags);
    void LayersChanged();

protected:
    // Where the point (x, y) of the collider's local geometry lands in the body's frame.
    static Vector2f TransformPoint(const Matrix4x4f& matrix, const Vector2f& point)
    {
        return Vector2f(matrix.Get(0, 0) * point.x + matrix.Get(0, 1) * point.y + matrix.Get(0, 3),
                        matrix.Get(1, 0) * point.x + matrix.Get(1, 1) * point.y + matrix.Get(1, 3));
    }
    // Active in the hierarchy and attached.
    bool IsGameObjectActive() const;

private:
    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger = false;
    std::vector<b2Fixture*> m_Fixtures;
};

void RegisterCollider2DClass();
