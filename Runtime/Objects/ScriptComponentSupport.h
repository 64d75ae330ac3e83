#pragma once
// What adding components needs of the scripting bridge: script objects and
// classes, their status, and the rules that script classes declare through
// attributes. The bridge installs an implementation; without one no script
// component can be added and script classes declare no rules.

#include <string>
#include <vector>

class Component;
class Object;
struct ScriptingClass;

class ScriptComponentSupport
{
public:
    virtual ~ScriptComponentSupport() = default;

    // The script object (asset) of a script class, or null.
    virtual Object* FindScriptObjectOfClass(ScriptingClass* scriptClass) = 0;
    virtual Object* FindScriptObjectByClassName(const char* className) = 0;
    virtual ScriptingClass* GetScriptObjectClass(Object* scriptObject) = 0;
    // 0 for a valid script component class; see the refusal messages.
    virtual int GetScriptTypeStatus(Object* scriptObject) = 0;
    virtual bool IsEditorScript(Object* scriptObject) = 0;
    virtual std::string GetScriptObjectName(Object* scriptObject) = 0;

    // The script class of a script component; null for engine components.
    virtual ScriptingClass* GetComponentScriptClass(Component& component) = 0;
    // The script class that stands for an engine class, or null.
    virtual ScriptingClass* GetScriptingClassForClassID(int classID) = 0;
    // A class counts as its own subclass.
    virtual bool IsSubclassOf(ScriptingClass* scriptClass, ScriptingClass* other) = 0;
    virtual std::string GetClassName(ScriptingClass* scriptClass) = 0;
    virtual std::string GetClassNamespace(ScriptingClass* scriptClass) = 0;

    // The class of the hierarchy marked as allowed once per game object, or null.
    virtual ScriptingClass* GetDisallowMultipleClass(ScriptingClass* scriptClass) = 0;
    // The classes of the required component types; types without a class give null entries.
    virtual std::vector<ScriptingClass*> GetRequiredComponentTypes(ScriptingClass* scriptClass) = 0;

    // Gives a new script component its script; may run script code that destroys it.
    virtual void SetScript(Component& component, Object* scriptObject, ScriptingClass* scriptClass) = 0;
};

void SetScriptComponentSupport(ScriptComponentSupport* support);
ScriptComponentSupport* GetScriptComponentSupport();
