/*
 * Keeps a list of the cameras now in use and stores the camera's first fields after those of its
 * behaviour base. AddToManager and RemoveFromManager maintain the list, which holds bare pointers
 * it does not own. The two binary transfers share one field routine, and the type tree must
 * describe the same fields in the same order, or stored bytes would be read under the wrong names.
 */
#include "tools/RenderingStandIn/CameraStandIn.h"

#include <algorithm>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
std::vector<CameraStandIn*>& ActiveCameras()
{
    // Built on first use, so it exists whichever caller comes first.
    static std::vector<CameraStandIn*> cameras;
    return cameras;
}

void RegisterCameraStandInRecord()
{
    // The base must be known before a class that names it as parent.
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kCameraClassID, kBehaviourClassID, "Camera", sizeof(CameraStandIn),
                          ProduceObject<CameraStandIn>, false);
}
}  // namespace

// Without this the list would keep a pointer to a destroyed camera.
CameraStandIn::~CameraStandIn() { RemoveFromManager(); }

const std::vector<CameraStandIn*>& CameraStandIn::GetActiveCameras() { return ActiveCameras(); }

void CameraStandIn::AddToManager()
{
    std::vector<CameraStandIn*>& cameras = ActiveCameras();
    // A second add changes nothing, so a camera keeps its first place in the order.
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end())
        cameras.push_back(this);
}

void CameraStandIn::RemoveFromManager()
{
    std::vector<CameraStandIn*>& cameras = ActiveCameras();
    // Removing a camera that is not listed does nothing.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// The stored fields after the behaviour's, in the binary transfers.
template <class TransferFunction>
void TransferCameraFields(CameraStandIn& camera, TransferFunction& transfer)
{
    transfer.Transfer(camera.m_ClearFlags);
    transfer.Transfer(camera.m_BackGroundColor.r);
    transfer.Transfer(camera.m_BackGroundColor.g);
    transfer.Transfer(camera.m_BackGroundColor.b);
    transfer.Transfer(camera.m_BackGroundColor.a);
}

void CameraStandIn::TransferWrite(BinaryWriteTransfer& transfer)
{
    Behaviour::TransferWrite(transfer);
    TransferCameraFields(*this, transfer);
}

void CameraStandIn::TransferRead(BinaryReadTransfer& transfer)
{
    Behaviour::TransferRead(transfer);
    TransferCameraFields(*this, transfer);
}

void CameraStandIn::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Camera", this, kNoFieldFlags);
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags");
    // The colour is a nested node, though the binary transfers write its four channels straight
    // after the flags.
    transfer.BeginTransfer("m_BackGroundColor", "ColorRGBA", &m_BackGroundColor, kNoFieldFlags);
    transfer.Transfer(m_BackGroundColor.r, "r");
    transfer.Transfer(m_BackGroundColor.g, "g");
    transfer.Transfer(m_BackGroundColor.b, "b");
    transfer.Transfer(m_BackGroundColor.a, "a");
    transfer.EndTransfer();
    transfer.EndTransfer();
}

void RegisterCameraStandIn()
{
    RegisterClassCallbacks(kCameraClassID, RegisterCameraStandInRecord, nullptr, nullptr, nullptr);
}
