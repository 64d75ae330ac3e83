#include "Platform/Managed/Delegate.h"

MANAGED_REGISTER(managed::MulticastDelegate, ::managed::kCorlibImageName, "System", "MulticastDelegate") { builder.Abstract(); }
