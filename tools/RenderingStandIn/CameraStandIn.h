#pragma once
// A camera of the least kind, standing in for the engine's Camera (class 20)
// until the camera and render loop exist: it is stored with the fields the
// real one stores first ("m_ClearFlags", "m_BackGroundColor"), so a scene
// description that names them stays valid when the real camera replaces it.
// The main program and the scene compiler register it; nothing else does.

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Objects/Behaviour.h"

class CameraStandIn : public Behaviour
{
public:
    static constexpr int kClassID = kCameraClassID;
    // Clear flags: 1 skybox, 2 solid colour, 3 depth only, 4 nothing.
    enum
    {
        kClearSkybox = 1,
        kClearSolidColor = 2,
        kClearDepthOnly = 3,
        kClearNothing = 4,
    };

    explicit CameraStandIn(MemoryLabel label) : Behaviour(label) {}
    ~CameraStandIn() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Enabled cameras on active game objects, in the order they became so.
    static const std::vector<CameraStandIn*>& GetActiveCameras();

    uint32_t m_ClearFlags = kClearSkybox;
    ColorRGBA m_BackGroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
};

// Adds the camera to the engine's class list (before its classes are registered).
void RegisterCameraStandIn();
