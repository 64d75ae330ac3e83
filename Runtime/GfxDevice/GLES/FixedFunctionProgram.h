#pragma once
// Generated programs for fixed-function passes: the key built from the draw
// state, the GL program linked from generated shaders with its parameters, and
// the process-wide caches that share them. Shaders are cached by reduced keys,
// so one vertex shader serves keys that differ only in the alpha test and one
// fragment shader keys that differ only in lighting, matrices or colour source.

#include <cstdint>

#include "Runtime/GfxDevice/GLES/FixedFunctionKey.h"
#include "Runtime/GfxDevice/GLES/UniformValueCache.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"

struct GLES20StateCache;
class BuiltinShaderParamValues;

struct FixedFunctionProgram
{
    UniformValueCache uniformValues;
    uint32_t program = 0; // 0 when linking failed
    uint32_t vertexShader = 0;
    uint32_t fragmentShader = 0;
    ProgramParamSet params;
};

// The key of the draw state in the cache; fogMode is the device's (-1 counts as 0).
void BuildFixedFunctionKey(const GLES20StateCache& cache, int fogMode, FixedFunctionKey& key);

// Links a program from two compiled shaders and finds its uniforms.
FixedFunctionProgram* CreateFixedFunctionProgram(uint32_t vertexShader, uint32_t fragmentShader);
void DestroyFixedFunctionProgram(FixedFunctionProgram* program);

// The program of the key, from the caches or generated (GLSL version 200 or 300)
// and compiled now. Failed compiles and links stay cached.
FixedFunctionProgram* FindOrCreateFixedFunctionProgram(const FixedFunctionKey& key, int version);

// Binds the program and sets its uniforms from the built-in values.
void ApplyFixedFunctionProgram(FixedFunctionProgram& program, const BuiltinShaderParamValues& builtins);

// Deletes every cached shader and program (the GL objects too) and empties the caches.
void ClearFixedFunctionCaches();

struct FixedFunctionCacheSizes
{
    int programs;
    int vertexShaders;
    int fragmentShaders;
};
FixedFunctionCacheSizes GetFixedFunctionCacheSizes();
