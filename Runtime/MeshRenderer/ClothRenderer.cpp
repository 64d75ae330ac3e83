/*
 * Draws the cloth component of the same game object from a dynamic buffer that this renderer
 * creates on awake and deletes when destroyed. New simulation output is taken over by
 * ProcessClothData, reached from UpdateTransformInfo when the bounds are dirty and from Render
 * when the cloth reports kit vertices. Render refills the buffer only for new output, a lost
 * buffer or channels it does not yet hold, then draws. Visibility changes separately place and
 * withdraw one pause request on the cloth.
 */
#include "Runtime/MeshRenderer/ClothRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/VertexData/VertexData.h"

namespace clothrenderer_detail
{
// The device's primitive code of indexed triangles.
constexpr int kClothTrianglePrimitive = 0;

// The channels in buffer order with their formats: position, normal, colour, uv, second uv, tangent.
const VertexChannelFormats kClothFormats = {{{kChannelFormatFloat, 3},
                                             {kChannelFormatFloat, 3},
                                             {kChannelFormatColor, 1},
                                             {kChannelFormatFloat, 2},
                                             {kChannelFormatFloat, 2},
                                             {kChannelFormatFloat, 4}}};

// Copies sizeof(T) bytes per vertex without conversion, so T must match the channel's entry in
// kClothFormats. An absent channel or a null source is skipped silently.
template <class T>
void WriteChannel(const VertexData& data, int channel, const T* source, uint32_t count)
{
    StrideIterator it = data.MakeChannelIterator(channel);
    if (it.pointer == nullptr || source == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
        std::memcpy(it.pointer + size_t(i) * size_t(it.stride), &source[i], sizeof(T));
}
}  // namespace clothrenderer_detail

using namespace clothrenderer_detail;

ClothRenderer::ClothRenderer(MemoryLabel label) : Renderer(kRendererTypeCloth, label)
{
}

ClothRenderer::~ClothRenderer()
{
    // A buffer can only be given back through the device, which may be gone by the time the
    // renderer is destroyed.
    if (m_VBO != nullptr)
        if (GfxDevice* device = GetGfxDevice())
            device->DeleteVBO(m_VBO);
    m_VBO = nullptr;
}

void ClothRenderer::Reset()
{
    Renderer::Reset();
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    // Awaking again keeps the existing buffer. If creation failed earlier the pointer is still
    // null, so a later awake tries again, and Render draws nothing until then.
    if (m_VBO != nullptr)
        return;
    GfxDevice* device = GetGfxDevice();
    m_VBO = device != nullptr ? device->CreateVBO() : nullptr;
    if (m_VBO == nullptr)
        return;
    m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
    m_VBO->SetIndicesDynamic(true);
    // Zero marks the buffer as never filled, which makes the first Render that has cloth output
    // fill it.
    m_BufferChannels = 0;
}

InteractiveCloth* ClothRenderer::FindCloth() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr
               ? static_cast<InteractiveCloth*>(gameObject->QueryComponentDerivedFrom(kInteractiveClothClassID))
               : nullptr;
}

Transform* ClothRenderer::GetTransformPtrForCloth() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

// ---- visibility ----

void ClothRenderer::RendererBecameInvisible()
{
    Renderer::RendererBecameInvisible();
    // The flag keeps a single request outstanding: becoming invisible twice must not add a second
    // pause that one return to view would not undo.
    if (!m_PauseWhenNotVisible || m_PausedByRenderer)
        return;
    if (InteractiveCloth* cloth = FindCloth())
    {
        m_PausedByRenderer = true;
        cloth->AddPauseRequest(true);
    }
}

void ClothRenderer::RendererBecameVisible()
{
    Renderer::RendererBecameVisible();
    // Tests the flag and not m_PauseWhenNotVisible, so a pause is still withdrawn if the option
    // was switched off while the cloth was hidden.
    if (!m_PausedByRenderer)
        return;
    m_PausedByRenderer = false;
    if (InteractiveCloth* cloth = FindCloth())
        cloth->AddPauseRequest(false);
}

// ---- taking over the cloth's data ----

void ClothRenderer::ProcessClothData(InteractiveCloth& cloth)
{
    cloth.UpdateTornVertices();
    cloth.MarkKitOutputConsumed();
    // The smaller count keeps the loop within both the processed vertices and the render vertices.
    const uint32_t count = std::min(cloth.GetProcessedVertexCount(), cloth.GetRenderVertexCount());
    const Vector3f* positions = cloth.GetRenderPositions();
    // With nothing to enclose, the bounds become a point at the origin.
    if (count > 0 && positions != nullptr)
    {
        MinMaxAABB box;
        for (uint32_t i = 0; i < count; ++i)
            box.Encapsulate(positions[i]);
        m_ClothBounds = box.ToAABB();
    }
    else
        m_ClothBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    MarkBoundsDirty();
    m_ClothBoundsDirty = false;
}

void ClothRenderer::UpdateTransformInfo()
{
    // The cloth's positions are in world space already.
    m_WorldMatrix.SetIdentity();
    m_TransformType = 0;
    m_InverseScale = 1.0f;
    InteractiveCloth* cloth = FindCloth();
    // Without a cloth the dirty flag stays set and the previous bounds are used, so the work is
    // done once a cloth can be found.
    if (m_ClothBoundsDirty && cloth != nullptr)
        ProcessClothData(*cloth);
    m_WorldBounds = m_ClothBounds;
    Transform* transform = GetTransformPtrForCloth();
    // Local bounds are derived backwards from the world-space box, the reverse of a renderer whose
    // vertices are local. Lacking a transform, the two boxes are equal.
    if (transform != nullptr)
        TransformAABB(m_ClothBounds, transform->GetWorldToLocalMatrixNoScale(), m_LocalBounds);
    else
        m_LocalBounds = m_ClothBounds;
}

// ---- the buffer ----

void ClothRenderer::FillBuffer(InteractiveCloth& cloth, uint32_t requested)
{
    const uint32_t count = cloth.GetRenderVertexCount();
    const std::vector<ColorRGBA32>& colors = cloth.GetRenderColors();
    uint32_t available = kPositionChannelMask | kNormalChannelMask | kColorChannelMask;
    // Optional arrays count as available only when their length equals the vertex count, since
    // WriteChannel reads count elements from each without checking.
    if (cloth.GetUV().size() == count)
        available |= kTexCoord0ChannelMask;
    if (cloth.GetUV2().size() == count)
        available |= kTexCoord1ChannelMask;
    if (cloth.GetTangents().size() == count)
        available |= kTangentChannelMask;
    requested &= kAllChannelsMask;
    // Remembering what the cloth cannot supply stops pointless refills. If a shader wants tangents
    // and there are none, Render finds them in m_MissingChannels next time and does not treat them
    // as a reason to rebuild.
    m_MissingChannels = requested & ~available;
    // Position is included even when not requested, so m_BufferChannels is nonzero after any fill.
    const uint32_t used = (requested & available) | kPositionChannelMask;

    VertexData data;
    data.Resize(count, used, kSingleStreamLayout, kClothFormats);
    WriteChannel(data, kVertexChannelVertex, cloth.GetRenderPositions(), count);
    if (used & kNormalChannelMask)
        WriteChannel(data, kVertexChannelNormal, cloth.GetRenderNormals(), count);
    if (used & kColorChannelMask)
        WriteChannel(data, kVertexChannelColor, colors.data(), count);
    if (used & kTexCoord0ChannelMask)
        WriteChannel(data, kVertexChannelTexCoord0, cloth.GetUV().data(), count);
    if (used & kTexCoord1ChannelMask)
        WriteChannel(data, kVertexChannelTexCoord1, cloth.GetUV2().data(), count);
    if (used & kTangentChannelMask)
        WriteChannel(data, kVertexChannelTangent, cloth.GetTangents().data(), count);
    m_VBO->SetVertexStreamMode(0, kStreamModeMappable);
    m_VBO->UpdateVertexData(data);
    m_BufferChannels = used;

    IndexBufferData indices;
    indices.indices = cloth.GetRenderIndices();
    indices.count = static_cast<int32_t>(cloth.GetRenderIndexCount());
    m_VBO->UpdateIndexData(indices);
    // Kept so that Render can limit its draw to the indices actually in the buffer.
    m_UploadedIndexCount = cloth.GetRenderIndexCount();
}

void ClothRenderer::Render(int, const VertexChannelBinding& channels)
{
    InteractiveCloth* cloth = FindCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    const bool newOutput = cloth->GetKitVertexCount() != 0;
    // Nothing has been processed and nothing is waiting, so there is no geometry to draw.
    if (cloth->GetProcessedVertexCount() == 0 && !newOutput)
        return;
    const uint32_t requested = channels.GetSourceMask() & kAllChannelsMask;
    const bool missing = (requested & ~(m_BufferChannels | m_MissingChannels)) != 0 || m_BufferChannels == 0;
    if (missing || newOutput || m_VBO->IsVertexBufferLost())
    {
        if (newOutput)
            ProcessClothData(*cloth);
        // Runs after ProcessClothData so that it uploads the output just taken over. The buffer is
        // rebuilt for this request's channels alone, not joined with those it held before.
        FillBuffer(*cloth, requested);
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    ApplyCustomProperties(*device);
    // With split buffers the uploaded render indices may be fewer than the processed ones.
    const uint32_t indexCount = std::min(cloth->GetProcessedIndexCount(), m_UploadedIndexCount);
    m_VBO->DrawVBO(channels, 0, indexCount, kClothTrianglePrimitive, 0, cloth->GetRenderVertexCount());
}

// ---- transfer ----

template <class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    // Base fields come first. Reading, writing, reference remapping and the type tree share this
    // body, so the field order stays the same in all four.
    Renderer::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
    // Pads after the one-byte bool so that whatever follows starts aligned.
    transfer.Align();
}

void ClothRenderer::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void ClothRenderer::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void ClothRenderer::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void ClothRenderer::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // The type tree needs a root node around the fields, which the other transfers go without.
    transfer.BeginTransfer("Base", "ClothRenderer", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace clothrenderer_detail
{
void RegisterClothRendererRecord()
{
    // The base class has to be known before a class that names it as parent is registered.
    RegisterBaseClassIfMissing(kRendererClassID);
    Object::RegisterClass(kClothRendererClassID, kRendererClassID, "ClothRenderer", sizeof(ClothRenderer),
                          ProduceObject<ClothRenderer>, false);
}
}

// Only hands over the callback; the class record itself is made when that callback runs.
void RegisterClothRendererClass()
{
    RegisterClassCallbacks(kClothRendererClassID, clothrenderer_detail::RegisterClothRendererRecord, nullptr, nullptr,
                           nullptr);
}
