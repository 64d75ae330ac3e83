#pragma once
// The stored layout of a script component: a MonoBehaviour's own fields followed by the serialized
// fields of its script's class, with that class's defaults (the values of an instance made without
// running any constructor). The script class is looked up through the program's script assembly
// loaders, so a description can set a script component's fields by their names.

#include <string>
#include <vector>

#include "tools/SceneCompiler/StoredClassLayout.h"

class MonoManager;
namespace managed
{
class Class;
}

// The engine reads script classes through its script manager (which classes are engine objects,
// which belong to a loaded assembly); while a compile needs one and none is loaded, this makes one
// over the assemblies and takes it away again.
class ScriptManagerForCompile
{
public:
    explicit ScriptManagerForCompile(const std::vector<std::string>& assemblyNames);
    ~ScriptManagerForCompile();
    ScriptManagerForCompile(const ScriptManagerForCompile&) = delete;
    ScriptManagerForCompile& operator=(const ScriptManagerForCompile&) = delete;

private:
    MonoManager* m_Manager = nullptr;
};

// The class a MonoScript names, or null when its assembly has no loader or no such class.
managed::Class* FindScriptClassForScene(const std::string& assemblyName, const std::string& nameSpace,
                                        const std::string& className);

// `behaviour` is the plain MonoBehaviour's layout. False with a message when the class cannot be
// made.
bool DescribeScriptComponent(const StoredClassLayout& behaviour, managed::Class* scriptClass,
                             StoredClassLayout& layout, std::string& message);
