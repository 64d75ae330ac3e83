#pragma once
// System.IDisposable: an object that releases what it holds when told, before it is collected.
#include "Platform/Managed/Registration.h"

namespace managed {

class IDisposable {
    MANAGED_INTERFACE(IDisposable)
    virtual void Dispose() = 0;
};

}  // namespace managed
