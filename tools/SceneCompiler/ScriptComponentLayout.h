#pragma once
// The stored layout of a script component: a MonoBehaviour's own fields followed by the serialized
// fields of its script's class, with that class's defaults (the values of an instance made without
// running any constructor). The script class is looked up through the program's script assembly
// loaders, so a description can set a script component's fields by their names.

#include <string>

#include "tools/SceneCompiler/StoredClassLayout.h"

namespace managed
{
class Class;
}

// The class a MonoScript names, or null when its assembly has no loader or no such class.
managed::Class* FindScriptClassForScene(const std::string& assemblyName, const std::string& nameSpace,
                                        const std::string& className);

// `behaviour` is the plain MonoBehaviour's layout. False with a message when the class cannot be
// made.
bool DescribeScriptComponent(const StoredClassLayout& behaviour, managed::Class* scriptClass,
                             StoredClassLayout& layout, std::string& message);
