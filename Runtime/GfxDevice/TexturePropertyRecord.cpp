/*
 * Hands a texture record to the real device with its flag bits unpacked, and does nothing when
 * there is no real device.
 */
#include "Runtime/GfxDevice/TexturePropertyRecord.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"

void BindTextureOnRealDevice(int unit, int samplerUnit, const TexturePropertyRecord& record)
{
    GfxDevice* device = GetRealGfxDevice();
    if (device == nullptr)
        return;
    // For example, flags of 0x0112 give dimension 2, generation mode 1 and a set identity bit.
    TextureDimension dimension = TextureDimension(record.GetDimension());
    device->SetTexture(kShaderFragment, unit, samplerUnit, record.textureID, dimension, record.mipBias);
    if (unit <= 7)
        device->SetTextureTransform(unit, dimension, TexGenMode(record.GetTexGenMode()), record.IsIdentityMatrix(),
                                    record.matrix);
}
