/*
 * Fills the tables of GL function pointers, one static table for each API version. Core functions
 * come from the active loader's hooks and optional ones from lookups by name, after which most
 * optional slots are cleared again unless a matching extension is listed. A load resets the table,
 * fills the core slots, refreshes the extension list, adds the optional slots and makes the table
 * current as its last step. The loader can be swapped, and a swap affects later loads and lookups,
 * not tables already filled.
 */
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"

#include <EGL/egl.h>

#include <string>

#include "Runtime/GfxDevice/GLES/GlesExtensions.h"

namespace glesentrypoints_detail
{
// The list macro expands to one assignment per name, so a slot must be called exactly like its GL
// function without the gl prefix. The functions are linked directly, and an unknown name fails at
// build time.
void LoadRealCore(GlesEntryPoints& table)
{
#define GLES_LOAD_CORE_SLOT(name) table.name = &::gl##name;
    GLES_CORE_FUNCTIONS(GLES_LOAD_CORE_SLOT)
#undef GLES_LOAD_CORE_SLOT
}

// Besides the listed names this fills slots by hand, some of which, such as the query and buffer
// mapping ones, the 2.0 load finds by lookup instead.
void LoadRealCoreES3(GlesEntryPoints& table)
{
#define GLES_LOAD_CORE_SLOT(name) table.name = &::gl##name;
    GLES3_CORE_FUNCTIONS(GLES_LOAD_CORE_SLOT)
#undef GLES_LOAD_CORE_SLOT
    table.GenQueries = &::glGenQueries;
    table.DeleteQueries = &::glDeleteQueries;
    table.BeginQuery = &::glBeginQuery;
    table.EndQuery = &::glEndQuery;
    table.GetQueryObjectuiv = &::glGetQueryObjectuiv;
    table.GetActiveUniformBlockiv = &::glGetActiveUniformBlockiv;
    table.GetActiveUniformBlockName = &::glGetActiveUniformBlockName;
    table.UniformBlockBinding = &::glUniformBlockBinding;
    table.GetActiveUniformsiv = &::glGetActiveUniformsiv;
    table.BindBufferBase = &::glBindBufferBase;
    table.MapBufferRange = &::glMapBufferRange;
    table.UnmapBuffer = &::glUnmapBuffer;
    table.FlushMappedBufferRange = &::glFlushMappedBufferRange;
    table.RenderbufferStorageMultisample = &::glRenderbufferStorageMultisample;
}

// eglGetProcAddress may return an address for a function the context does not support, so a
// non-null result proves little. That is why Gate follows most of the lookups.
void* LookUpReal(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

const GlesLoader kRealLoader = { &LoadRealCore, &LoadRealCoreES3, &LookUpReal };
// Not owned: a loader passed to SetGlesLoader has to outlive its use here.
const GlesLoader* g_Loader = &kRealLoader;

template <class Slot>
void Assign(Slot& slot, void* address)
{
    slot = reinterpret_cast<Slot>(address);
}

// Keeps the slot only when the GL lists one of the extensions that provide it.
template <class Slot>
void Gate(Slot& slot, const char* extension, const char* otherExtension = nullptr)
{
    // With one extension given, that one must be listed; with two, either is enough. The answer
    // depends on the extension list, so RefreshGLExtensions must have run for this context.
    if (!HasGLExtension(extension) && (otherExtension == nullptr || !HasGLExtension(otherExtension)))
        slot = nullptr;
}
}

using namespace glesentrypoints_detail;

void SetGlesLoader(const GlesLoader* loader)
{
    // Null brings back the real loader, so g_Loader is never null and the other functions use it
    // unchecked.
    g_Loader = loader != nullptr ? loader : &kRealLoader;
}

const GlesLoader& GetGlesLoader()
{
    return *g_Loader;
}

GlesEntryPoints& GetGlesEntryPointsES2()
{
    // Created on first use and kept separate from the 3.0 table, so loading one leaves the other's
    // slots alone.
    static GlesEntryPoints table;
    return table;
}

GlesEntryPoints& GetGlesEntryPointsES3()
{
    static GlesEntryPoints table;
    return table;
}

void* LookUpGLFunction(const char* name)
{
    // A loader without a lookup hook makes every lookup give null, which leaves the slots assigned
    // from it empty.
    return g_Loader->lookUp != nullptr ? g_Loader->lookUp(name) : nullptr;
}

void* LookUpGLFunctionWithFallbacks(const char* name)
{
    // The list order is the preference: if the GL offers both glGenQueriesEXT and glGenQueriesNV
    // and no earlier form, the EXT one is returned.
    for (const char* suffix : { "", "KHR", "OES", "EXT", "NV" })
        if (void* address = LookUpGLFunction((std::string(name) + suffix).c_str()))
            return address;
    return nullptr;
}

void LoadOptionalEntryPoints(GlesEntryPoints& table)
{
    Assign(table.PushGroupMarkerEXT, LookUpGLFunction("glPushGroupMarkerEXT"));
    Assign(table.PopGroupMarkerEXT, LookUpGLFunction("glPopGroupMarkerEXT"));
    Gate(table.PushGroupMarkerEXT, "GL_EXT_debug_marker");
    Gate(table.PopGroupMarkerEXT, "GL_EXT_debug_marker");
    Assign(table.AlphaFuncQCOM, LookUpGLFunction("glAlphaFuncQCOM"));
    Gate(table.AlphaFuncQCOM, "GL_QCOM_alpha_test");

    void* counter = LookUpGLFunction("glQueryCounterEXT");
    // The EXT function is preferred and the NV one is the fallback, which is why the gates below
    // accept either extension.
    Assign(table.QueryCounter, counter != nullptr ? counter : LookUpGLFunction("glQueryCounterNV"));
    void* result64 = LookUpGLFunction("glGetQueryObjectui64vEXT");
    Assign(table.GetQueryObjectui64v, result64 != nullptr ? result64 : LookUpGLFunction("glGetQueryObjectui64vNV"));
    Gate(table.QueryCounter, "GL_EXT_disjoint_timer_query", "GL_NV_timer_query");
    Gate(table.GetQueryObjectui64v, "GL_EXT_disjoint_timer_query", "GL_NV_timer_query");

    Assign(table.DebugMessageControl, LookUpGLFunction("glDebugMessageControlKHR"));
    Assign(table.DebugMessageCallback, LookUpGLFunction("glDebugMessageCallbackKHR"));
    // The unsuffixed names are tried only when both KHR lookups failed. One KHR hit is enough to
    // stop this, so the pair never mixes the two naming schemes.
    if (table.DebugMessageControl == nullptr && table.DebugMessageCallback == nullptr)
    {
        Assign(table.DebugMessageControl, LookUpGLFunction("glDebugMessageControl"));
        Assign(table.DebugMessageCallback, LookUpGLFunction("glDebugMessageCallback"));
    }
    Gate(table.DebugMessageControl, "GL_KHR_debug");
    Gate(table.DebugMessageCallback, "GL_KHR_debug");
}

void LoadEntryPointsGLES20(GlesEntryPoints& table)
{
    // Clears pointers left from an earlier load, which may belong to another context.
    table = GlesEntryPoints();
    g_Loader->loadCore(table);
    // Comes after the core slots, since it is handed the table to work with, and before the first
    // Gate, which reads the refreshed list.
    RefreshGLExtensions(table);
    LoadOptionalEntryPoints(table);

    Assign(table.GenQueries, LookUpGLFunctionWithFallbacks("glGenQueries"));
    Assign(table.DeleteQueries, LookUpGLFunctionWithFallbacks("glDeleteQueries"));
    Assign(table.BeginQuery, LookUpGLFunctionWithFallbacks("glBeginQuery"));
    Assign(table.EndQuery, LookUpGLFunctionWithFallbacks("glEndQuery"));
    Assign(table.GetQueryObjectuiv, LookUpGLFunctionWithFallbacks("glGetQueryObjectuiv"));
    const char* const kQueries = "GL_EXT_occlusion_query_boolean";
    const char* const kTimerQueries = "GL_EXT_disjoint_timer_query";
    // Either extension keeps the query slots, because the timer query extension defines the same
    // query functions as the occlusion one.
    Gate(table.GenQueries, kQueries, kTimerQueries);
    Gate(table.DeleteQueries, kQueries, kTimerQueries);
    Gate(table.BeginQuery, kQueries, kTimerQueries);
    Gate(table.EndQuery, kQueries, kTimerQueries);
    Gate(table.GetQueryObjectuiv, kQueries, kTimerQueries);

    Assign(table.MapBufferRange, LookUpGLFunctionWithFallbacks("glMapBufferRange"));
    Assign(table.FlushMappedBufferRange, LookUpGLFunctionWithFallbacks("glFlushMappedBufferRange"));
    Assign(table.UnmapBuffer, LookUpGLFunctionWithFallbacks("glUnmapBuffer"));
    Gate(table.MapBufferRange, "GL_EXT_map_buffer_range");
    Gate(table.FlushMappedBufferRange, "GL_EXT_map_buffer_range");
    // Both mapping extensions rely on the same unmap function, so either one keeps it.
    Gate(table.UnmapBuffer, "GL_OES_mapbuffer", "GL_EXT_map_buffer_range");

    Assign(table.DiscardFramebufferEXT, LookUpGLFunctionWithFallbacks("glDiscardFramebufferEXT"));
    Gate(table.DiscardFramebufferEXT, "GL_EXT_discard_framebuffer");
    Assign(table.MapBufferOES, LookUpGLFunctionWithFallbacks("glMapBufferOES"));
    Gate(table.MapBufferOES, "GL_OES_mapbuffer");
    Assign(table.DrawBuffersNV, LookUpGLFunctionWithFallbacks("glDrawBuffersNV"));
    Gate(table.DrawBuffersNV, "GL_NV_draw_buffers");

    Assign(table.GetProgramBinary, LookUpGLFunction("glGetProgramBinaryOES"));
    Assign(table.ProgramBinary, LookUpGLFunction("glProgramBinaryOES"));
    Gate(table.GetProgramBinary, "GL_OES_get_program_binary");
    Gate(table.ProgramBinary, "GL_OES_get_program_binary");

    // Uniform blocks and the multisample slots are not OpenGL ES 2.0's; the
    // multisample set-up fills its own.
    table.GetActiveUniformBlockiv = nullptr;
    table.GetActiveUniformBlockName = nullptr;
    table.UniformBlockBinding = nullptr;
    table.GetActiveUniformsiv = nullptr;
    table.BindBufferBase = nullptr;
    table.RenderbufferStorageMultisample = nullptr;
    table.ResolveMultisampleFramebufferAPPLE = nullptr;
    table.FramebufferTexture2DMultisample = nullptr;
    // Switched last, so the current table is never a half-filled one on a first load.
    g_CurrentGlesEntryPoints = &table;
}

void LoadEntryPointsGLES30(GlesEntryPoints& table)
{
    table = GlesEntryPoints();
    g_Loader->loadCore(table);
    RefreshGLExtensions(table);
    LoadOptionalEntryPoints(table);
    // A loader may leave this hook out; the 3.0 slots then keep their reset values. The real
    // hook's functions are core in 3.0 and pass through no gate.
    if (g_Loader->loadCoreES3 != nullptr)
        g_Loader->loadCoreES3(table);
    // Program binaries are core in a version-3 context: no extension gate.
    Assign(table.GetProgramBinary, LookUpGLFunction("glGetProgramBinaryOES"));
    Assign(table.ProgramBinary, LookUpGLFunction("glProgramBinaryOES"));
    g_CurrentGlesEntryPoints = &table;
}
