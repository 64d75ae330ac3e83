#pragma once
// The device's identifier for the vendor, which the shell knows: it installs the hook at start-up.
// Without it the identifier is empty.
#include <string>

void SetDeviceIdentifierHook(std::string (*hook)());
