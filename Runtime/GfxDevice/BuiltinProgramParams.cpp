/*
 * Files a program's parameter under its built-in slot: the name lookup gives an index, and that
 * index picks the entry to fill. A failed lookup returns before params is touched.
 */
#include "Runtime/GfxDevice/BuiltinProgramParams.h"

bool BuiltinProgramParams::AddStateMatrix(BuiltinProgramParams& params, const char* name, int location, int rows,
                                          int columns, int bufferIndex)
{
    int index = -1;
    if (!FindBuiltinStateMatrixParam(name, index))
        return false;
    Entry& entry = params.entries[index];
    entry.location = location;
    entry.rows = int16_t(rows);
    entry.columns = int16_t(columns);
    entry.bufferIndex = bufferIndex;
    return true;
}

bool BuiltinProgramParams::AddObjectVector(BuiltinProgramParams& params, const char* name, int location,
                                           int dimension, int bufferIndex)
{
    int index = -1;
    if (!FindBuiltinObjectVectorParam(name, index))
        return false;
    // Object vectors follow the 15 state matrices, so index 0 lands in entry 15. Columns keeps its
    // value.
    Entry& entry = params.entries[kObjectVectorEntry + index];
    entry.location = location;
    entry.rows = int16_t(dimension);
    entry.bufferIndex = bufferIndex;
    return true;
}
