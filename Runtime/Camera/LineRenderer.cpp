/*
 * Holds a line's points and style, keeps its bounds current and draws it as a triangle strip.
 * Loading and the setters change the points, and those that can change their number also decide
 * whether the renderer is renderable. UpdateTransformInfo derives the boxes from the points when
 * they are marked dirty. Render converts the points to world space, lets BuildLineStrip write
 * view-space vertices straight into the dynamic buffer, and draws them with a world matrix that
 * undoes the view. No strip is kept between draws.
 */
#include "Runtime/Camera/LineRenderer.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"

namespace linerenderer_detail
{
constexpr int32_t kLineFieldFlags = 0x800;
constexpr int32_t kVectorDataFlag = 0x200000;
// Position, colour and texture coordinate 0.
constexpr uint32_t kStripChannels = 13;

// Moves a colour as one packed 32-bit number. The type tree gets a nested record describing that
// number and leaves the colour alone. The other transfers share a single path: a read replaces
// rgba before it is converted back, while a write converts back the value it started with.
template <class TransferFunction>
void TransferColor(TransferFunction& transfer, ColorRGBA32& color, const char* name)
{
    uint32_t rgba = color.AsUInt32();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer(name, "ColorRGBA", &color, kLineFieldFlags);
        transfer.SetVersion(2);
        transfer.Transfer(rgba, "rgba", kInternalFieldFlag);
        transfer.EndTransfer();
    }
    else
    {
        transfer.Transfer(rgba, "rgba");
        color = ColorRGBA32::FromUInt32(rgba);
    }
}

void RegisterRecord()
{
    RegisterBaseClassIfMissing(kRendererClassID);
    Object::RegisterClass(kLineRendererClassID, kRendererClassID, "LineRenderer", sizeof(LineRenderer),
                          ProduceObject<LineRenderer>, false);
}
} // namespace linerenderer_detail

using namespace linerenderer_detail;

LineRenderer::LineRenderer(MemoryLabel label) : Renderer(kRendererTypeLine, label)
{
    SetRenderable(false);
}

void LineRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    // Loading fills the points directly, without SetVertexCount, so the flag has to be worked out
    // again from the count.
    SetRenderable(m_Positions.size() > 1);
    if ((mode & kPersistentManagerAwakeFromLoad) == 0)
        MarkBoundsDirty();
}

void LineRenderer::Reset()
{
    Renderer::Reset();
    m_UseWorldSpace = true;
    m_Positions = {Vector3f(0, 0, 0), Vector3f(0, 0, 1)};
    m_Parameters.startColor = m_Parameters.endColor = ColorRGBA32(255, 255, 255, 255);
    SetRenderable(true);
}

// One body serves writing, reading and the type tree, so the order of the fields here is the
// stored layout. Moving, adding or dropping a field changes all three together.
template <class TransferFunction>
void LineRenderer::TransferLine(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    TransferRecordVector(
        transfer, m_Positions, "m_Positions", "Vector3f", sizeof(Vector3f),
        [](TransferFunction& t, Vector3f& point) {
            if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
                t.AddActiveMetaFlags(kVectorDataFlag);
            t.Transfer(point.x, "x");
            t.Transfer(point.y, "y");
            t.Transfer(point.z, "z");
        },
        kLineFieldFlags);
    BeginTransferRecord(transfer, "m_Parameters", "LineParameters", &m_Parameters, kLineFieldFlags);
    transfer.Transfer(m_Parameters.startWidth, "startWidth", kLineFieldFlags);
    transfer.Transfer(m_Parameters.endWidth, "endWidth", kLineFieldFlags);
    TransferColor(transfer, m_Parameters.startColor, "m_StartColor");
    TransferColor(transfer, m_Parameters.endColor, "m_EndColor");
    EndTransferRecord(transfer);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
}

void LineRenderer::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferLine(transfer);
}

void LineRenderer::TransferRead(BinaryReadTransfer& transfer)
{
    TransferLine(transfer);
    // Stored data does not pass the limit in SetVertexCount, so it is enforced here as well. Once
    // cleared, the line has no points, and a following AwakeFromLoad makes it not renderable.
    if (m_Positions.size() > static_cast<size_t>(kMaxPoints))
    {
        ErrorString("LineRenderer: too many points stored; the line is left empty.");
        m_Positions.clear();
    }
}

void LineRenderer::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // The points, widths and colours hold no object references, so only the base class has
    // anything to remap.
    Renderer::Transfer(transfer);
}

void LineRenderer::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "LineRenderer", this, kNoFieldFlags);
    TransferLine(transfer);
    transfer.EndTransfer();
}

void LineRenderer::UpdateTransformInfo()
{
    Transform* transform = GetTransformForRendering();
    if (transform == nullptr)
        return;
    // The matrix and the bounds have separate dirty flags: a moved transform refreshes the matrix,
    // and the boxes below are rebuilt only if the bounds flag is set too.
    if (m_TransformDirty)
    {
        m_InverseScale = 1.0f;
        m_TransformType = transform->GetLocalToWorldMatrixAndType(m_WorldMatrix);
    }
    if (!m_BoundsDirty)
        return;
    // Starting from inverted infinities lets the first point set both corners. Points (0,0,0) and
    // (0,0,4) end up as centre (0,0,2) with half-size (0,0,2).
    Vector3f minimum(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::infinity());
    Vector3f maximum(-minimum.x, -minimum.y, -minimum.z);
    for (const Vector3f& point : m_Positions)
        for (int axis = 0; axis < 3; ++axis)
        {
            minimum[axis] = std::min(minimum[axis], point[axis]);
            maximum[axis] = std::max(maximum[axis], point[axis]);
        }
    // No points: an empty box at the origin rather than one of infinities.
    const AABB box = m_Positions.empty() ? AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0))
                                         : AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
    // The box is exact in the space the points are stored in. The other one comes from
    // transforming that box, not the points, so it may be larger than the line needs after a
    // rotation.
    if (m_UseWorldSpace)
    {
        m_WorldBounds = box;
        TransformAABB(box, transform->GetWorldToLocalMatrix(), m_LocalBounds);
    }
    else
    {
        m_LocalBounds = box;
        TransformAABB(box, transform->GetLocalToWorldMatrixCopy(), m_WorldBounds);
    }
}

// The caller provides room for every point in the list. Local points that have no transform to go
// through are passed on unchanged.
void LineRenderer::GetWorldPoints(Vector3f* out) const
{
    if (m_UseWorldSpace)
    {
        std::copy(m_Positions.begin(), m_Positions.end(), out);
        return;
    }
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
    for (size_t i = 0; i < m_Positions.size(); ++i)
        out[i] = transform != nullptr ? transform->TransformPoint(m_Positions[i]) : m_Positions[i];
}

void LineRenderer::Render(int, const VertexChannelBinding& channels)
{
    const int count = static_cast<int>(m_Positions.size());
    CameraManager* manager = GetCameraManager();
    // The strip is built for one particular view, so without a current camera there is nothing to
    // draw.
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (count < 2 || camera == nullptr)
        return;
    Vector3f stackPoints[kStackPoints];
    Vector3f* points = stackPoints;
    // Up to 165 points use the stack array; from 166 on, a temporary block is taken, which the end
    // of this function must free.
    if (count > kStackPoints)
        points = static_cast<Vector3f*>(AllocateWithLabel(sizeof(Vector3f) * static_cast<size_t>(count), 16,
                                                          kMemTempAlloc));
    GetWorldPoints(points);

    GfxDevice& device = *GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    // Each point yields a left and a right vertex, so 3 points make 6 vertices. A strip needs no
    // indices, hence the zeros passed as index count. At the limit of 1 << 20 points the doubled
    // count still fits easily.
    const uint32_t vertexCount = 2u * static_cast<uint32_t>(count);
    void* vertices = nullptr;
    void* indices = nullptr;
    // If the buffer has no room, the line is skipped for this draw, but control still reaches the
    // release of the points below.
    if (vbo.GetChunk(kStripChannels, vertexCount, 0, kDrawTriangleStrip, &vertices, &indices))
    {
        m_Parameters.output = static_cast<LineStripVertex*>(vertices);
        m_Parameters.viewMatrix = camera->GetWorldToCameraMatrix();
        BuildLineStrip(m_Parameters, points, count);
        // The memory belongs to the dynamic buffer and is handed back on the next line, so the
        // pointer must not outlive this block.
        m_Parameters.output = nullptr;
        vbo.ReleaseChunk(vertexCount, 0);
        // The vertices are already in view space. Using camera-to-world as the world matrix
        // cancels the view matrix applied later, so they are not transformed twice.
        device.SetWorldMatrix(camera->GetCameraToWorldMatrix());
        ApplyCustomProperties(device);
        vbo.DrawChunk(channels);
    }
    // The pointer itself records where the points live. Any early return added after the
    // allocation would leak the block.
    if (points != stackPoints)
        FreeWithLabel(points, kMemTempAlloc);
}

void LineRenderer::SetWidth(float start, float end)
{
    m_Parameters.startWidth = start;
    m_Parameters.endWidth = end;
    MarkBoundsDirty();
}

// The colours are reduced to their packed form here. Bounds stay valid, since colour does not move
// the line.
void LineRenderer::SetColors(const ColorRGBA& start, const ColorRGBA& end)
{
    m_Parameters.startColor = ColorRGBA32::FromColorRGBA(start);
    m_Parameters.endColor = ColorRGBA32::FromColorRGBA(end);
}

void LineRenderer::SetVertexCount(int count)
{
    // The two bad cases differ: a negative count is reported and then empties the line, while one
    // that is too large is reported and leaves the line as it was.
    if (count < 0)
    {
        ErrorString("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!");
        count = 0;
    }
    if (count > kMaxPoints)
    {
        ErrorString("LineRenderer.SetVertexCount: Vertex count is too large!");
        return;
    }
    SetPendingRegistration(true);
    // Growing keeps the existing points and puts the new ones at the origin until SetPosition
    // moves them; shrinking drops points from the end.
    m_Positions.resize(static_cast<size_t>(count), Vector3f(0, 0, 0));
    SetRenderable(count > 1);
    MarkBoundsDirty();
}

void LineRenderer::SetPosition(int index, const Vector3f& point)
{
    SetPendingRegistration(true);
    // The sign is tested before the cast, because -1 as size_t would become a huge index. A
    // rejected index changes no point and does not grow the line.
    if (index >= 0 && static_cast<size_t>(index) < m_Positions.size())
        m_Positions[static_cast<size_t>(index)] = point;
    else
        ErrorString("LineRenderer.SetPosition index out of bounds!");
    MarkBoundsDirty();
}

void LineRenderer::SetUseWorldSpace(bool useWorldSpace)
{
    m_UseWorldSpace = useWorldSpace;
    SetPendingRegistration(true);
    MarkBoundsDirty();
}

void RegisterLineRendererClass()
{
    RegisterClassCallbacks(kLineRendererClassID, RegisterRecord, nullptr, nullptr, nullptr);
}
