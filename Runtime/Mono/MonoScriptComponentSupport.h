#pragma once
// The scripting bridge's answer to what the object model asks of script components when they are
// added, cloned, searched or refused: script assets and classes by name, the script status, the
// component rules script classes declare through attributes, and giving a new component its script.
#include "Runtime/Objects/ScriptComponentSupport.h"

class MonoScriptComponentSupport final : public ScriptComponentSupport
{
public:
    Object* FindScriptObjectOfClass(ScriptingClass* scriptClass) override;
    Object* FindScriptObjectByClassName(const char* className) override;
    ScriptingClass* GetScriptObjectClass(Object* scriptObject) override;
    int GetScriptTypeStatus(Object* scriptObject) override;
    bool IsEditorScript(Object* scriptObject) override;
    std::string GetScriptObjectName(Object* scriptObject) override;
    ScriptingClass* GetComponentScriptClass(Component& component) override;
    ScriptingClass* GetScriptingClassForClassID(int classID) override;
    bool IsSubclassOf(ScriptingClass* scriptClass, ScriptingClass* other) override;
    std::string GetClassName(ScriptingClass* scriptClass) override;
    std::string GetClassNamespace(ScriptingClass* scriptClass) override;
    ScriptingClass* GetDisallowMultipleClass(ScriptingClass* scriptClass) override;
    std::vector<ScriptingClass*> GetRequiredComponentTypes(ScriptingClass* scriptClass) override;
    void SetScript(Component& component, Object* scriptObject, ScriptingClass* scriptClass) override;
};

// Installs the one instance as the object model's script-component support.
void InstallScriptComponentSupport();
