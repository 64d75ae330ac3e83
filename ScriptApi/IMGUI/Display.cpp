/*
 * Gives scripts a view of the device's screens by forwarding each query or request, together with
 * the stored screen handle, to engine functions bound by signature. Static initialisation makes a
 * one-entry list holding a placeholder with a null handle, so a main display exists before the
 * engine reports any. The engine then replaces list and main display together through
 * RecreateDisplayList. Telling listeners is a separate step, FireDisplaysUpdated, which rebuilding
 * does not trigger.
 */
#include "ScriptApi/IMGUI/Display.h"

#include <cstring>

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/ScriptingCalls/ScriptDisplayHooks.h"
#include "ScriptApi/Core/Object.h"

namespace
{
using SizeCall = InternalCall<void(void*, int32_t*, int32_t*)>;
// The text names the managed method with its parameter types, and the C++ signature has to agree
// with it: System.IntPtr is void* and System.Int32& is int32_t*. Changing one side means changing
// the other.
const SizeCall s_DisplayGetSystemExt("ZelvoEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
const SizeCall s_DisplayGetRenderingExt(
    "ZelvoEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
const InternalCall<void(void*, ScriptRenderBuffer*, ScriptRenderBuffer*)> s_DisplayGetRenderingBuffers(
    "ZelvoEngine.Display::GetRenderingBuffersImpl(System.IntPtr,ZelvoEngine.RenderBuffer&,ZelvoEngine.RenderBuffer&)");
const InternalCall<void(void*)> s_DisplayActivate("ZelvoEngine.Display::ActivateDisplayImpl(System.IntPtr)");
const InternalCall<void(void*, int32_t, int32_t)> s_DisplaySetRenderingResolution(
    "ZelvoEngine.Display::SetRenderingResolutionImpl(System.IntPtr,System.Int32,System.Int32)");

// The internal call fills the runtime's own struct, so the two values are carried over field by
// field. Only the pointer is copied, not the surface it refers to.
ZelvoEngine::RenderBuffer ToScript(const ScriptRenderBuffer& buffer)
{
    ZelvoEngine::RenderBuffer result;
    result.m_RenderTextureInstanceID = buffer.renderTextureInstanceID;
    result.m_BufferPtr = buffer.buffer;
    return result;
}

managed::Ref<ZelvoEngine::Display> NewDisplay(void* handle)
{
    managed::Ref<ZelvoEngine::Display> display = managed::New<ZelvoEngine::Display>();
    display->nativeDisplay = handle;
    return display;
}
}  // namespace

// The fields are public in C++ so that ToScript can fill them, but are registered as private for
// the managed side.
MANAGED_REGISTER(ZelvoEngine::RenderBuffer, ZelvoEngine::kEngineImage, "ZelvoEngine", "RenderBuffer")
{
    MANAGED_FIELD(m_RenderTextureInstanceID).Private();
    MANAGED_FIELD(m_BufferPtr).Private();
}

// The engine finds RecreateDisplayList and FireDisplaysUpdated by name, so both must stay
// registered under these names. The main display and the delegate are private; get_main and the
// add and remove methods stand in front of them.
MANAGED_REGISTER(ZelvoEngine::Display, ZelvoEngine::kEngineImage, "ZelvoEngine", "Display")
{
    builder.Sealed();
    MANAGED_FIELD(nativeDisplay);
    MANAGED_STATIC_FIELD(displays);
    MANAGED_STATIC_FIELD(s_MainDisplay).Private();
    MANAGED_STATIC_FIELD(onDisplaysUpdated).Private();
    MANAGED_METHOD(get_renderingWidth);
    MANAGED_METHOD(get_renderingHeight);
    MANAGED_METHOD(get_systemWidth);
    MANAGED_METHOD(get_systemHeight);
    MANAGED_METHOD(get_colorBuffer);
    MANAGED_METHOD(get_depthBuffer);
    MANAGED_METHOD(Activate);
    MANAGED_METHOD(SetRenderingResolution);
    MANAGED_METHOD(get_main);
    MANAGED_METHOD(add_onDisplaysUpdated);
    MANAGED_METHOD(remove_onDisplaysUpdated);
    MANAGED_METHOD(RecreateDisplayList);
    MANAGED_METHOD(FireDisplaysUpdated);
}

namespace ZelvoEngine
{
// Must be defined before the list below: statics in one source file are initialised in definition
// order, and the list's initialiser copies this reference into slot 0.
managed::Ref<Display> Display::s_MainDisplay = NewDisplay(nullptr);
managed::Ref<managed::Array<managed::Ref<Display>>> Display::displays = [] {
    managed::Ref<managed::Array<managed::Ref<Display>>> list = managed::Array<managed::Ref<Display>>::New(1);
    (*list)[0] = s_MainDisplay;
    return list;
}();
// Starts without a delegate, which is why FireDisplaysUpdated tests for null.
managed::Ref<Display::DisplaysUpdatedDelegate> Display::onDisplaysUpdated;

// One call yields both dimensions, so each size getter asks for the pair and drops the half it
// doesn't need. Nothing is cached; every read asks the engine again.
int32_t Display::get_renderingWidth()
{
    int32_t width = 0, height = 0;
    s_DisplayGetRenderingExt(nativeDisplay, &width, &height);
    return width;
}

int32_t Display::get_renderingHeight()
{
    int32_t width = 0, height = 0;
    s_DisplayGetRenderingExt(nativeDisplay, &width, &height);
    return height;
}

int32_t Display::get_systemWidth()
{
    int32_t width = 0, height = 0;
    s_DisplayGetSystemExt(nativeDisplay, &width, &height);
    return width;
}

int32_t Display::get_systemHeight()
{
    int32_t width = 0, height = 0;
    s_DisplayGetSystemExt(nativeDisplay, &width, &height);
    return height;
}

// The call takes the colour buffer first and the depth buffer second. Both arguments are supplied
// even though one result is dropped, here and in get_depthBuffer.
RenderBuffer Display::get_colorBuffer()
{
    ScriptRenderBuffer color{}, depth{};
    s_DisplayGetRenderingBuffers(nativeDisplay, &color, &depth);
    return ToScript(color);
}

RenderBuffer Display::get_depthBuffer()
{
    ScriptRenderBuffer color{}, depth{};
    s_DisplayGetRenderingBuffers(nativeDisplay, &color, &depth);
    return ToScript(depth);
}

void Display::Activate() { s_DisplayActivate(nativeDisplay); }

void Display::SetRenderingResolution(int32_t width, int32_t height)
{
    s_DisplaySetRenderingResolution(nativeDisplay, width, height);
}

// Combine returns the joined delegate, so the result has to be stored back;
// remove_onDisplaysUpdated does the same with Remove.
void Display::add_onDisplaysUpdated(managed::Ref<DisplaysUpdatedDelegate> listener)
{
    onDisplaysUpdated = DisplaysUpdatedDelegate::Combine(onDisplaysUpdated, listener);
}

void Display::remove_onDisplaysUpdated(managed::Ref<DisplaysUpdatedDelegate> listener)
{
    onDisplaysUpdated = DisplaysUpdatedDelegate::Remove(onDisplaysUpdated, listener);
}

// A null or empty array leaves the previous list and main display in place. Otherwise every handle
// gets a new wrapper, even one already listed, so a Display that a script kept from before still
// holds its old handle and is not the object now in the list.
void Display::RecreateDisplayList(managed::Ref<managed::Array<void*>> handles)
{
    const int32_t count = handles.IsNull() ? 0 : handles->GetLength();
    // The engine always passes the main screen; keep a placeholder rather than an empty list.
    if (count == 0)
        return;
    managed::Ref<managed::Array<managed::Ref<Display>>> list = managed::Array<managed::Ref<Display>>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*list)[i] = NewDisplay((*handles)[i]);
    // Published only once every slot is filled, and the main display is taken from the same list,
    // so displays[0] and get_main give the same object.
    displays = list;
    s_MainDisplay = (*list)[0];
}

void Display::FireDisplaysUpdated()
{
    // The local reference makes the null test and the Invoke use the same delegate, even if a
    // listener reassigns the static by adding or removing itself.
    managed::Ref<DisplaysUpdatedDelegate> listeners = onDisplaysUpdated;
    if (!listeners.IsNull())
        listeners->Invoke();
}
}  // namespace ZelvoEngine
