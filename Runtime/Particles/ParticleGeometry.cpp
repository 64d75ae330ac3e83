/*
 * Turns particles into camera-facing or oriented quads, or hands them to the mesh path, and draws
 * them. GenerateAndDrawParticles gathers the particles of a system, merging those of descendants
 * without their own renderer into world space, computes their colors and sizes, sorts them and
 * writes four vertices for each. CountRenderedParticles has to supply its total beforehand, as
 * both follow the same walk and the buffers are sized by that number. Positions are written in
 * view space, so the quads are drawn with an identity view matrix. GroupParticleRenderers decides
 * which neighbouring renderers fit together into one vertex chunk.
 */
#include "Runtime/Particles/ParticleGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleMeshGeometry.h"
#include "Runtime/Particles/ParticleRenderData.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;

Vector3f RotateByMatrix(const Matrix4x4f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}


struct SheetFrame
{
    float u0 = 0.0f, u1 = 1.0f, vLo = 0.0f, vHi = 1.0f;
};

// Frames run left to right and from the top row down, with v = 1 at the top. On a 4 by 2 sheet
// frame 5 is column 1, row 1: u from 0.25 to 0.5 and v from 0 to 0.5. Both tile counts must be at
// least 1, because the frame number is divided by tilesX. A frame past the last one gets v below
// 0, which a repeating texture shows as the first row again.
SheetFrame FrameCoordinates(uint32_t frame, int tilesX, int tilesY)
{
    SheetFrame f;
    const float inverseX = 1.0f / static_cast<float>(tilesX);
    const float inverseY = 1.0f / static_cast<float>(tilesY);
    const uint32_t column = frame % static_cast<uint32_t>(tilesX);
    const uint32_t row = frame / static_cast<uint32_t>(tilesX);
    f.u0 = static_cast<float>(column) * inverseX;
    f.u1 = f.u0 + inverseX;
    f.vLo = (1.0f - inverseY) - static_cast<float>(row) * inverseY;
    f.vHi = f.vLo + inverseY;
    return f;
}

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The sheet frame particle i shows, the next one and the blend between them; left as they are (the
// whole sheet, no blend) without frames.
void SheetFramesOf(const ParticleQuadSettings& s, const ParticleRenderData& data, size_t i, float tileCount,
                   SheetFrame& frame, SheetFrame& next, float& blend)
{
    if (data.frames == nullptr)
        return;
    // With 8 tiles a stored frame of 0.3 gives 2.4: tile 2 is shown, blended by 0.4 towards tile
    // 3.
    const float F = tileCount * data.frames[i];
    // 4294967040 is the largest float below 2^32, which keeps the conversion to uint32_t defined;
    // values that are not finite show tile 0.
    const float clamped = std::isfinite(F) ? std::clamp(F, 0.0f, 4294967040.0f) : 0.0f;
    const uint32_t index = static_cast<uint32_t>(clamped);
    blend = clamped - static_cast<float>(index);
    frame = FrameCoordinates(index, s.tilesX, s.tilesY);
    next = FrameCoordinates(index + 1, s.tilesX, s.tilesY);
}

// The systems a renderer draws: the system and, through game objects that carry a system,
// descendants without a renderer of their own.
template <class Visit>
void WalkRenderedSystems(ParticleSystem& system, bool first, const Visit& visit)
{
    // The starting system is visited although it has a renderer. A descendant with one ends the
    // branch, since that renderer draws it and everything below it.
    if (!first && GetParticleSystemRenderer(system) != nullptr)
        return;
    visit(system);
    for (ParticleSystem* child : GetChildParticleSystems(system))
        WalkRenderedSystems(*child, false, visit);
}

Matrix4x4f ParticleSpaceToWorld(ParticleSystem& system)
{
    auto* transform = static_cast<Transform*>(system.GetGameObject().QueryTransform());
    return transform != nullptr ? transform->GetLocalToWorldMatrixNoScale() : Matrix4x4f();
}
}  // namespace

// Sorting moves particles after their colors, sizes and frames may have been computed, so these
// have to move along with them.
void ParticleRenderData::Swap(size_t a, size_t b)
{
    std::swap(colors[a], colors[b]);
    std::swap(sizes[a], sizes[b]);
    if (frames != nullptr)
        std::swap(frames[a], frames[b]);
}

// The limit at view depth z is base + slope * z. In perspective the visible width grows with
// distance and z is negative in front of the camera, hence the negative slope. With a far plane
// 1000 wide at distance 1000 and a maximum of 0.5, the slope is -0.5, and a particle at z = -10
// may be 5 across, half of the width seen there. An orthographic view is equally wide everywhere,
// so its limit is constant.
void ComputeSizeLimit(const Camera& camera, float maxParticleSize, float& base, float& slope)
{
    const float width = const_cast<Camera&>(camera).CalculateFarPlaneWorldSpaceLength();
    if (camera.GetOrthographic())
    {
        base = width * maxParticleSize;
        slope = 0.0f;
    }
    else
    {
        base = 0.0f;
        slope = -(width * maxParticleSize) / camera.GetFar();
    }
}

namespace
{
// Camera-facing quads, the common case, in one tight loop: the particle-to-view transform inlined,
// the corner normals bent from the two corner directions, and the texture coordinates of a sheet
// without frames written from constants.
void WriteBillboardQuads(const ParticleQuadSettings& s, const ParticleArrays& p, const ParticleRenderData& data,
                         size_t first, size_t count, const Vector3f& flatNormal, const Vector3f& bendX,
                         const Vector3f& bendY, ParticleQuadVertex* out)
{
    // The matrix is stored by columns, with the translation in elements 12 to 14. Its bottom row
    // is not read, so the transform must be affine.
    const float* m = s.particleToView.GetPtr();
    const float tileCount = static_cast<float>(s.tilesX * s.tilesY);
    const SheetFrame whole;
    // The sines and cosines of a block first: the library call would otherwise force every value
    // live across it out of the registers once per particle.
    constexpr size_t kBlock = 64;
    float sines[kBlock], cosines[kBlock];
    for (size_t blockStart = first; blockStart < first + count; blockStart += kBlock)
    {
        const size_t blockEnd = std::min(blockStart + kBlock, first + count);
        for (size_t i = blockStart; i < blockEnd; ++i)
        {
            sines[i - blockStart] = std::sin(p.rotation[i]);
            cosines[i - blockStart] = std::cos(p.rotation[i]);
        }
        for (size_t i = blockStart; i < blockEnd; ++i)
        {
            // Particles are read at their absolute index, but the output starts at the quad of the
            // first one.
            ParticleQuadVertex* v = out + (i - first) * 4;
            const Vector3f& x = p.position[i];
            const Vector3f c(m[0] * x.x + m[4] * x.y + m[8] * x.z + m[12],
                             m[1] * x.x + m[5] * x.y + m[9] * x.z + m[13],
                             m[2] * x.x + m[6] * x.y + m[10] * x.z + m[14]);
            // Half the side of the quad, after the size has been held to the limit at this depth.
            const float h = std::min(s.sizeBase + s.sizeSlope * c.z, data.sizes[i]) * 0.5f;
            const float sine = sines[i - blockStart], cosine = cosines[i - blockStart];
            // One test of the sum covers both, since a sine or cosine that is not a number makes
            // the sum one too. The four zeroed vertices collapse into a point, so the quad
            // disappears while its place in the chunk stays filled.
            if (!IsFinite(c) || !std::isfinite(h) || !std::isfinite(sine + cosine))
            {
                // Nothing that is not a number reaches the device.
                std::fill(reinterpret_cast<uint8_t*>(v), reinterpret_cast<uint8_t*>(v + 4), 0);
                continue;
            }
            SheetFrame frame = whole, next = whole;
            float blend = 0.0f;
            // As SheetFramesOf, written out: this loop ran 15% slower through the call.
            if (data.frames != nullptr)
            {
                const float F = tileCount * data.frames[i];
                const float clamped = std::isfinite(F) ? std::clamp(F, 0.0f, 4294967040.0f) : 0.0f;
                const uint32_t index = static_cast<uint32_t>(clamped);
                blend = clamped - static_cast<float>(index);
                frame = FrameCoordinates(index, s.tilesX, s.tilesY);
                next = FrameCoordinates(index + 1, s.tilesX, s.tilesY);
            }
            // Two neighbouring corners of a square turned by the rotation; the other two are their
            // negatives. At rotation 0 they are (-1, 1) and (1, 1), so a size of 2 gives h = 1 and
            // corners one unit from the centre along both axes.
            const float e0x = sine - cosine, e0y = sine + cosine;
            const float e1x = sine + cosine, e1y = cosine - sine;
            const Vector3f bend0 = bendX * e0x + bendY * e0y;
            const Vector3f bend1 = bendX * e1x + bendY * e1y;
            const ColorRGBA32 color = data.colors[i];
            // The tangent carries no direction: it holds the texture coordinates of the next frame
            // and the blend factor.
            auto put = [&](ParticleQuadVertex& vertex, float dx, float dy, const Vector3f& normal, float u, float uv,
                           float nextU, float nextV) {
                vertex.position = Vector3f(c.x + dx, c.y + dy, c.z);
                vertex.normal = normal;
                vertex.color = color;
                vertex.uv[0] = u;
                vertex.uv[1] = uv;
                vertex.tangent[0] = nextU;
                vertex.tangent[1] = nextV;
                vertex.tangent[2] = blend;
                vertex.tangent[3] = 0.0f;
            };
            // The corners go round the quad, at rotation 0 from top left over top right and bottom
            // right to bottom left. The texture coordinates follow the same order, so neither can
            // be changed alone.
            put(v[0], e0x * h, e0y * h, flatNormal + bend0, frame.u0, frame.vHi, next.u0, next.vHi);
            put(v[1], e1x * h, e1y * h, flatNormal + bend1, frame.u1, frame.vHi, next.u1, next.vHi);
            put(v[2], -e0x * h, -e0y * h, flatNormal - bend0, frame.u1, frame.vLo, next.u1, next.vLo);
            put(v[3], -e1x * h, -e1y * h, flatNormal - bend1, frame.u0, frame.vLo, next.u0, next.vLo);
        }
    }
}

// The view's axes of the flat modes and the corner normals' parts: a normal bent from the flat one
// along the corner's direction by the normal direction setting.
struct QuadAxes
{
    Vector3f right, up;
    Vector3f flatNormal;
    // The bent normal is linear in the corner direction: the weighted axes, once.
    Vector3f bendX, bendY, bendZ;

    Vector3f BentNormal(const Vector3f& direction) const
    {
        return flatNormal + bendX * direction.x + bendY * direction.y + bendZ * direction.z;
    }
};

QuadAxes QuadAxesOf(const ParticleQuadSettings& s)
{
    Matrix4x4f viewInverse;
    s.view.InvertAffine(viewInverse);
    QuadAxes axes;
    axes.right = RotateByMatrix(s.view, Vector3f(-1.0f, 0.0f, 0.0f));
    axes.up = RotateByMatrix(s.view, Vector3f(0.0f, 0.0f, 1.0f));
    if (s.renderMode == kParticleRenderVertical)
    {
        const Vector3f a = RotateByMatrix(s.view, Vector3f(0.0f, 0.0f, 1.0f));
        axes.right = RotateByMatrix(s.view, NormalizeSafe(Cross(Vector3f(0.0f, 1.0f, 0.0f), a)));
        axes.up = RotateByMatrix(s.view, Vector3f(0.0f, 1.0f, 0.0f));
    }
    // The setting turns the normal from the corner's direction towards the facing one: 0 gives an
    // angle of 0 and normals pointing purely outwards, 1 gives 90 degrees and nearly the same
    // normal at all corners.
    const float alpha = s.normalDirection * 90.0f * kDegreesToRadians;
    // Billboard corner directions have length sqrt(2) and are scaled back to 1 here; those of the
    // other modes are unit vectors already.
    const float cornerWeight = (s.renderMode == kParticleRenderBillboard ? 0.70710677f : 1.0f) * std::cos(alpha);
    Vector3f facing(0.0f, 0.0f, 1.0f);
    if (s.renderMode == kParticleRenderHorizontal || s.renderMode == kParticleRenderVertical)
        facing = RotateByMatrix(s.view, NormalizeSafe(Cross(axes.right, axes.up)));
    axes.flatNormal = RotateByMatrix(viewInverse, facing * std::sin(alpha));
    // Bends are set up along the view's axes but stored in world space, unlike the vertex
    // positions, which stay in view space.
    axes.bendX = RotateByMatrix(viewInverse, Vector3f(cornerWeight, 0.0f, 0.0f));
    axes.bendY = RotateByMatrix(viewInverse, Vector3f(0.0f, cornerWeight, 0.0f));
    axes.bendZ = RotateByMatrix(viewInverse, Vector3f(0.0f, 0.0f, cornerWeight));
    return axes;
}

// A stretched particle: from its centre c back along its velocity seen from the moving camera,
// h wide on each side.
void StretchedCorners(const ParticleQuadSettings& s, const ParticleArrays& p, size_t i, const Vector3f& c, float h,
                      float size, const Vector3f& cameraVelocity, Vector3f* corners, Vector3f* directions)
{
    // Both module and own velocity count. The camera's velocity arrives in view space and already
    // scaled, so it can be subtracted directly.
    Vector3f velocity = RotateByMatrix(s.particleToView, p.velocity[i] + p.moduleVelocity[i]) - cameraVelocity;
    Vector3f tail = c;
    float x = 1.0f, y = 0.0f;
    const float speedSquared = SqrMagnitude(velocity);
    // Below this speed there is no dependable direction. The tail stays at the centre, so the quad
    // has no area and nothing shows.
    if (speedSquared > 1e-5f && std::isfinite(speedSquared))
    {
        const float speed = std::sqrt(speedSquared);
        // Multiplied by the velocity, this gives a length of speed * velocityScale + lengthScale *
        // size. With speed 4, scales 0.5 and 2 and size 1 the factor is 0.5 + 2 / 4 = 1, and the
        // tail lies 4 units behind.
        const float length = s.velocityScale + s.lengthScale * size / speed;
        tail = c - velocity * length;
        // The eye is the origin of view space, so this cross product is perpendicular to the plane
        // through the eye and both ends. Its x and y therefore widen the quad across its line on
        // the screen.
        const Vector3f side = Cross(tail, c);
        const float sideLength = std::sqrt(side.x * side.x + side.y * side.y);
        x = side.x;
        y = side.y;
        // The length is zero when the stretched line points straight at the eye; dividing would
        // then produce values that are not numbers, whereas zero x and y just leave the quad
        // without width.
        if (sideLength != 0.0f)
        {
            x /= sideLength;
            y /= sideLength;
        }
    }
    const Vector3f q(h * x, h * y, 0.0f);
    corners[0] = c + q;
    corners[1] = tail + q;
    corners[2] = tail - q;
    corners[3] = c - q;
    directions[0] = directions[1] = Vector3f(x, y, 0.0f);
    directions[2] = directions[3] = Vector3f(-x, -y, 0.0f);
}

// A quad in the plane of the flat mode's axes, turned by the particle's rotation.
void RotatedCorners(const QuadAxes& axes, const Vector3f& c, float h, float rotation, Vector3f* corners,
                    Vector3f* directions)
{
    // The added quarter of pi points the first direction at a corner rather than at the middle of
    // a side. The directions have length 1, so h is half the diagonal here, not half the side as
    // for billboards.
    const float theta = rotation + 0.7853982f;
    const Vector3f e0 = axes.right * std::cos(theta) + axes.up * std::sin(theta);
    const Vector3f e1 = axes.up * std::cos(theta) - axes.right * std::sin(theta);
    corners[0] = c + e0 * h;
    corners[1] = c + e1 * h;
    corners[2] = c - e0 * h;
    corners[3] = c - e1 * h;
    directions[0] = e0;
    directions[1] = e1;
    directions[2] = -e0;
    directions[3] = -e1;
}

void WriteQuadVertices(const Vector3f* corners, const Vector3f* directions, const QuadAxes& axes, ColorRGBA32 color,
                       const SheetFrame& frame, const SheetFrame& next, float blend, ParticleQuadVertex* v)
{
    // Has to match the corner order of StretchedCorners and RotatedCorners, in which corner 0
    // takes the left end of the upper edge.
    const float uvs[4][2] = {{frame.u0, frame.vHi}, {frame.u1, frame.vHi}, {frame.u1, frame.vLo}, {frame.u0, frame.vLo}};
    const float nextUvs[4][2] = {{next.u0, next.vHi}, {next.u1, next.vHi}, {next.u1, next.vLo}, {next.u0, next.vLo}};
    for (int k = 0; k < 4; ++k)
    {
        v[k].position = corners[k];
        v[k].normal = axes.BentNormal(directions[k]);
        v[k].color = color;
        v[k].uv[0] = uvs[k][0];
        v[k].uv[1] = uvs[k][1];
        v[k].tangent[0] = nextUvs[k][0];
        v[k].tangent[1] = nextUvs[k][1];
        v[k].tangent[2] = blend;
        v[k].tangent[3] = 0.0f;
    }
}

// The stretched, horizontal and vertical modes.
void WriteOrientedQuads(const ParticleQuadSettings& s, const ParticleArrays& p, const ParticleRenderData& data,
                        size_t first, size_t count, const QuadAxes& axes, ParticleQuadVertex* out)
{
    const Matrix4x4f& J = s.particleToView;
    // The same for all particles, so it is rotated into view space and scaled once before the
    // loop.
    const Vector3f cameraVelocity = RotateByMatrix(s.view, s.cameraVelocity) * s.cameraVelocityScale;
    const float tileCount = static_cast<float>(s.tilesX * s.tilesY);
    for (size_t i = first; i < first + count; ++i)
    {
        ParticleQuadVertex* v = out + (i - first) * 4;
        const Vector3f c = J.MultiplyPoint3(p.position[i]);
        const float size = data.sizes[i];
        const float limited = std::min(s.sizeBase + s.sizeSlope * c.z, size);
        const float h = limited * 0.5f;
        if (!IsFinite(c) || !std::isfinite(h) || !std::isfinite(p.rotation[i]))
        {
            // Nothing that is not a number reaches the device.
            std::fill(reinterpret_cast<uint8_t*>(v), reinterpret_cast<uint8_t*>(v + 4), 0);
            continue;
        }
        // These start as the whole texture, which is what remains when the particles have no
        // frames.
        SheetFrame frame, next;
        float blend = 0.0f;
        SheetFramesOf(s, data, i, tileCount, frame, next, blend);
        Vector3f corners[4];
        Vector3f directions[4];
        if (s.renderMode == kParticleRenderStretched)
            StretchedCorners(s, p, i, c, h, size, cameraVelocity, corners, directions);
        else
            RotatedCorners(axes, c, h, p.rotation[i], corners, directions);
        WriteQuadVertices(corners, directions, axes, data.colors[i], frame, next, blend, v);
    }
}
}  // namespace

// Fills count * 4 vertices from the start of out, so a caller working in chunks passes the chunk's
// own memory along with its first particle. The billboard path gets no bendZ, because its corner
// directions have no depth.
void WriteParticleQuads(const ParticleQuadSettings& s, const ParticleArrays& p, const ParticleRenderData& data,
                        size_t first, size_t count, ParticleQuadVertex* out)
{
    const QuadAxes axes = QuadAxesOf(s);
    if (s.renderMode == kParticleRenderBillboard)
        WriteBillboardQuads(s, p, data, first, count, axes.flatNormal, axes.bendX, axes.bendY, out);
    else
        WriteOrientedQuads(s, p, data, first, count, axes, out);
}

void SortParticles(const Matrix4x4f& matrix, ParticleArrays& particles, int sortMode, ParticleRenderData* renderData)
{
    // Modes without defined keys are not sorted.
    if (sortMode < kParticleSortByDistance || sortMode > kParticleSortOldestFirst)
        return;
    const size_t count = particles.GetCount();
    std::vector<std::pair<int32_t, uint32_t>> keys(count);  // (key, original index)
    // The third row of the matrix gives the depth in view space. The translation is left out, as
    // it shifts every key equally and cannot change the order.
    const Vector3f d(matrix[2], matrix[6], matrix[10]);
    auto fixedPoint = [](float value) {
        // Truncation toward zero; values outside the 32-bit range (or not numbers) are held at its ends.
        if (!(value == value))
            return 0;
        const float clamped = std::clamp(value, -2147483520.0f, 2147483520.0f);
        return static_cast<int32_t>(clamped);
    };
    for (size_t i = 0; i < count; ++i)
    {
        float value;
        // Keys sort upwards and depth is negative in front of the camera, so the farthest come
        // first: depth -10 gives -400000 and goes before -2 with -80000.
        if (sortMode == kParticleSortByDistance)
            value = Dot(d, particles.position[i]) * 40000.0f;
        else
        {
            const float age = particles.startLifetime[i] - particles.remainingLifetime[i];
            // Small ages sort first with the positive factor and large ones with the negative.
            value = age * (sortMode == kParticleSortYoungestFirst ? 40000.0f : -40000.0f);
        }
        keys[i] = {fixedPoint(value), static_cast<uint32_t>(i)};
    }
    // Not a stable sort, so particles with equal keys may come out in either order.
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // destination[original index] = sorted position; apply with swaps.
    std::vector<uint32_t> destination(count);
    for (size_t i = 0; i < count; ++i)
        destination[keys[i].second] = static_cast<uint32_t>(i);
    // Each swap puts one particle into its final place, so the whole order takes fewer swaps than
    // there are particles. With destinations 2, 0, 1 the first swap exchanges 0 and 2 and leaves
    // 1, 0, 2; the second exchanges 0 and 1 and finishes.
    for (size_t i = 0; i < count; ++i)
        while (destination[i] != i)
        {
            const uint32_t target = destination[i];
            particles.Swap(i, target);
            if (renderData != nullptr)
                renderData->Swap(i, target);
            std::swap(destination[i], destination[target]);
        }
}

size_t CountRenderedParticles(ParticleSystem& system, bool first)
{
    size_t total = 0;
    WalkRenderedSystems(system, first, [&total](ParticleSystem& s) { total += s.GetParticleCount(); });
    return total;
}

// With a null out the quads are drawn here through the dynamic buffer. Otherwise they are only
// written to out, which needs room for total * 4 vertices, and drawing them is left to the caller.
void GenerateAndDrawParticles(GfxDevice& device, float sizeBase, float sizeSlope, ParticleSystem& system,
                              ParticleSystemRenderer& renderer, const VertexChannelBinding& channels,
                              ParticleQuadVertex* out, size_t total)
{
    if (total == 0)
        return;
    const Matrix4x4f view = device.GetViewMatrix();
    const bool meshes = renderer.renderMode == kParticleRenderMesh;
    if (meshes)
        PrepareMeshParticles(system, true);
    ParticleArrays& own = system.GetParticles();
    // A total above the system's own count means that descendants contribute particles.
    const bool merged = total > own.GetCount();

    // Merged particles of descendants live in one block, all in world space.
    std::vector<float> block;
    ParticleArrays mergedArrays;
    ParticleArrays* particles = &own;
    std::vector<ColorRGBA32> colors(total);
    std::vector<float> sizes(total);
    ParticleRenderData data;
    data.colors = colors.data();
    data.sizes = sizes.data();
    data.capacity = total;

    // Left at its default in the merged case, where the positions are already in world space.
    Matrix4x4f particleToWorld;
    if (merged)
    {
        block.resize(total * ParticleArrays::MaxBytesPerParticle() / sizeof(float));
        // Set before the block is divided, because AssignExternal gives the axes a part only if
        // this flag is on.
        mergedArrays.hasRotationAxis = meshes;
        mergedArrays.AssignExternal(block.data(), total);
        particles = &mergedArrays;
        size_t offset = 0;
        WalkRenderedSystems(system, true, [&](ParticleSystem& s) {
            ParticleArrays& source = s.GetParticles();
            // Never copies past the end of the block, even if a system holds more particles than
            // were counted.
            const size_t n = std::min(source.GetCount(), total - offset);
            if (n == 0)
                return;
            // Copy no more than was counted: the walk and the count see the same frame.
            const size_t count = source.GetCount();
            // CopyRange takes the whole source, so the source is shortened for the call. Growing
            // it back stays within its capacity, which neither reallocates nor touches the hidden
            // particles.
            source.Resize(n);
            mergedArrays.CopyRange(source, offset, meshes, false);
            source.Resize(count);
            // Only particles simulated in the space of their transform need converting; the others
            // are in world space already.
            if (s.GetReadOnlyState().moveWithTransform)
            {
                const Matrix4x4f toWorld = ParticleSpaceToWorld(s);
                for (size_t i = offset; i < offset + n; ++i)
                {
                    mergedArrays.position[i] = toWorld.MultiplyPoint3(mergedArrays.position[i]);
                    mergedArrays.velocity[i] = toWorld.MultiplyVector3(mergedArrays.velocity[i]);
                    mergedArrays.moduleVelocity[i] = toWorld.MultiplyVector3(mergedArrays.moduleVelocity[i]);
                    if (meshes)
                        mergedArrays.rotationAxis[i] = toWorld.MultiplyVector3(mergedArrays.rotationAxis[i]);
                }
            }
            // Colors and sizes are computed per system and only for its own slice, as each system
            // brings its own settings.
            s.ComputeRenderData(mergedArrays, data, offset, offset + n);
            offset += n;
        });
        // The render data exists by now and is passed along to be reordered too. In the unmerged
        // case below, sorting comes first, so there is nothing to keep in step.
        if (renderer.sortMode != kParticleSortNone)
            SortParticles(view, mergedArrays, renderer.sortMode, &data);
    }
    else
    {
        if (system.GetReadOnlyState().moveWithTransform)
            particleToWorld = ParticleSpaceToWorld(system);
        if (renderer.sortMode != kParticleSortNone)
        {
            Matrix4x4f toView;
            MultiplyMatrices4x4(view, particleToWorld, toView);
            // This reorders the system's own arrays, so its particle indices do not survive
            // drawing.
            SortParticles(toView, own, renderer.sortMode, nullptr);
        }
        system.ComputeRenderData(own, data, 0, total);
    }

    if (meshes)
    {
        // Mesh renderers are never batched; should one be, its share of the chunk stays empty.
        if (out != nullptr)
            std::fill(reinterpret_cast<uint8_t*>(out), reinterpret_cast<uint8_t*>(out + total * 4), 0);
        DrawMeshParticles(device, renderer, *particles, data, total, view, particleToWorld, channels);
        return;
    }

    ParticleQuadSettings settings;
    settings.renderMode = std::clamp(renderer.renderMode, 0, 3);
    settings.view = view;
    MultiplyMatrices4x4(view, particleToWorld, settings.particleToView);
    settings.cameraVelocityScale = renderer.cameraVelocityScale;
    settings.velocityScale = renderer.velocityScale;
    settings.lengthScale = renderer.lengthScale;
    settings.normalDirection = renderer.normalDirection;
    settings.sizeBase = sizeBase;
    settings.sizeSlope = sizeSlope;
    system.GetUVTiles(settings.tilesX, settings.tilesY);

    if (out != nullptr)
    {
        WriteParticleQuads(settings, *particles, data, 0, total, out);
        return;
    }
    DynamicVBO& vbo = device.GetDynamicVBO();
    const Matrix4x4f identity;
    for (size_t first = 0; first < total;)
    {
        const size_t chunk = std::min(total - first, kMaxParticlesPerChunk);
        void* vertices = nullptr;
        void* indices = nullptr;
        // Without a chunk the remaining particles are not drawn in this call; the view matrix is
        // still the caller's at this point.
        if (!vbo.GetChunk(kParticleQuadChannelMask, static_cast<uint32_t>(chunk * 4), 0, kDrawQuads, &vertices, &indices))
            return;
        WriteParticleQuads(settings, *particles, data, first, chunk, static_cast<ParticleQuadVertex*>(vertices));
        vbo.ReleaseChunk(static_cast<uint32_t>(chunk * 4), 0);
        // The vertices are in view space already, so the view must not be applied again. It is
        // restored after each chunk for whatever is drawn next.
        device.SetViewMatrix(identity);
        vbo.DrawChunk(channels);
        device.SetViewMatrix(view);
        first += chunk;
    }
}

// Packs neighbours greedily without changing their order. With a chunk limit of 100, the counts
// 60, 30, 20, 150 give the groups {0, 2, 90}, {2, 1, 20} and {3, 1, 150}: a renderer above the
// limit stands alone, and GenerateAndDrawParticles splits such a number into chunks when it draws
// directly.
std::vector<ParticleGroup> GroupParticleRenderers(const size_t* particleCounts, size_t rendererCount)
{
    std::vector<ParticleGroup> groups;
    size_t start = 0, total = 0;
    for (size_t i = 0; i < rendererCount;)
    {
        if (total + particleCounts[i] <= kMaxParticlesPerChunk)
            total += particleCounts[i++];
        else if (i > start)
        {
            // i is not advanced here, so the renderer that did not fit is tried again as the first
            // of a new group.
            groups.push_back({start, i - start, total});
            start = i;
            total = 0;
        }
        else
        {
            groups.push_back({i, 1, particleCounts[i]});
            start = ++i;
        }
    }
    // Renderers left at the end without a single particle form no group.
    if (total != 0)
        groups.push_back({start, rendererCount - start, total});
    return groups;
}
