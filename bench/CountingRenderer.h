#pragma once
// A renderer for the render-loop benchmarks: one material, and a draw that only
// counts, so that the figures are the loops' own cost.

#include "Runtime/Batching/BaseRenderer.h"

inline int g_Draws = 0;

class CountingRenderer : public BaseRenderer
{
public:
    CountingRenderer() : BaseRenderer(kRendererTypeMesh) {}
    void Render(int, const VertexChannelBinding&) override { ++g_Draws; }
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int) const override { return material; }
    int32_t material = 0;
};
