/*
 * Registers the disposal interface and its one method under its System name.
 */
#include "Platform/Managed/IDisposable.h"

MANAGED_REGISTER(managed::IDisposable, ::managed::kCorlibImageName, "System", "IDisposable") { MANAGED_METHOD(Dispose); }
