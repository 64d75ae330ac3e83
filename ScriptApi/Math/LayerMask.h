#pragma once
// LayerMask: a bit set over the engine's 32 object layers (bit n: layer n).
#include <cstdint>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

struct LayerMask {
    MANAGED_VALUE_TYPE(LayerMask)
    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t mask) : value(mask) {}  // implicit, as in script code
    constexpr operator int32_t() const { return value; }

    int32_t get_value() const { return value; }
    void set_value(int32_t mask) { value = mask; }

    // The engine's layer names: an empty string for a layer without a name (and, with a log
    // entry, for one outside 0 to 31); -1 for a name that no layer has.
    static managed::Ref<managed::String> LayerToName(int32_t layer);
    static int32_t NameToLayer(const managed::Ref<managed::String>& layerName);
    // The mask of the named layers; names of no layer are skipped.
    static int32_t GetMask(const managed::Ref<managed::Array<managed::Ref<managed::String>>>& layerNames);
};

}  // namespace ZelvoEngine
