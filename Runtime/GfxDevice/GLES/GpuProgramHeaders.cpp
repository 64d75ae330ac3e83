/*
 * Classifies a program source by its header prefix and combines that with the current renderer,
 * once to answer whether the source is usable and once to build the program. Both entry points
 * share the classifier, so they agree on what a header means. A source without a known header
 * passes the support check and is turned down, with its message, only at creation.
 */
#include "Runtime/GfxDevice/GLES/GpuProgramHeaders.h"

#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"

namespace programheaders_detail
{
const char* const kUnusableHeaders[] = {
    "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL",
    "vs_1_1", "vs_2_0", "vs_3_0", "ps_2_0", "ps_3_0", "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11",
    "vs_4_0", "vs_5_0", "ps_dx11", "ps_4_0", "ps_5_0", "gs_4_0", "gs_5_0", "hs_5_0", "ds_5_0", "vs_360",
    "ps_360", "sce_vp_rsx", "sce_fp_rsx", "agal_vs", "agal_ps", "sce_vp_psp2", "sce_fp_psp2", "sce_vs",
    "sce_ps", "sce_hs", "sce_ds", "sce_gs",
};
const char kGLES3Header[] = "!!GLES3";
const char kGLESHeader[] = "!!GLES";
const char kATIHeader[] = "!!ATIfs1.0";
const char kErrorText[] = "!!error";
const size_t kQuotedCharacters = 10;

// kHeaderOther gathers whatever matches no prefix, including the empty string and the "!!error"
// text.
enum HeaderKind
{
    kHeaderOther,
    kHeaderUnusable,
    kHeaderGLES3,
    kHeaderGLES,
    kHeaderATI,
    kHeaderMetal,
};

HeaderKind ClassifyHeader(const char* source)
{
    for (const char* header : kUnusableHeaders)
        if (BeginsWith(source, header))
            return kHeaderUnusable;
    // This test has to precede the next one, because "!!GLES" is also a prefix of "!!GLES3" and
    // would claim those sources.
    if (BeginsWith(source, kGLES3Header))
        return kHeaderGLES3;
    if (BeginsWith(source, kGLESHeader))
        return kHeaderGLES;
    if (BeginsWith(source, kATIHeader))
        return kHeaderATI;
    if (BeginsWith(source, "metal_vs") || BeginsWith(source, "metal_fs"))
        return kHeaderMetal;
    return kHeaderOther;
}

int CurrentRenderer()
{
    // Without a device the renderer is kGfxRendererNone, so callers need no null check.
    const GfxDevice* device = GetRealGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNone;
}

bool IsGLES20Renderer(int renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES20Alt;
}

void PrintATIMessage()
{
    ConsolePrintf("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
}
}

using namespace programheaders_detail;

bool IsProgramSourceSupported(const char* source)
{
    const int renderer = CurrentRenderer();
    // The unknown renderer accepts every source before its header is even looked at.
    if (renderer == kGfxRendererUnknown)
        return true;
    switch (ClassifyHeader(source))
    {
    case kHeaderUnusable: return false;
    case kHeaderGLES3: return renderer == kGfxRendererOpenGLES30;
    case kHeaderGLES: return IsGLES20Renderer(renderer);
    case kHeaderATI: PrintATIMessage(); return false;
    case kHeaderMetal: return renderer == kGfxRendererMetal;
    default: return true;
    }
}

GpuProgram* CreateGpuProgramFromSource(const char* source, ProgramCreateResult& result)
{
    const int renderer = CurrentRenderer();
    switch (ClassifyHeader(source))
    {
    case kHeaderUnusable:
        return nullptr;
    case kHeaderGLES3:
        // sizeof counts the terminating zero, so 8 - 1 = 7 characters are skipped and the program
        // gets the text after "!!GLES3". The caller receives a newly allocated object.
        return renderer == kGfxRendererOpenGLES30
            ? new GlslGpuProgramGLES(source + sizeof(kGLES3Header) - 1, result) : nullptr;
    case kHeaderGLES:
        return IsGLES20Renderer(renderer) ? new GlslGpuProgramGLES(source + sizeof(kGLESHeader) - 1, result) : nullptr;
    case kHeaderATI:
        PrintATIMessage();
        return nullptr;
    case kHeaderMetal:
        // The Metal programs exist only where Metal does.
        return nullptr;
    default:
        break;
    }
    // Here the whole source must equal the text, not just begin with it. This case only prints,
    // while the other two add an error to the result. An unknown source is quoted by at most ten
    // characters: "!!FOO1234567" appears as "!!FOO12345".
    if (std::strcmp(source, kErrorText) == 0)
        ConsolePrintf("Shader had programs with errors, disabling subshader\n");
    else if (source[0] == '\0')
        result.GetErrors().Add("Empty program string", -1, false, false);
    else
        result.GetErrors().Add(FormatString("Unrecognized program string: %s ...",
                                            std::string(source, strnlen(source, kQuotedCharacters)).c_str()),
                               -1, false, false);
    return nullptr;
}
