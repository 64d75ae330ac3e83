#pragma once
// Loading assets of the resource table from script code: one object of a type
// by path, or every object of a type under a path, each with its dependencies.
// These are the bodies of the internal calls
//   "ZelvoEngine.Resources::Load(System.String,System.Type)" and
//   "ZelvoEngine.Resources::LoadAll(System.String,System.Type)",
// which the scripting bridge registers under those names after converting the
// path to UTF-8. Main thread only.

#include <string>

#include "Platform/Managed/Ref.h"

namespace managed
{
class ArrayBase;
class Object;
}

// The wrapper of the first entry of the path (ASCII case ignored) that is of the
// type or derives from it, or of that type's first component when the entry is a
// game object; null when none qualifies. A null type raises the script
// null-reference error "(null)".
managed::Object* ResourcesLoad(const std::string& path, managed::Object* systemType);

// A path as the table is keyed: ASCII letters in lower case. A caller that loads one path
// many times converts it once and loads it by ResourcesLoadConverted, with the same result.
std::string ResourcesConvertPath(const std::string& path);
managed::Object* ResourcesLoadConverted(const std::string& convertedPath, managed::Object* systemType);

// Every such object of the entries at or below the path (a whole path component
// must match; an empty path takes every entry), in key order, as an array of
// engine objects. A null type raises as above.
managed::Ref<managed::ArrayBase> ResourcesLoadAll(const std::string& path, managed::Object* systemType);
