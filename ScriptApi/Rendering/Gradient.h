#pragma once
// ZelvoEngine.Gradient: owns one engine gradient (nativePtr, right after the object header), made by
// the constructor and freed by Cleanup or, failing that, by the finalizer. Cleanup clears the
// address, so a second one does nothing.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Color.h"

namespace ZelvoEngine
{
struct GradientColorKey
{
    MANAGED_VALUE_TYPE(GradientColorKey)
    Color color;
    float time = 0;

    GradientColorKey() = default;
    GradientColorKey(Color color_, float time_) : color(color_), time(time_) {}
};

struct GradientAlphaKey
{
    MANAGED_VALUE_TYPE(GradientAlphaKey)
    float alpha = 0;
    float time = 0;

    GradientAlphaKey() = default;
    GradientAlphaKey(float alpha_, float time_) : alpha(alpha_), time(time_) {}
};

class Gradient final : public managed::Object
{
    MANAGED_CLASS(Gradient, managed::Object)
public:
    void* nativePtr = nullptr;

    void Construct();
    void Init();
    void Cleanup();
    // Frees what is still held; a failure is logged, never raised.
    void Finalize() override;
};
}  // namespace ZelvoEngine
