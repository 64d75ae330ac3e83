/*
 * Turns the engine's compare, stencil and blend enumeration values into GL constants. Each
 * translator hands its value and one constant table to the shared Lookup, which uses the value as
 * the index, so the order of a table has to follow the order of the engine enumeration.
 */
#include "Runtime/GfxDevice/GLES/GLES20StateObjects.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace glesstates_detail
{
const uint32_t kCompareFunctions[kFuncCount] = { GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                                 GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS };
const uint32_t kStencilOperations[kStencilOpCount] = { GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR,
                                                       GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP };
const uint32_t kBlendModes[kBlendModeCount] = { GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR,
                                                GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR,
                                                GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE,
                                                GL_ONE_MINUS_SRC_ALPHA };
const uint32_t kBlendOperations[kBlendOpCount] = { GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                                   GL_MIN_EXT, GL_MAX_EXT };

template <size_t N>
uint32_t Lookup(const uint32_t (&table)[N], int value)
{
    // N is deduced from the table's type, so the bound follows the table's length without a
    // separate count. Values below 0 or from N up give entry 0: blend operation -1 becomes
    // GL_FUNC_ADD, compare function -1 becomes GL_ALWAYS.
    return value >= 0 && size_t(value) < N ? table[value] : table[0];
}
}

uint32_t TranslateCompareFunction(int function)
{
    return glesstates_detail::Lookup(glesstates_detail::kCompareFunctions, function);
}

uint32_t TranslateStencilOperation(int operation)
{
    return glesstates_detail::Lookup(glesstates_detail::kStencilOperations, operation);
}

uint32_t TranslateBlendMode(int mode)
{
    return glesstates_detail::Lookup(glesstates_detail::kBlendModes, mode);
}

uint32_t TranslateBlendOperation(int operation)
{
    return glesstates_detail::Lookup(glesstates_detail::kBlendOperations, operation);
}
