#pragma once
// System.Collections.IEnumerable: a sequence that script code walks with foreach. Each call of
// GetEnumerator starts a new walk.
#include "Platform/Managed/Enumerator.h"

namespace managed {

class IEnumerable {
    MANAGED_INTERFACE(IEnumerable)
    virtual IEnumerator GetEnumerator() = 0;
};

}  // namespace managed
