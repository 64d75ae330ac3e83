#pragma once
// HaloManager (class 127): the scene's halos, soft camera-facing glows round
// points that lights keep up to date. All of them are drawn in one batch, in
// view space, when a camera reaches the custom renderables of queue 3000.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/GameManager.h"

struct HaloRecord
{
    Vector3f position;
    ColorRGBA32 color = ColorRGBA32(0, 0, 0, 255);
    float size = 1.0f;
    int32_t handle = 0;
    int32_t layerMask = 1;
};

class HaloManager : public LevelGameManager, public CustomRenderable
{
public:
    static constexpr int kClassID = kHaloManagerClassID;
    static constexpr int32_t kRenderQueue = 3000;
    // Halos one draw takes: 3120 × 21 vertices fill a 16-bit range.
    static constexpr size_t kMaxHalosPerDraw = 3120;

    explicit HaloManager(MemoryLabel label) : LevelGameManager(label) {}
    ~HaloManager() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // The last record's handle + 1, or 1 when there is none.
    int AddHalo();
    // Unknown handles are ignored.
    void UpdateHalo(int handle, const ColorRGBA32& color, int32_t layerMask, const Vector3f& position, float size);
    void DeleteHalo(int handle);
    const std::vector<HaloRecord>& GetHalos() const { return m_Halos; }

    void RenderRenderable(const CameraCullOutput& cullOutput) override;

private:
    std::vector<HaloRecord> m_Halos;
};

HaloManager* GetHaloManager();
void RegisterHaloManagerClass();
