#include "Runtime/Batching/BaseRenderer.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/Hash.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"

BaseRenderer::BaseRenderer(uint8_t rendererType)
    : m_LightmapTilingOffset(1.0f, 1.0f, 0.0f, 0.0f),
      m_RendererType(rendererType),
      m_WorldBounds(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)),
      m_LocalBounds(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f))
{
}

void BaseRenderer::RefreshTransformInfo()
{
    if (!m_TransformDirty && !m_BoundsDirty)
        return;
    UpdateTransformInfo();
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

void BaseRenderer::GetWorldAABB(AABB& out)
{
    RefreshTransformInfo();
    out = m_WorldBounds;
}

void BaseRenderer::SetLightmapIndexInt(int index)
{
    if (index == -1)
    {
        m_LightmapIndex = kNoLightmapIndex;
        return;
    }
    if (static_cast<unsigned>(index) > 255u)
    {
        ErrorString("Lightmap index must be less than 256");
        m_LightmapIndex = kNoLightmapIndex;
        return;
    }
    m_LightmapIndex = static_cast<uint8_t>(index);
}

void BaseRenderer::UpdateCustomPropertiesHash()
{
    if (m_CustomProperties == nullptr)
    {
        m_CustomPropertiesHash = 0;
        return;
    }
    m_CustomPropertiesHash = MurmurHash2A(m_CustomProperties->GetValues(),
                                          static_cast<size_t>(m_CustomProperties->GetValueCount()) * sizeof(float),
                                          0x9747b28cu);
}

namespace
{
// Colours and vectors, floats and matrices, and textures as their device ID in one value.
bool IsHandedOver(const CustomPropertyEntry& entry)
{
    return (entry.rows == 1 && entry.columns == 4) || (entry.rows == 1 && entry.columns == 1) ||
           (entry.rows == 4 && entry.columns == 4);
}

// Whether the device already holds what ApplyCustomProperties would hand it for the block: renderers
// drawn in a row often carry equal values (sprites of one texture), and this is told without
// gathering the block's shapes first.
bool DeviceHoldsBlock(const GfxDevice& device, const CustomPropertyBlock& block)
{
    const auto& ids = device.GetMaterialPropertyIDs();
    const auto& values = device.GetMaterialPropertyValues();
    const auto& offsets = device.GetMaterialPropertyOffsets();
    const auto& sizes = device.GetMaterialPropertySizes();
    if (values.size() != static_cast<size_t>(block.GetValueCount()))
        return false;
    const CustomPropertyEntry* entries = block.GetEntries();
    size_t held = 0;
    for (int i = 0; i < block.GetEntryCount(); ++i)
    {
        const CustomPropertyEntry& entry = entries[i];
        if (!IsHandedOver(entry))
            continue;
        if (held == ids.size() || ids[held] != entry.property.index || offsets[held] != entry.offset ||
            sizes[held] != entry.rows * entry.columns)
            return false;
        ++held;
    }
    return held == ids.size() &&
           (values.empty() || std::memcmp(values.data(), block.GetValues(), values.size() * sizeof(float)) == 0);
}

// Hands a block of count entries to the device. Kept out of line: most renderers have no block,
// and their calls then skip this function's set-up.
__attribute__((noinline)) void HandOverBlock(GfxDevice& device, const CustomPropertyBlock& block, int count)
{
    if (DeviceHoldsBlock(device, block))
        return;
    // Called for every draw: the shapes of a small block stay on the stack.
    constexpr int kInlineEntries = 16;
    int32_t inlineShapes[3 * kInlineEntries];
    std::vector<int32_t> heapShapes;
    int32_t* shapes = inlineShapes;
    if (count > kInlineEntries)
    {
        heapShapes.resize(3 * static_cast<size_t>(count));
        shapes = heapShapes.data();
    }
    int32_t* ids = shapes;
    int32_t* offsets = shapes + count;
    int32_t* sizes = shapes + 2 * count;
    int shaped = 0;
    const CustomPropertyEntry* entries = block.GetEntries();
    for (int i = 0; i < count; ++i)
    {
        const CustomPropertyEntry& entry = entries[i];
        if (!IsHandedOver(entry))
            continue;
        ids[shaped] = entry.property.index;
        offsets[shaped] = entry.offset;
        sizes[shaped] = entry.rows * entry.columns;
        ++shaped;
    }
    MaterialPropertyOverrides overrides;
    overrides.ids = ids;
    overrides.idCount = shaped;
    overrides.values = block.GetValues();
    overrides.valueCount = block.GetValueCount();
    overrides.offsets = offsets;
    overrides.sizes = sizes;
    device.SetMaterialProperties(overrides);
}
}  // namespace

void BaseRenderer::ApplyCustomProperties(GfxDevice& device) const
{
    const int count = m_CustomProperties != nullptr ? m_CustomProperties->GetEntryCount() : 0;
    if (count == 0)
    {
        if (device.HasMaterialPropertyOverrides())
            device.SetMaterialProperties(MaterialPropertyOverrides());
        return;
    }
    HandOverBlock(device, *m_CustomProperties, count);
}
