// The Metal device's fog: the state and its built-in values for the
// generated programs, and the fog constants of patched programs, appended to
// one buffer as a 32-byte record whenever they change (parameters as four
// floats, then the colour as four halves), so that the CPU never writes a
// record the GPU may still read.

#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/Math/FloatToHalfConverter.h"

namespace
{
enum
{
    kBuiltinFogColor = 116,
    kBuiltinFogParams = 117,
    kFogRecordBytes = 32,
};

// 1 / sqrt(ln 2) and 1 / ln 2: exp2 of them times the density gives the exponential fogs.
constexpr float kExp2Density = 1.2011224f;
constexpr float kExpDensity = 1.442695f;
}  // namespace

void GfxDeviceMetal::SetFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
    float values[8];
    values[0] = fog.density * kExp2Density;
    values[1] = fog.density * kExpDensity;
    const float span = fog.end - fog.start;
    const bool linear = fog.mode == 1 && std::fabs(span) > 0.0001f;
    values[2] = linear ? -1.0f / span : 0.0f;
    values[3] = linear ? fog.end / span : 0.0f;
    std::memcpy(values + 4, fog.color.GetPtr(), 16);
    m_BuiltinParamValues.SetVectorParam(kBuiltinFogColor, Vector4f(values[4], values[5], values[6], values[7]));
    m_BuiltinParamValues.SetVectorParam(kBuiltinFogParams, Vector4f(values[0], values[1], values[2], values[3]));
    if (std::memcmp(values, m_FogValues, sizeof(values)) == 0)
        return;
    std::memcpy(m_FogValues, values, sizeof(values));
    m_FogBufferOffset += kFogRecordBytes;
    if (m_FogBufferOffset >= kFogBufferSize)
    {
        m_FogBufferOffset = 0;
        // The records about to be written over may still be read by a frame the GPU has not finished:
        // a new buffer takes them, and the old one lives on with the command buffers that use it.
        if (m_FogBufferFrame - GetMetalFrameState().completedFrame.load() > 0)
        {
            m_FogConstantBuffer = m_Device.NewBuffer(kFogBufferSize, 0);
            m_FogConstantBuffer.SetLabel("FogConstantBuffer");
        }
    }
    auto* record = static_cast<uint8_t*>(m_FogConstantBuffer.Contents());
    if (record == nullptr)
        return;
    record += m_FogBufferOffset;
    std::memcpy(record, values, 16);
    for (int i = 0; i < 4; ++i)
    {
        const uint16_t half = FloatToHalfConverter::Convert(values[4 + i]);
        std::memcpy(record + 16 + 2 * i, &half, 2);
    }
    m_FogBufferFrame = m_FrameIndex;
}

void GfxDeviceMetal::DisableFog()
{
    m_FogParams.mode = 0;
    m_FogParams.density = 0.0f;
}
