/*
 * Filters redundant GL calls by comparing new uniform values and program names with the last ones
 * sent. The four sized setters share one routine, which updates the cached copy before sending.
 * Uniforms go to whichever program is current, so the cache passed in must belong to that program.
 * Code that sets uniforms or programs directly leaves these records out of date.
 */
#include "Runtime/GfxDevice/GLES/UniformValueCache.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"

namespace uniformcache_detail
{
const int kEntryWords = 4;

// In use while no device has set a record; it starts unset, so the first bind goes through.
uint32_t g_FallbackBoundProgram = kUnsetProgram;
uint32_t* g_BoundProgram = nullptr;

void SendFloats(int components, int location, const float* values)
{
    switch (components)
    {
    case 1: GL().Uniform1fv(location, 1, values); break;
    case 2: GL().Uniform2fv(location, 1, values); break;
    case 3: GL().Uniform3fv(location, 1, values); break;
    default: GL().Uniform4fv(location, 1, values); break;
    }
}

void SendIntegers(int components, int location, const float* values)
{
    GLint integers[4];
    // The cast cuts toward zero: 2.9 becomes 2 and -1.5 becomes -1.
    for (int i = 0; i < components; ++i)
        integers[i] = GLint(values[i]);
    switch (components)
    {
    case 1: GL().Uniform1iv(location, 1, integers); break;
    case 2: GL().Uniform2iv(location, 1, integers); break;
    case 3: GL().Uniform3iv(location, 1, integers); break;
    default: GL().Uniform4iv(location, 1, integers); break;
    }
}

void SetUniformCached(UniformValueCache& cache, int components, int isInteger, int location, const float* values)
{
    // Locations outside the cache are sent every time. GL ignores location -1, so an absent
    // uniform needs no check by the caller.
    if (location >= 0 && location < cache.count)
    {
        uint32_t* entry = cache.values + size_t(location) * kEntryWords;
        const size_t bytes = sizeof(float) * size_t(components);
        // Compared as bits: 0.0 and -0.0 count as different, while a NaN equals an identical NaN.
        // Integer uniforms are compared before truncation, so going from 2.1 to 2.9 sends 2 again.
        if (std::memcmp(entry, values, bytes) == 0)
            return;
        std::memcpy(entry, values, bytes);
    }
    if (isInteger != 0)
        SendIntegers(components, location, values);
    else
        SendFloats(components, location, values);
}
}

using namespace uniformcache_detail;

void InitUniformValueCache(UniformValueCache& cache, const ProgramParamSet& params, int extraLocation0,
                           int extraLocation1)
{
    int largest = std::max(extraLocation0, extraLocation1);
    for (const ProgramValueParam& param : params.GetValueParams())
        if (param.rows == 1 && param.arraySize == 1)
            largest = std::max(largest, int(param.index));
    largest = std::max(largest, int(params.GetBuiltinParams().entries[BuiltinProgramParams::kObjectVectorEntry].location));
    FreeUniformValueCache(cache);
    // Locations index the array directly, so a highest location of 6 needs 7 entries. If all are
    // -1 the count is 0 and nothing is allocated.
    cache.count = largest + 1;
    if (cache.count == 0)
        return;
    const size_t bytes = size_t(cache.count) * kEntryWords * sizeof(uint32_t);
    cache.values = static_cast<uint32_t*>(AllocateWithLabel(bytes, 16, kMemShader));
    // Each word becomes 0xFFFFFFFF, a NaN when read as a float, which no ordinary value matches.
    std::memset(cache.values, 255, bytes);
}

void FreeUniformValueCache(UniformValueCache& cache)
{
    FreeWithLabel(cache.values, kMemShader);
    cache.values = nullptr;
    cache.count = 0;
}

void SetUniformCached1(UniformValueCache& cache, int isInteger, int location, const float values[4])
{
    SetUniformCached(cache, 1, isInteger, location, values);
}

void SetUniformCached2(UniformValueCache& cache, int isInteger, int location, const float values[4])
{
    SetUniformCached(cache, 2, isInteger, location, values);
}

void SetUniformCached3(UniformValueCache& cache, int isInteger, int location, const float values[4])
{
    SetUniformCached(cache, 3, isInteger, location, values);
}

void SetUniformCached4(UniformValueCache& cache, int isInteger, int location, const float values[4])
{
    SetUniformCached(cache, 4, isInteger, location, values);
}

void UseProgramCached(uint32_t& boundProgram, uint32_t program)
{
    if (boundProgram == program)
        return;
    GL().UseProgram(program);
    boundProgram = program;
}

uint32_t& GetBoundProgramCache()
{
    // Returned by reference so that UseProgramCached can update the record in place.
    return g_BoundProgram != nullptr ? *g_BoundProgram : g_FallbackBoundProgram;
}

void SetBoundProgramCache(uint32_t* boundProgram)
{
    // Only the pointer is kept, so the record must outlive its use here; null switches back to the
    // fallback.
    g_BoundProgram = boundProgram;
}
