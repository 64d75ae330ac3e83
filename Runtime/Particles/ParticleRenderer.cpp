/*
 * Draws an emitter's particles as quads whose corners are computed on the CPU in view space.
 * Render gathers the draw's settings in MakeQuadSettings, sorts the particles by depth if the mode
 * asks for it, lets WriteLegacyQuads fill a dynamic vertex chunk and draws that under an identity
 * view matrix. BuildUVFrames must have run after a change to the tile counts, because drawing
 * reads its frame table. The remaining code keeps the bounds, stores the settings and registers
 * the class.
 */
#include "Runtime/Particles/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
constexpr float kLegacyHalfDiagonal = 0.70710677f;
// Compared with squared lengths, so the real limit is about 0.003.
constexpr float kLegacyStretchThreshold = 0.00001f;
constexpr int32_t kLegacyRendererSettingFlag = 0x800;
// Larger sheets would only make the frame table huge; 256 x 256 frames is already far past use.
constexpr int32_t kMaxLegacyTiles = 256;

Vector3f ToView(const Matrix4x4f& m, const Vector3f& p)
{
    return m.MultiplyPoint3(p);
}

struct Corners
{
    Vector3f c[4];
};

// Turns a view-plane offset by r.
void Turn(float& x, float& y, float r)
{
    // A quarter turn takes (0, 1) to (1, 0): positive angles turn clockwise when y points up.
    const float c = std::cos(r), s = std::sin(r);
    const float nx = x * c + y * s, ny = -x * s + y * c;
    x = nx;
    y = ny;
}

// Gives one particle's four corners in view space, where the camera sits at the origin and looks
// along negative z. The corners go around the quad in the order in which WriteLegacyQuads assigns
// its texture coordinates.
Corners QuadCorners(const LegacyQuadSettings& s, const EmitterParticle& p, bool rotated)
{
    Corners q;
    const Vector3f P = ToView(s.toView, p.position);
    // Half the edge length, after limiting the size to what MakeQuadSettings allows at this view
    // depth.
    auto half = [&](float depth) { return std::min(s.sizeBase + s.sizeSlope * depth, p.size) * 0.5f; };
    switch (s.mode)
    {
    case kLegacyBillboard:
    case kLegacySortedBillboard:
    {
        const float h = half(P.z);
        const float offsets[4][2] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
        for (int k = 0; k < 4; ++k)
        {
            float x = offsets[k][0], y = offsets[k][1];
            if (rotated)
                Turn(x, y, p.rotation);
            q.c[k] = Vector3f(P.x + x, P.y + y, P.z);
        }
        return q;
    }
    case kLegacyStretched:
    case kLegacyStretchedBackward:
    {
        // Motion is taken relative to the scaled camera velocity, so a moving camera can stretch
        // particles that stand still.
        const Vector3f v = p.velocity - s.cameraVelocity;
        const float squared = SqrMagnitude(v);
        // Multiplied by v, this gives a streak of speed * velocityScale + lengthScale * size.
        // Speed 3, scales 0.1 and 2 and size 0.5 give 0.3 + 1 = 1.3. Below the threshold the
        // streak has no length, which also avoids dividing by zero.
        const float k = squared > kLegacyStretchThreshold ? s.velocityScale + s.lengthScale * p.size / std::sqrt(squared)
                                                    : 0.0f;
        const Vector3f A = P;
        if (s.mode == kLegacyStretched)
        {
            // The streak runs ahead from the particle to B, and its width is limited by the depth
            // at B.
            const Vector3f B = ToView(s.toView, p.position + v * k);
            float dx = B.x - A.x, dy = B.y - A.y;
            const float length = dx * dx + dy * dy;
            // A streak that points along the view axis has no direction on screen, so the x axis
            // stands in for it.
            if (length < kLegacyStretchThreshold)
                dx = 1.0f, dy = 0.0f;
            else
            {
                const float l = std::sqrt(length);
                dx /= l;
                dy /= l;
            }
            const float h = half(B.z);
            // The screen direction turned by 90 degrees gives the offset to either side.
            const float nx = -dy * h, ny = dx * h;
            q.c[0] = Vector3f(A.x + nx, A.y + ny, A.z);
            q.c[1] = Vector3f(B.x + nx, B.y + ny, B.z);
            q.c[2] = Vector3f(B.x - nx, B.y - ny, B.z);
            q.c[3] = Vector3f(A.x - nx, A.y - ny, A.z);
            return q;
        }
        const Vector3f C = ToView(s.toView, p.position - v * k);
        const Vector3f d = A - C;
        // The x and y of A x d. As the camera is at the origin, this is perpendicular to both the
        // line of sight and the streak, which makes the streak's width face the viewer.
        float nx = A.y * d.z - A.z * d.y, ny = A.z * d.x - A.x * d.z;
        const float length = std::sqrt(nx * nx + ny * ny);
        // A zero product would divide by zero; the offsets then stay zero and the quad has no
        // area.
        if (length > 0.0f)
        {
            nx /= length;
            ny /= length;
        }
        const float h = half(C.z);
        nx *= h;
        ny *= h;
        q.c[0] = Vector3f(A.x + nx, A.y + ny, A.z);
        q.c[1] = Vector3f(C.x + nx, C.y + ny, C.z);
        q.c[2] = Vector3f(C.x - nx, C.y - ny, C.z);
        q.c[3] = Vector3f(A.x - nx, A.y - ny, A.z);
        return q;
    }
    case kLegacyHorizontal:
    case kLegacyVertical:
    {
        const Vector3f& R = s.right;
        const Vector3f& U = s.up;
        if (!rotated)
        {
            // The size limit is read half a diagonal farther away than the centre, which loosens
            // it a little in perspective.
            const float h = half(P.z - kLegacyHalfDiagonal * p.size);
            q.c[0] = ToView(s.toView, p.position - R * h + U * h);
            q.c[1] = ToView(s.toView, p.position + R * h + U * h);
            q.c[2] = ToView(s.toView, p.position + R * h - U * h);
            q.c[3] = ToView(s.toView, p.position - R * h - U * h);
            return q;
        }
        const float h = half(P.z);
        const float c = std::cos(p.rotation), sn = std::sin(p.rotation);
        q.c[0] = ToView(s.toView, p.position + (R * c + U * sn) * h);
        q.c[1] = ToView(s.toView, p.position + (U * c - R * sn) * h);
        q.c[2] = ToView(s.toView, p.position - (R * c + U * sn) * h);
        q.c[3] = ToView(s.toView, p.position - (U * c - R * sn) * h);
        return q;
    }
    // An unknown mode still yields four corners, all in one point, so the vertex count stays right
    // and nothing shows.
    default:
        for (Vector3f& corner : q.c)
            corner = Vector3f(0.0f, 0.0f, 0.0f);
        return q;
    }
}

// The process-wide depth buffer of the sorted mode; it only grows.
std::vector<float>& DepthBuffer()
{
    static std::vector<float> depths;
    return depths;
}
}  // namespace

// Writes four vertices per particle, so `out` must have room for count * 4. The texture frame
// follows from the particle's remaining energy.
void WriteLegacyQuads(const LegacyQuadSettings& s, const EmitterParticle* particles, size_t count,
                      LegacyQuadVertex* out)
{
    bool rotated = false;
    // The stretched modes take their direction from the velocity and ignore the particle's
    // rotation.
    const bool turns = s.mode == kLegacyBillboard || s.mode == kLegacySortedBillboard || s.mode == kLegacyHorizontal ||
                       s.mode == kLegacyVertical;
    for (size_t i = 0; i < count; ++i)
    {
        const EmitterParticle& p = particles[i];
        rotated = rotated || (turns && p.rotation != 0.0f);
        const Corners q = QuadCorners(s, p, rotated);
        float u = 0.0f, v = 0.0f, width = 1.0f, height = 1.0f;
        if (s.frameCount > 0)
        {
            float t = p.energy / p.startEnergy;
            // Keeps the share of energy left within 0 to 1; the comparison also turns the NaN of 0
            // / 0 into 0.
            t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
            // With 16 frames and 2 cycles the total is 32; at a quarter of the energy left, 32 *
            // 0.75 = 24 and 24 % 16 gives frame 8. Up to 65536 frames and a million cycles need
            // the 64-bit type.
            const int64_t total = static_cast<int64_t>(static_cast<float>(s.frameCount) * s.cycles);
            const int64_t frame = static_cast<int64_t>(static_cast<float>(total) * (1.0f - t)) % s.frameCount;
            const float* rect = s.frames + frame * 4;
            u = rect[0];
            v = rect[1];
            width = rect[2];
            height = rect[3];
        }
        // The first two corners take the upper edge of the frame, since v grows upwards.
        const float uvs[4][2] = {{u, v + height}, {u + width, v + height}, {u + width, v}, {u, v}};
        for (int k = 0; k < 4; ++k)
        {
            LegacyQuadVertex& vertex = out[i * 4 + k];
            vertex.position = q.c[k];
            vertex.normal = Vector3f(0.0f, 0.0f, 1.0f);
            vertex.color = p.color;
            vertex.uv[0] = uvs[k][0];
            vertex.uv[1] = uvs[k][1];
        }
    }
}

namespace
{
// False, with the order partly sorted, when the swaps run past the budget.
bool InsertionSortWithin(EmitterParticle* particles, float* depths, size_t count, size_t budget)
{
    // Depths and particles are swapped together, so they still match when the budget runs out and
    // the caller can go on sorting. The strict comparison leaves equal depths in their order.
    for (size_t i = 1; i < count; ++i)
        for (size_t j = i; j > 0 && depths[j - 1] > depths[j]; --j)
        {
            if (budget-- == 0)
                return false;
            std::swap(depths[j - 1], depths[j]);
            std::swap(particles[j - 1], particles[j]);
        }
    return true;
}
}  // namespace

// Sorts by rising view z, which puts the farthest particles first, as blending from back to front
// needs. `depths` is reordered along with the particles.
void SortLegacyParticlesByDepth(EmitterParticle* particles, float* depths, size_t count)
{
    if (count < 2)
        return;
    // Neighbours in the wrong order are a cheap sign of how unsorted the array is. For 320
    // particles, up to 14 of them select the exchange pass, with at most 2560 swaps.
    size_t descents = 0;
    for (size_t i = 1; i < count; ++i)
        descents += depths[i - 1] > depths[i] ? 1 : 0;
    if (descents == 0)
        return;
    // Nearly kept from the last frame: the exchange pass (an insertion sort) within a budget.
    if (descents <= count / 32 + 4 && InsertionSortWithin(particles, depths, count, 8 * count))
        return;
    // Far from sorted: a stable sort gives the order the exchange pass would reach, since that pass
    // never swaps equal depths.
    struct Key
    {
        float depth;
        uint32_t index;
    };
    // Sorting small keys moves each whole particle only twice, into the scratch array and back,
    // however many steps the sort takes.
    std::vector<Key> keys(count);
    for (size_t k = 0; k < count; ++k)
        keys[k] = Key{depths[k], static_cast<uint32_t>(k)};
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.depth < b.depth; });
    std::vector<EmitterParticle> sorted(count);
    for (size_t k = 0; k < count; ++k)
    {
        sorted[k] = particles[keys[k].index];
        depths[k] = keys[k].depth;
    }
    std::copy(sorted.begin(), sorted.end(), particles);
}

ParticleRenderer::ParticleRenderer(MemoryLabel label) : Renderer(kRendererTypeParticle, label)
{
    SetRenderable(false);
}

ParticleEmitter* ParticleRenderer::GetEmitter() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<ParticleEmitter*>(gameObject->QueryComponentDerivedFrom(kParticleEmitterClassID))
                                 : nullptr;
}

void ParticleRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    // Only the tile counts and cycles are stored, so the frame table has to be derived again after
    // loading.
    BuildUVFrames();
}

void ParticleRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // Written so that NaN fails the comparison and becomes 0; the same holds for the cycles below.
    maxParticleSize = maxParticleSize > 0.0f ? maxParticleSize : 0.0f;
    tilesX = tilesX < 2 ? 1 : std::min(tilesX, kMaxLegacyTiles);
    tilesY = tilesY < 2 ? 1 : std::min(tilesY, kMaxLegacyTiles);
    cycles = cycles > 0.0f ? std::min(cycles, 1e6f) : 0.0f;
}

void ParticleRenderer::Reset()
{
    Renderer::Reset();
    cameraVelocityScale = 0.0f;
    stretchParticles = kLegacyBillboard;
    lengthScale = 2.0f;
    velocityScale = 0.0f;
    maxParticleSize = 0.25f;
    tilesX = tilesY = 1;
    cycles = 1.0f;
}

void ParticleRenderer::BuildUVFrames()
{
    // Clamped here as well, because the counts are divisors below and this can run without
    // CheckConsistency.
    tilesX = std::clamp(tilesX, 1, kMaxLegacyTiles);
    tilesY = std::clamp(tilesY, 1, kMaxLegacyTiles);
    m_FrameCount = tilesX * tilesY;
    // A single frame is the whole texture, which WriteLegacyQuads uses without a table when the
    // count is 0.
    if (m_FrameCount == 1)
        m_FrameCount = 0;
    m_Frames.assign(static_cast<size_t>(m_FrameCount) * 4, 0.0f);
    const float width = 1.0f / static_cast<float>(tilesX), height = 1.0f / static_cast<float>(tilesY);
    for (int i = 0; i < m_FrameCount; ++i)
    {
        float* rect = &m_Frames[static_cast<size_t>(i) * 4];
        rect[0] = static_cast<float>(i % tilesX) / static_cast<float>(tilesX);
        // Frames are counted from the top row while v starts at the bottom. In a 4 x 4 sheet,
        // frame 5 is at x = 0.25 and y = 1 - 0.25 - 0.25 = 0.5.
        rect[1] = 1.0f - height - static_cast<float>(i / tilesX) / static_cast<float>(tilesY);
        rect[2] = width;
        rect[3] = height;
    }
}

// Refreshes the cached matrix and the two boxes, each behind its own dirty flag. The particle box
// is measured in the emitter's simulation space and then carried over into the other space.
void ParticleRenderer::UpdateTransformInfo()
{
    Transform* transform = GetTransformForRendering();
    if (transform == nullptr)
        return;
    if (m_TransformDirty)
    {
        m_TransformType = transform->GetLocalToWorldMatrixAndType(m_WorldMatrix);
        m_InverseScale = 1.0f;
    }
    if (!m_BoundsDirty)
        return;
    ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr)
    {
        m_LocalBounds = m_WorldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    const EmitterFrameInfo& info = emitter->GetFrameInfo();
    Vector3f low = info.boundsMin, high = info.boundsMax;
    if (stretchParticles == kLegacyStretchedBackward)
        for (const EmitterParticle& p : emitter->GetParticles())
        {
            const float squared = SqrMagnitude(p.velocity);
            if (!(squared > kLegacyStretchThreshold))
                continue;
            // The tail trails behind the particle and can leave the box of positions, so its end
            // is added too.
            const Vector3f tail = p.position - p.velocity * (velocityScale + lengthScale * p.size / std::sqrt(squared));
            low = Min(low, tail);
            high = Max(high, tail);
        }
    // The box so far holds only points; half a diagonal of the largest particle covers a quad at
    // any rotation.
    const float margin = info.maxGrownParticleSize * kLegacyHalfDiagonal;
    const Vector3f grow(margin, margin, margin);
    low = low - grow;
    high = high + grow;
    const AABB box((low + high) * 0.5f, (high - low) * 0.5f);
    if (info.useWorldSpace)
    {
        m_WorldBounds = box;
        InverseTransformAABB(box, transform->GetPosition(), transform->GetRotation(), m_LocalBounds);
    }
    else
    {
        m_LocalBounds = box;
        // Only position and rotation are applied, matching the scale-free matrix that places the
        // quads in MakeQuadSettings.
        TransformAABB(box, transform->GetPosition(), transform->GetRotation(), m_WorldBounds);
    }
}

LegacyQuadSettings ParticleRenderer::MakeQuadSettings(const Camera& camera, const Matrix4x4f& view,
                                                      const EmitterFrameInfo& info)
{
    LegacyQuadSettings s;
    s.mode = stretchParticles;
    s.velocityScale = velocityScale;
    s.lengthScale = lengthScale;
    s.frameCount = m_FrameCount;
    // Points into m_Frames, so the settings are valid only until BuildUVFrames fills the table
    // again.
    s.frames = m_Frames.data();
    s.cycles = cycles;
    Vector3f cameraVelocity = camera.GetVelocity();
    s.toView = view;
    GameObject* gameObject = GetGameObjectPtr();
    auto* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
    // Local particles need the emitter's matrix in front of the view. The camera velocity is
    // turned into the same space because it is subtracted from particle velocities there.
    if (!info.useWorldSpace && transform != nullptr)
    {
        MultiplyMatrices4x4(view, transform->GetLocalToWorldMatrixNoScale(), s.toView);
        cameraVelocity = transform->InverseTransformDirection(cameraVelocity);
    }
    s.cameraVelocity = cameraVelocity * cameraVelocityScale;

    if (s.mode == kLegacyHorizontal)
    {
        s.right = Vector3f(1.0f, 0.0f, 0.0f);
        s.up = Vector3f(0.0f, 0.0f, 1.0f);
    }
    else if (s.mode == kLegacyVertical)
    {
        s.up = Vector3f(0.0f, 1.0f, 0.0f);
        const GameObject* cameraObject = camera.GetGameObjectPtr();
        const auto* cameraTransform =
            cameraObject != nullptr ? static_cast<const Transform*>(cameraObject->QueryTransform()) : nullptr;
        const Vector3f forward = cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, 1))
                                                            : Vector3f(0, 0, 1);
        // The right axis is the camera's forward direction flattened to the ground and turned by
        // 90 degrees: (0, 0, 1) gives (1, 0, 0). A camera looking straight up or down leaves
        // nothing to normalize, so the axis becomes zero.
        const float length = std::sqrt(forward.z * forward.z + forward.x * forward.x);
        s.right = length > 0.00001f ? Vector3f(forward.z, 0.0f, -forward.x) / length : Vector3f(0.0f, 0.0f, 0.0f);
    }

    // The largest allowed particle size at the far plane. An orthographic camera uses it at every
    // depth; in perspective it shrinks towards the camera: width 500 and far 1000 give a slope of
    // -0.5, which is 5 at z = -10.
    const float width = const_cast<Camera&>(camera).CalculateFarPlaneWorldSpaceLength() * maxParticleSize;
    if (camera.GetOrthographic())
        s.sizeBase = width;
    else
        s.sizeSlope = -width / camera.GetFar();
    return s;
}

void ParticleRenderer::Render(int, const VertexChannelBinding& channels)
{
    ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr || emitter->GetParticles().empty())
        return;
    CameraManager* cameras = GetCameraManager();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    GfxDevice* device = GetGfxDevice();
    if (camera == nullptr || device == nullptr)
        return;
    EmitterParticleArray& particles = emitter->GetParticles();
    const Matrix4x4f view = device->GetViewMatrix();
    const LegacyQuadSettings settings = MakeQuadSettings(*camera, view, emitter->GetFrameInfo());
    const size_t count = particles.size();
    if (settings.mode == kLegacySortedBillboard)
    {
        const Matrix4x4f& V = settings.toView;
        std::vector<float>& depths = DepthBuffer();
        if (depths.size() < count)
            depths.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            const Vector3f& p = particles[i].position;
            // Only the z row is needed, and its translation is left out because it shifts all
            // depths equally.
            depths[i] = V.Get(2, 0) * p.x + V.Get(2, 1) * p.y + V.Get(2, 2) * p.z;
        }
        // Reorders the emitter's own array, so the next frame starts from nearly sorted particles.
        SortLegacyParticlesByDepth(particles.data(), depths.data(), count);
    }
    DynamicVBO& vbo = device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Asks for four vertices per particle and no indices, since the chunk is drawn as quads; if no
    // chunk is to be had, the draw is skipped.
    if (!vbo.GetChunk(kLegacyQuadChannelMask, static_cast<uint32_t>(count * 4), 0, kDrawQuads, &vertices, &indices))
        return;
    WriteLegacyQuads(settings, particles.data(), count, static_cast<LegacyQuadVertex*>(vertices));
    vbo.ReleaseChunk(static_cast<uint32_t>(count * 4), 0);
    // The vertices are already in view space, so the view matrix must not apply a second time. It
    // is put back after the draw for whatever renders next.
    device->SetViewMatrix(Matrix4x4f());
    vbo.DrawChunk(channels);
    device->SetViewMatrix(view);
}

template <class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    // One template serves reading, writing and the type tree, so the order and names here define
    // the stored layout. The base class's fields come first.
    Renderer::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.SetVersion(2);
    transfer.Transfer(cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(stretchParticles, "m_StretchParticles", kLegacyRendererSettingFlag);
    transfer.Transfer(lengthScale, "m_LengthScale", kLegacyRendererSettingFlag);
    transfer.Transfer(velocityScale, "m_VelocityScale");
    transfer.Transfer(maxParticleSize, "m_MaxParticleSize");
    // The group is a node of the type tree only; the binary forms hold its three fields directly
    // after the others.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.BeginTransfer("UV Animation", "UVAnimation", &tilesX, kNoFieldFlags);
    transfer.Transfer(tilesX, "x Tile", kLegacyRendererSettingFlag);
    transfer.Transfer(tilesY, "y Tile", kLegacyRendererSettingFlag);
    transfer.Transfer(cycles, "cycles", kLegacyRendererSettingFlag);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.EndTransfer();
}

void ParticleRenderer::TransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }
void ParticleRenderer::TransferRead(BinaryReadTransfer& transfer) { Transfer(transfer); }
// The class's own fields are plain numbers without object references, so only the base class has
// something to remap.
void ParticleRenderer::TransferRemapPPtrs(RemapPPtrTransfer& transfer) { Renderer::TransferRemapPPtrs(transfer); }
// The fields hang under the class's root node, as every stored class's do.
void ParticleRenderer::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "ParticleRenderer", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace
{
void RegisterLegacyRendererRecord()
{
    // The base class record has to exist before a class can name it as its parent.
    RegisterBaseClassIfMissing(kRendererClassID);
    Object::RegisterClass(kParticleRendererClassID, kRendererClassID, "ParticleRenderer", sizeof(ParticleRenderer),
                          ProduceObject<ParticleRenderer>, false);
}
}  // namespace

void RegisterParticleRendererClass()
{
    // Only hands over the callback; the record itself is made when that callback runs.
    RegisterClassCallbacks(kParticleRendererClassID, RegisterLegacyRendererRecord, nullptr, nullptr, nullptr);
}
