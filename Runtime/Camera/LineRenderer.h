#pragma once
// LineRenderer (class 120): a polyline through its points drawn as one
// camera-facing strip whose width and colour blend from the first point to
// the last. The points are world positions or local to the game object. The
// strip is rebuilt in view space into the device's dynamic buffer at each
// draw; the renderer is in the scene only while it has two points or more.

#include <vector>

#include "Runtime/Camera/LineStrip.h"
#include "Runtime/Camera/Renderer.h"

class LineRenderer : public Renderer
{
public:
    static constexpr int kClassID = kLineRendererClassID;
    // Point counts above this are refused: the strip of a larger line could not be had from the
    // dynamic buffer, and a script's count would size the arrays unchecked.
    static constexpr int kMaxPoints = 1 << 20;
    // Up to this many world points live on the stack while drawing.
    static constexpr int kStackPoints = 165;

    explicit LineRenderer(MemoryLabel label);

    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void TransferLine(TransferFunction& transfer);

    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;

    void SetWidth(float start, float end);
    void SetColors(const ColorRGBA& start, const ColorRGBA& end);
    void SetVertexCount(int count);
    void SetPosition(int index, const Vector3f& point);
    void SetUseWorldSpace(bool useWorldSpace);

    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    const std::vector<Vector3f>& GetPositions() const { return m_Positions; }
    const LineParameters& GetParameters() const { return m_Parameters; }

private:
    // Copies or transforms the points into world space.
    void GetWorldPoints(Vector3f* out) const;

    bool m_UseWorldSpace = false;
    LineParameters m_Parameters;
    std::vector<Vector3f> m_Positions;
};

void RegisterLineRendererClass();
