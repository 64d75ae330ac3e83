#pragma once
// What masks and the graphics they clip tell each other: a mask answers whether it clips, and a
// maskable graphic hears when a mask above it changes state.
#include "Platform/Managed/Registration.h"

namespace ZelvoEngine::UI
{
class IMask
{
    MANAGED_INTERFACE(IMask)
    virtual bool MaskEnabled() = 0;
};

class IMaskable
{
    MANAGED_INTERFACE(IMaskable)
    virtual void ParentMaskStateChanged() = 0;
};
}  // namespace ZelvoEngine::UI
