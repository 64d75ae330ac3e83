#pragma once
// The side results of making a GPU program: its parameter set, its vertex
// channel binding and the errors it reported. The caller owns the result and
// what it points to.

#include <memory>

#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Shaders/ShaderErrorList.h"

class SortedIntSet;

class ProgramCreateResult
{
public:
    // Input: when set, every non-built-in parameter name ID is collected here.
    explicit ProgramCreateResult(SortedIntSet* propertyIDs = nullptr) : propertyIDs(propertyIDs) {}

    // A new empty set (a creator asks once).
    ProgramParamSet& GetParams();
    // A new binding with every channel unbound.
    VertexChannelBinding& GetChannels();
    // Created on the first reported error.
    ShaderErrorList& GetErrors();

    // True asks the caller to keep one parameter set per fog mode.
    bool perFogParams = false;
    std::unique_ptr<ProgramParamSet> params;
    std::unique_ptr<ShaderErrorList> errors;
    std::unique_ptr<VertexChannelBinding> channels;
    SortedIntSet* propertyIDs = nullptr;
};
