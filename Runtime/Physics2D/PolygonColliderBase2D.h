#pragma once
// PolygonColliderBase2D: the colliders made of polygon paths. Create cuts
// the paths (odd winding: where an even number of paths overlap is a hole)
// into convex pieces of at most 8 vertices through the libtess2 tessellator
// and makes one fixture per valid piece.

#include <vector>

#include <box2d/b2_polygon_shape.h>

#include "Runtime/Physics2D/Collider2D.h"

class Polygon2D;

class PolygonColliderBase2D : public Collider2D
{
public:
    static constexpr int kClassID = kPolygonColliderBase2DClassID;

    explicit PolygonColliderBase2D(MemoryLabel label) : Collider2D(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    void Create(const Rigidbody2D* excluded) override;

    virtual const Polygon2D& GetPaths() const = 0;

    // The paths through the matrix, cut into the Box2D pieces that pass
    // IsValidPolygon2D (each with the settings' skin radius).
    static std::vector<b2PolygonShape> Decompose(const Polygon2D& paths, const Matrix4x4f& matrix);
};

void RegisterPolygonColliderBase2DClass();
