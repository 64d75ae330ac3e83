#pragma once
// Where a GPU program keeps its built-in per-draw parameters: the 15 state matrices
// and the per-object scale vector.

#include <cstdint>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

struct BuiltinProgramParams
{
    enum
    {
        kObjectVectorEntry = kBuiltinStateMatrixParamCount, // entry 15
        kEntryCount = kBuiltinStateMatrixParamCount + kBuiltinObjectVectorParamCount,
    };

    struct Entry
    {
        int32_t location = -1;
        int16_t rows = 0;    // the dimension for the vector entry
        int16_t columns = 0; // unused by the vector entry
        int32_t bufferIndex = -1;
    };

    Entry entries[kEntryCount];

    // True and the state matrix's entry filled when name is a built-in state matrix;
    // false leaves everything unchanged (the caller records an ordinary parameter).
    static bool AddStateMatrix(BuiltinProgramParams& params, const char* name, int location, int rows, int columns,
                               int bufferIndex);
    // The same for the per-object vector (entry 15).
    static bool AddObjectVector(BuiltinProgramParams& params, const char* name, int location, int dimension,
                                int bufferIndex);
};
