/*
 * Keeps one process-wide shader name in a function-local static; the getter returns a reference,
 * so later sets show through it.
 */
#include "Runtime/Shaders/CurrentShaderName.h"

namespace currentshadername_detail
{
std::string& CurrentName()
{
    static std::string name;
    return name;
}
}

const std::string& Tintforge::GetCurrentShaderName()
{
    return currentshadername_detail::CurrentName();
}

void Tintforge::SetCurrentShaderName(const std::string& name)
{
    currentshadername_detail::CurrentName() = name;
}
