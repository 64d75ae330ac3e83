#pragma once
// The native side of the script call Resources.GetBuiltinResource(Type, path):
// the engine's built-in resource of that script type and path, wrapped for
// scripts, or null. Called from script-level code: an empty path raises the
// script exception "Invalid path".

#include <string>

namespace managed
{
class Object;
}

managed::Object* GetBuiltinResourceByType(managed::Object* systemType, const std::string& path);
