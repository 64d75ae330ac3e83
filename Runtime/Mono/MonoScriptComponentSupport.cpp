/*
 * Answers the object model's questions about script components by converting between its opaque
 * ScriptingClass and Object pointers and the managed classes, script assets and behaviours behind
 * them. Lookups go to the script manager, questions about an asset go through AsScript, and
 * attribute rules are read by calling managed code. The class keeps no state of its own, so one
 * static instance serves all callers once InstallScriptComponentSupport has registered it.
 */
#include "Runtime/Mono/MonoScriptComponentSupport.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace monoscriptcomponentsupport_detail
{
// Status codes the add-component refusals know.
constexpr int kStatusNotDerived = -2;

// dynamic_cast turns a null pointer into null, so the callers need one test for both no object and
// an object that is not a script.
MonoScript* AsScript(Object* object)
{
    return dynamic_cast<MonoScript*>(object);
}
}  // namespace monoscriptcomponentsupport_detail

using namespace monoscriptcomponentsupport_detail;

Object* MonoScriptComponentSupport::FindScriptObjectOfClass(ScriptingClass* scriptClass)
{
    return GetMonoManager().FindScriptByClass(ToManagedClass(scriptClass));
}

Object* MonoScriptComponentSupport::FindScriptObjectByClassName(const char* className)
{
    return GetMonoManager().FindScriptByClassName(className);
}

// Null both for an object that is no script and for a script whose class is not resolved, provided
// the conversion keeps null as null.
ScriptingClass* MonoScriptComponentSupport::GetScriptObjectClass(Object* scriptObject)
{
    MonoScript* script = AsScript(scriptObject);
    return script != nullptr ? ToScriptingClass(script->GetScriptClass()) : nullptr;
}

// Narrows the script type to what matters for adding a component: 0 means it can be added, and -1,
// -4 and -6 pass through so that the refusal can name the reason. The rest becomes -2, including a
// ScriptableObject script, whose type 1 is valid for an asset but not for a component, and a
// missing class (-7).
int MonoScriptComponentSupport::GetScriptTypeStatus(Object* scriptObject)
{
    MonoScript* script = AsScript(scriptObject);
    if (script == nullptr)
        return kStatusNotDerived;
    switch (script->GetScriptType())
    {
    case kMonoBehaviourScript:
        return 0;
    case kScriptClassNotInitialized:
    case kScriptClassAbstract:
    case kScriptClassGeneric:
        return script->GetScriptType();
    default:
        // Script objects and classes that are no behaviours cannot be components.
        return kStatusNotDerived;
    }
}

bool MonoScriptComponentSupport::IsEditorScript(Object* scriptObject)
{
    MonoScript* script = AsScript(scriptObject);
    return script != nullptr && script->IsEditorScript();
}

std::string MonoScriptComponentSupport::GetScriptObjectName(Object* scriptObject)
{
    MonoScript* script = AsScript(scriptObject);
    if (script == nullptr)
        return std::string();
    // The asset's own name wins; an asset with an empty name is shown under its class name.
    return script->GetName()[0] != '\0' ? std::string(script->GetName()) : script->GetScriptClassName();
}

ScriptingClass* MonoScriptComponentSupport::GetComponentScriptClass(Component& component)
{
    // Null for components that are not script behaviours, which lets callers ask about any
    // component without testing its kind first.
    MonoBehaviour* behaviour = ToMonoBehaviour(&component);
    return behaviour != nullptr ? ToScriptingClass(behaviour->GetScriptingClass()) : nullptr;
}

ScriptingClass* MonoScriptComponentSupport::GetScriptingClassForClassID(int classID)
{
    return ToScriptingClass(GetMonoManager().GetScriptingClassForClassID(classID));
}

bool MonoScriptComponentSupport::IsSubclassOf(ScriptingClass* scriptClass, ScriptingClass* other)
{
    return ScriptingClassIsSubclassOf(ToManagedClass(scriptClass), ToManagedClass(other));
}

std::string MonoScriptComponentSupport::GetClassName(ScriptingClass* scriptClass)
{
    // A null class gives an empty string instead of being handed to the scripting call.
    return scriptClass != nullptr ? ScriptingClassGetName(ToManagedClass(scriptClass)) : "";
}

std::string MonoScriptComponentSupport::GetClassNamespace(ScriptingClass* scriptClass)
{
    return scriptClass != nullptr ? ScriptingClassGetNamespace(ToManagedClass(scriptClass)) : "";
}

// Asks a managed helper, passing the class as a System.Type, and converts the System.Type it
// returns back to a class. Null comes back when the helper method was not found or no class is
// given; both are tested before the argument is added and the call is made.
ScriptingClass* MonoScriptComponentSupport::GetDisallowMultipleClass(ScriptingClass* scriptClass)
{
    ScriptingInvocation invocation(GetMonoManager().GetCommonClasses().getParentTypeDisallowingMultipleInclusion);
    if (invocation.GetMethod().IsNull() || scriptClass == nullptr)
        return nullptr;
    invocation.AddObject(ScriptingClassGetSystemType(ToManagedClass(scriptClass)));
    managed::Ref<managed::Object> type = invocation.Invoke();
    return ToScriptingClass(ScriptingClassFromSystemType(type.Get()));
}

std::vector<ScriptingClass*> MonoScriptComponentSupport::GetRequiredComponentTypes(ScriptingClass* scriptClass)
{
    std::vector<ScriptingClass*> classes;
    // The reference stays in scope until the loop is done, because array is only a plain pointer
    // to the same object.
    managed::Ref<managed::Object> types = MonoBehaviour::GetRequiredComponentTypes(ToManagedClass(scriptClass));
    // Null when the call returned nothing or an object that is not an array.
    auto* array = dynamic_cast<managed::ArrayBase*>(types.Get());
    // Order and duplicates are kept as the managed side reports them.
    for (int i = 0; i < ScriptingArrayLength(array); ++i)
        classes.push_back(ToScriptingClass(ScriptingClassFromSystemType(ScriptingArrayGetObject(array, i))));
    return classes;
}

void MonoScriptComponentSupport::SetScript(Component& component, Object* scriptObject, ScriptingClass* scriptClass)
{
    MonoBehaviour* behaviour = ToMonoBehaviour(&component);
    if (behaviour == nullptr)
        return;
    // A script asset takes precedence and scriptClass is then ignored. The class is used only when
    // the object is null or not a script, and the behaviour gets its class without an asset. A
    // component that is no behaviour is left untouched.
    if (MonoScript* script = AsScript(scriptObject))
        behaviour->SetScript(script);
    else
        behaviour->SetScriptClass(ToManagedClass(scriptClass), nullptr);
}

void InstallScriptComponentSupport()
{
    // Static because only its address is handed over; the instance has to exist for as long as the
    // object model may call it. Calling the function again registers the same instance.
    static MonoScriptComponentSupport s_Support;
    SetScriptComponentSupport(&s_Support);
}
