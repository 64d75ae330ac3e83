// The stored form of Renderer in the four transfer kinds.

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/StoredArrays.h"
#include "Runtime/Objects/TagManager.h"

namespace renderertransfer_detail
{
constexpr int32_t kLightmapFieldFlags = 0x800001;
constexpr int32_t kTilingOffsetNodeFlag = 0x200000;

// The type tree pass wraps the four floats in a named "Vector4f" node; the other passes handle
// just the floats, in the order x, y, z, w. Begin and end stand under the same condition and must
// stay paired.
template <class TransferFunction>
void TransferVector4(TransferFunction& transfer, Vector4f& value, const char* name, int32_t fieldFlags)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer(name, "Vector4f", &value, fieldFlags);
        transfer.AddActiveMetaFlags(kTilingOffsetNodeFlag);
    }
    transfer.Transfer(value.x, "x");
    transfer.Transfer(value.y, "y");
    transfer.Transfer(value.z, "z");
    transfer.Transfer(value.w, "w");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.EndTransfer();
}
}  // namespace renderertransfer_detail

using namespace renderertransfer_detail;

// One body serves all four passes, so reading and writing agree on the order of fields. Moving,
// adding or dropping a line here changes the stored layout.
template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    constexpr bool kRemap = std::is_same_v<TransferFunction, RemapPPtrTransfer>;
    Component::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kInternalFieldFlag);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kLightmapFieldFlags);
    TransferVector4(transfer, m_LightmapTilingOffset, "m_LightmapTilingOffset", kLightmapFieldFlags);
    TransferPPtrArray(transfer, m_Materials, "m_Materials", "PPtr<Material>");
    TransferValueArray(transfer, m_SubsetIndices, "m_SubsetIndices", kInternalFieldFlag);
    transfer.TransferPPtr(m_StaticBatchRoot, "m_StaticBatchRoot", "PPtr<Transform>", kInternalFieldFlag);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    // A copy keeps the anchor it had: the remap pass leaves it alone.
    if constexpr (!kRemap)
        transfer.TransferPPtr(m_LightProbeAnchor, "m_LightProbeAnchor", "PPtr<Transform>");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kInternalFieldFlag);
    // The index is not stored: it is worked out from the layer ID, which must have been read by
    // then.
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        m_SortingLayerIndex = static_cast<int16_t>(SortingLayerIndexFromUniqueID(m_SortingLayerID));
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kInternalFieldFlag);
    transfer.Align();
}

// The template body is visible only in this source file, so other code can link to just these four
// instantiations.
template void Renderer::Transfer(BinaryReadTransfer&);
template void Renderer::Transfer(BinaryWriteTransfer&);
template void Renderer::Transfer(RemapPPtrTransfer&);
template void Renderer::Transfer(TypeTreeTransfer&);

void Renderer::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Renderer::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Renderer::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void Renderer::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // Opens the root node that the fields become children of; the matching EndTransfer must come
    // after the last field.
    transfer.BeginTransfer("Base", "Renderer", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}
