#pragma once
// Old names of fields that classes renamed, registered at class registration.
// Kept for the life of the process; the names are static strings.

#include <vector>

void RegisterRenamedField(const char* className, const char* oldName, const char* newName);
// The old names registered for (class, new name), in byte order.
std::vector<const char*> GetRenamedFieldOldNames(const char* className, const char* newName);
