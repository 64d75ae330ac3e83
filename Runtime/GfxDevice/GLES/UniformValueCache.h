#pragma once
// Uniform values and program binds reach the GL only when they change: each
// program keeps the last value sent to each uniform location, and all programs
// share the device's cached program binding.

#include <cstdint>

class ProgramParamSet;

struct UniformValueCache
{
    // 16 bytes per location; every byte starts at 255 so the first value always reaches GL.
    uint32_t* values = nullptr;
    int32_t count = 0;
};

// Sized for the set's single vectors, its built-in vector slot and two further locations (-1 for none).
void InitUniformValueCache(UniformValueCache& cache, const ProgramParamSet& params, int extraLocation0,
                           int extraLocation1);
void FreeUniformValueCache(UniformValueCache& cache);

// K components (bitwise compared); isInteger sends the values truncated through glUniformKiv.
void SetUniformCached1(UniformValueCache& cache, int isInteger, int location, const float values[4]);
void SetUniformCached2(UniformValueCache& cache, int isInteger, int location, const float values[4]);
void SetUniformCached3(UniformValueCache& cache, int isInteger, int location, const float values[4]);
void SetUniformCached4(UniformValueCache& cache, int isInteger, int location, const float values[4]);

// glUseProgram only when the program differs from boundProgram, which then records it.
void UseProgramCached(uint32_t& boundProgram, uint32_t program);

// The bound-program record of the device that owns the context (one per context).
// Without a device a record of its own is used.
uint32_t& GetBoundProgramCache();
void SetBoundProgramCache(uint32_t* boundProgram);

// The value that matches no program, so that the next bind always reaches GL.
const uint32_t kUnsetProgram = 0xFFFFFFFFu;
