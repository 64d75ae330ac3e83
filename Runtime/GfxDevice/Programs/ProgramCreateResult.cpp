/*
 * Makes the parts of a result on request: each call for parameters or channels replaces the object
 * and ends earlier references, while errors gather in one list.
 */
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"

ProgramParamSet& ProgramCreateResult::GetParams()
{
    params = std::make_unique<ProgramParamSet>();
    return *params;
}

VertexChannelBinding& ProgramCreateResult::GetChannels()
{
    channels = std::make_unique<VertexChannelBinding>();
    return *channels;
}

ShaderErrorList& ProgramCreateResult::GetErrors()
{
    if (errors == nullptr)
        errors = std::make_unique<ShaderErrorList>();
    return *errors;
}
