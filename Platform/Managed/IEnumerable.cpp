/*
 * Registers the untyped sequence interface and its one method.
 */
#include "Platform/Managed/IEnumerable.h"

MANAGED_REGISTER(managed::IEnumerable, ::managed::kCorlibImageName, "System.Collections", "IEnumerable")
{
    MANAGED_METHOD(GetEnumerator);
}
