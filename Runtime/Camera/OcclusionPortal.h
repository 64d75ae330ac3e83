#pragma once
// The portal the occlusion data's gate table names: open or closed, and the gate
// it controls once the renderer scene has matched the table. No stored class of
// this system makes one; the gate states follow any that exist.

#include <cstdint>

#include "Runtime/Objects/Component.h"

class OcclusionPortal : public Component
{
public:
    explicit OcclusionPortal(MemoryLabel label) : Component(label) {}

    bool GetOpen() const { return m_Open; }
    void SetOpen(bool open) { m_Open = open; }
    int32_t GetGateIndex() const { return m_GateIndex; }
    void SetGateIndex(int32_t gate) { m_GateIndex = gate; }

private:
    bool m_Open = true;
    int32_t m_GateIndex = -1;
};

// Open when the portal's game object is missing or inactive, else the portal's own flag.
bool IsOcclusionPortalOpen(const OcclusionPortal& portal);
