/*
 * Counts a static batch's indices as its calls are recorded, and ends batches on the drawing
 * device so that its transform matches the forecast. Both end functions compare the frame's batch
 * counter before and after the end: an unchanged counter means nothing was drawn, and the
 * transform is then set explicitly.
 */
#include "Runtime/GfxDevice/Threaded/BatchForecast.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "Runtime/Math/Matrix4x4f.h"

void StaticBatchForecast::Begin(int primitiveType)
{
    m_Begun = true;
    m_PrimitiveType = primitiveType;
    m_IndexCount = 0;
}

void StaticBatchForecast::AddMesh(const IndexBufferData& indices, uint32_t firstIndexByte, uint32_t indexCount)
{
    // Before the first begin the device has no batch to add to.
    if (m_Begun)
        m_IndexCount = StaticBatchIndexCountAfter(m_IndexCount, m_PrimitiveType, indices, firstIndexByte, indexCount);
}

void EndStaticBatchOn(GfxDevice& device, VBO* vbo, const Matrix4x4f& matrix, int transformType, bool drawForecast)
{
    const int32_t before = device.GetFrameStats().counters.batches;
    if (vbo != nullptr)
        device.EndStaticBatching(*vbo, matrix, transformType);
    // A null vbo skips the end and leaves the counter unchanged, so a forecast draw still gets its
    // transform here.
    if (drawForecast && device.GetFrameStats().counters.batches == before)
        device.SetWorldMatrixAndType(matrix, transformType);
}

void EndDynamicBatchOn(GfxDevice& device, int transformType)
{
    const int32_t before = device.GetFrameStats().counters.batches;
    device.EndDynamicBatching(transformType);
    if (device.GetFrameStats().counters.batches == before)
        device.SetWorldMatrixAndType(Matrix4x4f(), transformType);
}
