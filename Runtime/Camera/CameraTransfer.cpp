// The stored form of Camera in the four transfer kinds (type version 2).

#include <type_traits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace cameratransfer_detail
{
constexpr int32_t kCameraVersion = 2;
constexpr int32_t kShownFieldFlag = 0x800;
constexpr int32_t kColorNodeFlag = 0x200000;
constexpr int32_t kBitsFieldFlags = 0x400001;

// Decided at compile time, so the branches it guards are dropped for the other transfers, which
// then need not offer the type tree's members.
template <class TransferFunction>
constexpr bool IsTypeTree()
{
    return std::is_same_v<TransferFunction, TypeTreeTransfer>;
}

// Opens a named node in the type tree and does nothing for the other transfers, which handle the
// fields inside one after another with no mark around them. Each call needs its EndNode, or the
// fields that follow would nest too deep.
template <class TransferFunction>
void BeginNode(TransferFunction& transfer, const char* name, const char* typeName, const void* data, int32_t flags)
{
    if constexpr (IsTypeTree<TransferFunction>())
        transfer.BeginTransfer(name, typeName, data, flags);
}

template <class TransferFunction>
void EndNode(TransferFunction& transfer)
{
    if constexpr (IsTypeTree<TransferFunction>())
        transfer.EndTransfer();
}

template <class TransferFunction>
void TransferColor(TransferFunction& transfer, ColorRGBA& color, const char* name, int32_t flags)
{
    BeginNode(transfer, name, "ColorRGBA", &color, flags);
    // Added while the colour's node is open and before its first component, so that the flag
    // belongs to the colour as a whole.
    if constexpr (IsTypeTree<TransferFunction>())
        transfer.AddActiveMetaFlags(kColorNodeFlag);
    transfer.Transfer(color.r, "r", kInternalFieldFlag);
    transfer.Transfer(color.g, "g", kInternalFieldFlag);
    transfer.Transfer(color.b, "b", kInternalFieldFlag);
    transfer.Transfer(color.a, "a", kInternalFieldFlag);
    EndNode(transfer);
}

template <class TransferFunction>
void TransferRect(TransferFunction& transfer, Rectf& rect, const char* name)
{
    BeginNode(transfer, name, "Rectf", &rect, kNoFieldFlags);
    // This version belongs to the rectangle's node and is independent of the camera's own version.
    if constexpr (IsTypeTree<TransferFunction>())
        transfer.SetVersion(2);
    transfer.Transfer(rect.x, "x");
    transfer.Transfer(rect.y, "y");
    transfer.Transfer(rect.width, "width");
    transfer.Transfer(rect.height, "height");
    EndNode(transfer);
}

template <class TransferFunction>
void TransferBitField(TransferFunction& transfer, uint32_t& bits, const char* name)
{
    BeginNode(transfer, name, "BitField", &bits, kNoFieldFlags);
    if constexpr (IsTypeTree<TransferFunction>())
        transfer.SetVersion(2);
    transfer.Transfer(bits, "m_Bits", kBitsFieldFlags);
    EndNode(transfer);
}
}  // namespace cameratransfer_detail

using namespace cameratransfer_detail;

// One list of fields serves writing, reading and the type tree, so the three cannot drift apart.
// The order of the calls is the stored layout: moving, adding or dropping one changes the format
// for data already stored.
template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    if constexpr (IsTypeTree<TransferFunction>())
        transfer.SetVersion(kCameraVersion);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kShownFieldFlag);
    TransferColor(transfer, m_BackGroundColor, "m_BackGroundColor", kShownFieldFlag);
    TransferRect(transfer, m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kShownFieldFlag);
    transfer.Transfer(m_Orthographic, "orthographic");
    // Brings the stream back to an aligned position after the flag. Further down, one call serves
    // both m_HDR and m_OcclusionCulling, because they are stored side by side.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    TransferBitField(transfer, m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.TransferPPtr(m_TargetTexture, "m_TargetTexture", "PPtr<RenderTexture>");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
}

void Camera::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Camera::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Stored values are repaired before the camera is marked dirty, so that nothing is refreshed
    // from the raw ones.
    RepairStoredValues();
    SetDirty(true, true);
}

// Does not go through the shared field list: m_TargetTexture is the one reference in it. A
// reference added to that list has to be added here as well.
void Camera::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Behaviour::TransferRemapPPtrs(transfer);
    transfer.RemapPPtr(m_TargetTexture);
}

void Camera::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // The root node must be open before the shared list runs, since that list sets the camera's
    // version on the node and nests its fields in it.
    transfer.BeginTransfer("Base", "Camera", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}
