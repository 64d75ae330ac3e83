#pragma once
// ZelvoEngine.Display: one of the device's displays (the built-in screen first). The engine rebuilds
// the list by calling RecreateDisplayList by name and tells listeners through FireDisplaysUpdated;
// the sizes, buffers and resolution requests are internal calls.
#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
// A surface buffer handle of a display.
struct RenderBuffer
{
    MANAGED_VALUE_TYPE(RenderBuffer)
    int32_t m_RenderTextureInstanceID = 0;
    void* m_BufferPtr = nullptr;
};

class Display final : public managed::Object
{
    MANAGED_CLASS(Display, managed::Object)
public:
    using DisplaysUpdatedDelegate = managed::Delegate<void()>;

    // The platform's screen object; null for the placeholder made before the engine's first list.
    void* nativeDisplay = nullptr;

    static managed::Ref<managed::Array<managed::Ref<Display>>> displays;
    static managed::Ref<Display> s_MainDisplay;
    static managed::Ref<DisplaysUpdatedDelegate> onDisplaysUpdated;

    int32_t get_renderingWidth();
    int32_t get_renderingHeight();
    int32_t get_systemWidth();
    int32_t get_systemHeight();
    RenderBuffer get_colorBuffer();
    RenderBuffer get_depthBuffer();
    void Activate();
    void SetRenderingResolution(int32_t width, int32_t height);

    static managed::Ref<Display> get_main() { return s_MainDisplay; }
    static void add_onDisplaysUpdated(managed::Ref<DisplaysUpdatedDelegate> listener);
    static void remove_onDisplaysUpdated(managed::Ref<DisplaysUpdatedDelegate> listener);

    // Called by the engine: a new list of wrappers of the handles (at least one; the first is main).
    static void RecreateDisplayList(managed::Ref<managed::Array<void*>> handles);
    static void FireDisplaysUpdated();
};
}  // namespace ZelvoEngine
