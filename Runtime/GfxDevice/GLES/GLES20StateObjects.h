#pragma once
// The OpenGL ES 2.0 device's interned render-state objects with their GL
// translations, and the engine-to-GL translation tables.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#include "Runtime/GfxDevice/DeviceStateObjects.h"

struct DeviceDepthStateGLES : DeviceDepthState
{
    uint32_t depthFunc = 0; // GL compare function
};

struct DeviceStencilStateGLES : DeviceStencilState
{
    uint32_t stencilFuncFront = 0;
    uint32_t stencilFailOpFront = 0;
    uint32_t stencilZFailOpFront = 0;
    uint32_t stencilPassOpFront = 0;
    uint32_t stencilFuncBack = 0;
    uint32_t stencilFailOpBack = 0;
    uint32_t stencilZFailOpBack = 0;
    uint32_t stencilPassOpBack = 0;
};

// GL values of the engine enumerations; out-of-range engine values give the first entry.
uint32_t TranslateCompareFunction(int function);
uint32_t TranslateStencilOperation(int operation);
uint32_t TranslateBlendMode(int mode);
uint32_t TranslateBlendOperation(int operation);

// Orders descriptors by their bytes (they have no padding).
template <class Descriptor>
struct DescriptorLess
{
    bool operator()(const Descriptor& a, const Descriptor& b) const
    {
        return std::memcmp(&a, &b, sizeof(Descriptor)) < 0;
    }
};

// One map per kind; equal descriptors give the same object, which lives as long as the map.
template <class Descriptor, class Object>
class StateObjectMap
{
public:
    // The stored object and whether it was made now.
    Object* FindOrInsert(const Descriptor& descriptor, bool& inserted)
    {
        auto it = m_Objects.find(descriptor);
        inserted = it == m_Objects.end();
        if (inserted)
        {
            std::unique_ptr<Object> object = std::make_unique<Object>();
            object->sourceState = descriptor;
            it = m_Objects.emplace(descriptor, std::move(object)).first;
        }
        return it->second.get();
    }
    size_t Size() const { return m_Objects.size(); }

private:
    std::map<Descriptor, std::unique_ptr<Object>, DescriptorLess<Descriptor>> m_Objects;
};

static_assert(sizeof(GfxBlendState) == 8 && sizeof(GfxDepthState) == 2 && sizeof(GfxStencilState) == 11
                  && sizeof(GfxRasterState) == 12,
              "descriptors are plain bytes");
