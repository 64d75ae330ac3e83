#pragma once
// Flat rectangles for the image tests on Mesa: drawn through the device's
// streaming buffer at local z 0, clockwise on screen (the front face of a
// camera's view), and a renderer that draws one placed by its entry.

#include <algorithm>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/VertexData/VertexFormat.h"

namespace renderlooptest
{
inline void DrawRectangle(float x0, float x1, float y0, float y1, const VertexChannelBinding& channels)
{
    DynamicVBO& vbo = GetGfxDevice()->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(1u << kVertexChannelVertex, 4, 6, kDrawIndexedTriangles, &vertices, &indices))
        return;
    const float corners[12] = {x0, y0, 0, x0, y1, 0, x1, y1, 0, x1, y0, 0};
    std::copy(corners, corners + 12, static_cast<float*>(vertices));
    const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
    std::copy(triangles, triangles + 6, static_cast<uint16_t*>(indices));
    vbo.ReleaseChunk(4, 6);
    vbo.DrawChunk(channels);
}

// The rectangle [x0, x1] × [y0, y1] with one material.
class QuadRenderer : public BaseRenderer
{
public:
    QuadRenderer(float x0, float x1, float y0, float y1)
        : BaseRenderer(kRendererTypeMesh), m_X0(x0), m_X1(x1), m_Y0(y0), m_Y1(y1)
    {
    }
    void Render(int, const VertexChannelBinding& channels) override { DrawRectangle(m_X0, m_X1, m_Y0, m_Y1, channels); }
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int) const override { return material; }
    int GetSubsetIndex(int) const override { return 0; }
    // Where shadow maps draw it from; the camera's draws take the entry's matrix.
    void SetWorldTranslation(const Vector3f& position) { m_WorldMatrix.SetTranslate(position); }

    int32_t material = 0;

private:
    float m_X0, m_X1, m_Y0, m_Y1;
};
}  // namespace renderlooptest
