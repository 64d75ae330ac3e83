#pragma once
// ZelvoEngine.GUILayoutOption: one size or stretch request that a layout call passes along with its
// content; the value is boxed, a float for sizes and an int for stretch weights and spacing.
#include <cstdint>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
class GUILayoutOption : public managed::Object
{
    MANAGED_CLASS(GUILayoutOption, managed::Object)
public:
    enum Kind : int32_t
    {
        kFixedWidth = 0,
        kFixedHeight = 1,
        kMinWidth = 2,
        kMaxWidth = 3,
        kMinHeight = 4,
        kMaxHeight = 5,
        kStretchWidth = 6,
        kStretchHeight = 7,
        kSpacing = 13,
    };

    int32_t kind = 0;
    managed::Ref<managed::Object> value;

    static managed::Ref<GUILayoutOption> Create(int32_t kind, managed::Ref<managed::Object> value);
};

using GUILayoutOptions = managed::Ref<managed::Array<managed::Ref<GUILayoutOption>>>;
}  // namespace ZelvoEngine
