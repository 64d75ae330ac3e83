/*
 * Picks a start position and direction for each new particle from a sphere, hemisphere, cone, box
 * or mesh, and estimates the space the particles can reach. Loading links the module to its mesh
 * and copies the mesh data into caches, so that emission on a worker thread reads the copies and
 * not the mesh. PlaceNewParticles then asks ComputeShape for a point in shape space and carries it
 * through the emitter's scale and matrix. The random draws come from one generator in the module,
 * so their order decides the result for a given seed.
 */
#include "Runtime/Particles/ShapeModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleMeshData.h"
#include "Runtime/Particles/ParticleSystemState.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
constexpr float kTwoPi = 6.28318530718f;

// Blends backwards: u = 1 gives a and u = 0 gives b. Ranged(0, kTwoPi, 0.25) is thus three
// quarters of a turn.
float Ranged(float a, float b, float u)
{
    return a * u + (1.0f - u) * b;
}

}  // namespace

// The user node leaves its old mesh's list before it joins another. The link must exist before the
// caches are built, as GetMesh supplies their source.
void ShapeModule::AwakeFromLoad(const ParticleSystemReadOnlyState& readOnly)
{
    m_MeshUser.RemoveFromList();
    m_Mesh = PPtr<Mesh>(meshInstanceID).Get();
    if (m_Mesh != nullptr)
        m_Mesh->GetObjectUsers().PushFront(m_MeshUser);
    RebuildMeshCache();
    ReseedRandom(readOnly);
}

// The cached vertices stay, but with m_MeshResolved false ComputeMeshShape emits nothing from them
// and GetShapeBounds falls back to the origin.
void ShapeModule::ForgetMesh()
{
    m_Mesh = nullptr;
    m_MeshResolved = false;
    m_MeshUser.RemoveFromList();
}

// Starts from empty caches, so an early return leaves no data of a former mesh behind. Reads the
// mesh itself, so it must not run while a job is emitting.
void ShapeModule::RebuildMeshCache()
{
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    m_MeshBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    std::vector<uint16_t> indices;
    Mesh* mesh = GetMesh();
    // True for any mesh found, even one without readable triangles; ComputeMeshShape therefore
    // checks the caches for emptiness as well.
    m_MeshResolved = mesh != nullptr;
    if (mesh == nullptr || !ReadFirstSubMeshTriangles(*mesh, indices))
        return;
    ParticleMeshVertices vertices;
    ReadParticleMeshVertices(*mesh, vertices);
    m_Vertices.resize(vertices.positions.size());
    for (size_t v = 0; v < m_Vertices.size(); ++v)
        m_Vertices[v] = {vertices.positions[v], vertices.normals[v], vertices.colors[v]};
    if (!vertices.positions.empty())
    {
        Vector3f low = vertices.positions[0], high = vertices.positions[0];
        for (const Vector3f& position : vertices.positions)
        {
            low = Min(low, position);
            high = Max(high, position);
        }
        m_MeshBounds = AABB((low + high) * 0.5f, (high - low) * 0.5f);
    }
    m_Triangles.reserve(indices.size() / 3);
    // An incomplete triangle at the end is dropped: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const Vector3f& a = m_Vertices[indices[i]].position;
        const Vector3f edge1 = m_Vertices[indices[i + 1]].position - a;
        const Vector3f edge2 = m_Vertices[indices[i + 2]].position - a;
        float area = 0.5f * Magnitude(Cross(edge1, edge2));
        // A non-finite area would poison the running sums of triangle emission.
        area = std::isfinite(area) ? area : 0.0f;
        m_Triangles.push_back({area, {indices[i], indices[i + 1], indices[i + 2]}});
        m_TotalArea += area;
    }
    // With the largest triangles first, the linear search in PickTriangle tends to end after few
    // steps.
    std::sort(m_Triangles.begin(), m_Triangles.end(),
              [](const ShapeMeshTriangle& x, const ShapeMeshTriangle& y) { return x.area > y.area; });
}

// A nonzero seed repeats the same sequence of shapes; 0 asks for a fresh seed.
void ShapeModule::ReseedRandom(const ParticleSystemReadOnlyState& readOnly)
{
    random.SetSeed(readOnly.randomSeed != 0 ? readOnly.randomSeed : NextGlobalRandomSeed());
}

// Brings the settings into the ranges the shape code relies on: an angle of 120 becomes 90 and one
// of -5 becomes 0. The radius keeps a minimum of 0.01, while lengths and box sizes may be zero.
void ShapeModule::CheckConsistency()
{
    type = std::clamp(type, 0, 9);
    placementMode = std::clamp(placementMode, 0, 2);
    // NaN fails every comparison and lands on the lower bound.
    angle = angle > 0.0f ? std::min(angle, 90.0f) : 0.0f;
    radius = radius > 0.01f ? std::min(radius, 1e6f) : 0.01f;
    for (float* size : {&length, &boxX, &boxY, &boxZ})
        *size = *size > 0.0f ? std::min(*size, 1e6f) : 0.0f;
}

// A uniform height z with a uniform angle covers the sphere's surface evenly; two uniform angles
// would crowd the points at the poles.
Vector3f ShapeModule::UnitSpherePoint()
{
    const float z = 1.0f - 2.0f * Draw();
    const float theta = Ranged(0.0f, kTwoPi, Draw());
    // Rounding can push 1 - z * z slightly below zero, and the root would then be NaN.
    const float s = std::sqrt(std::max(1.0f - z * z, 0.0f));
    return Vector3f(s * std::cos(theta), s * std::sin(theta), z);
}

void ShapeModule::DiscPoint(float& x, float& y)
{
    const float theta = Ranged(0.0f, kTwoPi, Draw());
    // The square root evens out the density over the area: half of the points fall within 0.707 of
    // the radius. Without it they would crowd at the centre.
    const float k = std::sqrt(Ranged(0.0f, 1.0f, Draw()));
    x = k * std::cos(theta);
    y = k * std::sin(theta);
}

// Picks a triangle with a chance proportional to its area. With areas 3 and 1 a target of 2 takes
// the first and 3.6 the second. There must be at least one triangle.
const ShapeMeshTriangle& ShapeModule::PickTriangle()
{
    const float target = Ranged(0.0f, m_TotalArea, Draw());
    float sum = 0.0f;
    for (const ShapeMeshTriangle& triangle : m_Triangles)
    {
        sum += triangle.area;
        if (sum >= target)
            return triangle;
    }
    // Reached through rounding: m_TotalArea was summed before the sort, so the sum in this order
    // can end slightly below the target.
    return m_Triangles.front();
}

bool ShapeModule::ComputeMeshShape(Vector3f& p, Vector3f& d, ColorRGBA32& tint)
{
    if (!m_MeshResolved || m_Vertices.empty() || m_Triangles.empty())
        return false;
    if (placementMode == kShapePlaceVertices)
    {
        // Each vertex is equally likely here, whatever the size of its triangles, so dense parts
        // of the mesh emit more.
        const ShapeMeshVertex& vertex = m_Vertices[random.Get() % m_Vertices.size()];
        p = vertex.position;
        d = vertex.normal;
        tint = vertex.color;
        return true;
    }
    if (placementMode != kShapePlaceEdges && placementMode != kShapePlaceTriangles)
        return false;
    const ShapeMeshTriangle& triangle = PickTriangle();
    float weights[3];
    weights[0] = Draw();
    weights[1] = Draw();
    // Folds the far half of the square back into the triangle: 0.8 and 0.6 become 0.2 and 0.4,
    // which leaves 0.4 for the third weight instead of -0.4.
    if (weights[0] + weights[1] > 1.0f)
    {
        weights[0] = 1.0f - weights[0];
        weights[1] = 1.0f - weights[1];
    }
    weights[2] = 1.0f - weights[0] - weights[1];
    if (placementMode == kShapePlaceEdges)
    {
        // The point moves onto the edge opposite one corner, each edge as likely: that corner's
        // weight is shared out between the other two.
        const uint32_t opposite = random.Get() % 3;
        // Taken before the loop sets that weight to zero. Weights 0.2, 0.3 and 0.5 with the third
        // corner opposite become 0.45, 0.55 and 0, so the sum stays 1.
        const float half = weights[opposite] * 0.5f;
        for (uint32_t k = 0; k < 3; ++k)
            weights[k] = k == opposite ? 0.0f : weights[k] + half;
    }
    p = Vector3f(0.0f, 0.0f, 0.0f);
    d = Vector3f(0.0f, 0.0f, 0.0f);
    ColorRGBA color(0.0f, 0.0f, 0.0f, 0.0f);
    for (int k = 0; k < 3; ++k)
    {
        const ShapeMeshVertex& vertex = m_Vertices[triangle.indices[k]];
        p = p + vertex.position * weights[k];
        d = d + vertex.normal * weights[k];
        const ColorRGBA c = vertex.color.ToColorRGBA();
        for (int channel = 0; channel < 4; ++channel)
            color[channel] += c[channel] * weights[k];
    }
    tint = ColorRGBA32::FromColorRGBA(color);
    return true;
}

// Returns a point and a direction in shape space; the direction need not have unit length. False
// means that the shape cannot emit, and p and d are then not to be used.
bool ShapeModule::ComputeShape(Vector3f& p, Vector3f& d, bool& mayRandomize, ColorRGBA32& tint)
{
    const float alpha = angle / 360.0f * kTwoPi;
    const float sinAlpha = std::sin(alpha), cosAlpha = std::cos(alpha);
    mayRandomize = true;
    switch (type)
    {
    case kShapeSphere:
    case kShapeHemisphere:
    {
        const Vector3f unit = UnitSpherePoint();
        // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius.
        p = unit * (radius * std::pow(Draw(), 1.0f / 3.0f));
        if (type == kShapeHemisphere)
            p.z = std::fabs(p.z);
        // Taken after the mirroring, so a hemisphere's directions also point to its upper side.
        d = p;
        return true;
    }
    case kShapeSphereShell:
    case kShapeHemisphereShell:
        p = UnitSpherePoint() * radius;
        if (type == kShapeHemisphereShell)
            p.z = std::fabs(p.z);
        d = p;
        return true;
    case kShapeCone:
    case kShapeConeShell:
    {
        // A cone spreads its directions itself, so the caller must not replace them with a random
        // point of the sphere.
        mayRandomize = false;
        float qx, qy;
        if (type == kShapeCone)
            DiscPoint(qx, qy);
        else
        {
            const float theta = Ranged(0.0f, kTwoPi, Draw());
            const Vector3f e = NormalizeSafe(Vector3f(std::cos(theta), std::sin(theta), 0.0f));
            qx = e.x;
            qy = e.y;
        }
        p = Vector3f(radius * qx, radius * qy, 0.0f);
        // Without this second draw the direction leans outwards with the position, straight ahead
        // at the centre and by the full angle at the rim. With it, position and direction are
        // independent.
        if (randomDirection)
            DiscPoint(qx, qy);
        d = Vector3f(sinAlpha * qx, sinAlpha * qy, cosAlpha);
        return true;
    }
    case kShapeBox:
    {
        const float x = Ranged(-boxX * 0.5f, boxX * 0.5f, Draw());
        const float y = Ranged(-boxY * 0.5f, boxY * 0.5f, Draw());
        const float z = Ranged(-boxZ * 0.5f, boxZ * 0.5f, Draw());
        p = Vector3f(x, y, z);
        d = Vector3f(0.0f, 0.0f, 1.0f);
        return true;
    }
    case kShapeConeVolume:
    case kShapeConeVolumeShell:
    {
        float qx, qy;
        if (type == kShapeConeVolume)
            DiscPoint(qx, qy);
        else
        {
            const float theta = Ranged(0.0f, kTwoPi, Draw());
            const Vector3f e = NormalizeSafe(Vector3f(std::cos(theta), std::sin(theta), 0.0f));
            qx = e.x;
            qy = e.y;
        }
        const float along = length * Draw();
        d = Vector3f(sinAlpha * qx, sinAlpha * qy, cosAlpha);
        // Inside the disc d is shorter than 1, so it is normalised before the distance along the
        // cone is applied.
        p = Vector3f(radius * qx, radius * qy, 0.0f) + NormalizeSafe(d) * along;
        return true;
    }
    case kShapeMesh:
        return ComputeMeshShape(p, d, tint);
    default:
        return false;
    }
}

// Expects particles whose velocity length is their speed. It keeps that speed and replaces the
// direction, and adds the shape offset to the position already there.
void ShapeModule::PlaceNewParticles(const ParticleSystemRuntimeState& state, ParticleArrays& particles,
                                    const Matrix4x4f& emitMatrix, size_t first)
{
    const size_t count = particles.GetCount();
    const Vector3f origin = emitMatrix.GetPosition();
    for (size_t i = first; i < count; ++i)
    {
        Vector3f p, d;
        bool mayRandomize;
        ColorRGBA32 tint(255, 255, 255, 255);
        // Failure depends on the shape type, mode and mesh, not on the draws, so it comes at the
        // first particle and the whole batch keeps its start values.
        if (!ComputeShape(p, d, mayRandomize, tint))
            return;
        if (mayRandomize && randomDirection)
            d = UnitSpherePoint();
        d = NormalizeSafe(d);
        p = Scale(p, state.emitterScale);
        const Vector3f offset = emitMatrix.MultiplyPoint3(p) - origin;
        particles.position[i] = particles.position[i] + offset;
        const float speed = Magnitude(particles.velocity[i]);
        // Subtracting the origin removes the matrix's translation, leaving its rotation and scale
        // to act on the velocity.
        particles.velocity[i] = emitMatrix.MultiplyPoint3(d * speed) - origin;
        if (particles.hasRotationAxis)
        {
            Vector3f axis = Cross(Vector3f(0.0f, 0.0f, 1.0f), d);
            // The axis vanishes when the direction lies within about 6 degrees of the z axis. The
            // offset is tried next, and the y axis serves as the last resort.
            if (SqrMagnitude(axis) <= 0.01f)
                axis = Cross(Vector3f(0.0f, 0.0f, 1.0f), offset);
            if (SqrMagnitude(axis) <= 0.01f)
                axis = Vector3f(0.0f, 1.0f, 0.0f);
            particles.rotationAxis[i] = NormalizeSafe(axis);
        }
        if (type == kShapeMesh)
            particles.color[i] = MultiplyParticleColor(particles.color[i], tint);
    }
}

// The order of the calls is the stored order in binary data, so a change here changes the format.
// Align follows the bools to pad them before the next field.
template <class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.SetVersion(2);
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(placementMode, "placementMode");
    transfer.TransferPPtr(meshInstanceID, "m_Mesh", "PPtr<Mesh>");
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
}

// The template body lives in this source file, so each transfer type used elsewhere has to be
// instantiated here or linking fails.
template void ShapeModule::Transfer(TypeTreeTransfer&);
template void ShapeModule::Transfer(BinaryReadTransfer&);
template void ShapeModule::Transfer(BinaryWriteTransfer&);
template void ShapeModule::Transfer(RemapPPtrTransfer&);

// Combines the shape's own extent with the directions particles can take, times the travel
// distances. A sphere of radius 1 at scale 1 with near travel 0 and far travel 5 gives -6 to 6 on
// each axis.
void ShapeModule::GetShapeBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Vector3f& scale, float nearTravel,
                                 float farTravel) const
{
    const float r = radius;
    const float alpha = angle / 360.0f * 2.0f * 3.14159265f;
    Vector3f low(-r, -r, -r), high(r, r, r);
    switch (type)
    {
    case kShapeHemisphere:
    case kShapeHemisphereShell:
        low.z = 0.0f;
        break;
    case kShapeCone:
    case kShapeConeShell:
        low.z = high.z = 0.0f;
        break;
    case kShapeBox:
        low = Vector3f(-boxX, -boxY, -boxZ) * 0.5f;
        high = Vector3f(boxX, boxY, boxZ) * 0.5f;
        break;
    case kShapeMesh:
        // The origin alone without a mesh; the box was read with the caches, on the main thread.
        low = m_MeshResolved ? m_MeshBounds.GetMin() : Vector3f(0.0f, 0.0f, 0.0f);
        high = m_MeshResolved ? m_MeshBounds.GetMax() : Vector3f(0.0f, 0.0f, 0.0f);
        break;
    case kShapeConeVolume:
    case kShapeConeVolumeShell:
    {
        // The side wall is slanted, so its length splits into sine and cosine parts. Radius 1,
        // length 2 and 30 degrees reach 2 sideways and about 1.73 forward.
        const float e = r + length * std::sin(alpha);
        low = Vector3f(-e, -e, 0.0f);
        high = Vector3f(e, e, length * std::cos(alpha));
        break;
    }
    default:
        break;
    }
    low = Scale(low, scale);
    high = Scale(high, scale);

    const bool cone = type == kShapeCone || type == kShapeConeShell || type == kShapeConeVolume ||
                      type == kShapeConeVolumeShell;
    // Lowest and highest direction component per axis, starting from any direction at all; the
    // branches below narrow it for shapes that emit to one side.
    float sideLow = -1.0f, sideHigh = 1.0f, zLow = -1.0f, zHigh = 1.0f;
    float nearDistance = nearTravel, farDistance = farTravel;
    if (randomDirection)
    {
        // A flat cone draws its random directions within its angle and keeps these limits. The
        // other shapes may emit anywhere, so the sign of the travel no longer matters.
        if (type == kShapeCone || type == kShapeConeShell)
        {
            sideLow = -std::sin(alpha);
            sideHigh = std::sin(alpha);
            zLow = 0.0f;
        }
        else
        {
            nearDistance = std::fabs(nearDistance);
            farDistance = std::fabs(farDistance);
        }
    }
    else if (type == kShapeHemisphere || type == kShapeHemisphereShell)
        zLow = 0.0f;
    else if (type == kShapeBox)
    {
        // A box emits straight along z, so travel does not widen its sides.
        sideLow = sideHigh = 0.0f;
        zLow = 0.0f;
    }
    else if (cone)
    {
        sideLow = -std::sin(alpha);
        sideHigh = std::sin(alpha);
        zLow = 0.0f;
    }
    const float lows[3] = {sideLow, sideLow, zLow}, highs[3] = {sideHigh, sideHigh, zHigh};
    for (int a = 0; a < 3; ++a)
    {
        const float n = nearDistance, f = farDistance;
        // Including low[a] itself keeps the start positions inside the bounds even when the travel
        // leads away from that side.
        boundsMin[a] = std::min(std::min(n * lows[a], n * highs[a]), std::min(low[a] + f * lows[a], low[a]));
        boundsMax[a] = std::max(std::max(n * lows[a], n * highs[a]), std::max(high[a] + f * highs[a], high[a]));
    }
}
