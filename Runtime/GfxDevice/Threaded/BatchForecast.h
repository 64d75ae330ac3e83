#pragma once
// Whether a batch ends with a draw, known where its calls are written: a batch that draws sets the
// world matrix and the transform type, and the client takes those into its mirror as it writes
// the end, before the batch is drawn. A static batch's draw follows from its calls alone; a
// dynamic batch is taken to draw (it does unless its chunk could not be had). When the drawing
// device draws nothing although a draw was forecast, it is given the same transform anyway, so
// that it and the mirror agree.

#include <cstdint>

class GfxDevice;
class Matrix4x4f;
class VBO;
struct IndexBufferData;

class StaticBatchForecast
{
public:
    void Begin(int primitiveType);
    void AddMesh(const IndexBufferData& indices, uint32_t firstIndexByte, uint32_t indexCount);
    // As the device base: a batch draws while it holds indices, also when ended again.
    bool Draws() const { return m_IndexCount > 0; }

private:
    bool m_Begun = false;
    int m_PrimitiveType = 0;
    uint64_t m_IndexCount = 0;
};

void EndStaticBatchOn(GfxDevice& device, VBO* vbo, const Matrix4x4f& matrix, int transformType, bool drawForecast);
void EndDynamicBatchOn(GfxDevice& device, int transformType);
