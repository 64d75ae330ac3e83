/*
 * Registers the attribute classes of the script API under their C++ names. Most are plain markers
 * with an empty state; the ones that carry data also list their fields.
 */
#include "ScriptApi/Core/EngineAttributes.h"

#include "Runtime/Mono/MonoManager.h"

// #Name turns the argument into the managed name, so HideInInspector registers
// ZelvoEngine::HideInInspector as "HideInInspector". Pass the bare class name: a qualifier would
// end up in the text too.
#define ENGINE_ATTRIBUTE(Name) MANAGED_REGISTER(ZelvoEngine::Name, kEngineAssemblyName, "ZelvoEngine", #Name)

ENGINE_ATTRIBUTE(DisallowMultipleInclusionAttribute) { builder.Sealed(); }
ENGINE_ATTRIBUTE(RequiredComponentsAttribute)
{
    builder.Sealed();
    MANAGED_FIELD(requiredType0);
    MANAGED_FIELD(requiredType1);
    MANAGED_FIELD(requiredType2);
}
ENGINE_ATTRIBUTE(EditorScriptAttribute) { builder.Sealed(); }
ENGINE_ATTRIBUTE(ComponentMenuPathAttribute)
{
    builder.Sealed();
    MANAGED_FIELD(menuPath);
    MANAGED_FIELD(menuOrder);
}
ENGINE_ATTRIBUTE(ActionMenuLabelAttribute)
{
    builder.Sealed();
    MANAGED_FIELD(label);
}
ENGINE_ATTRIBUTE(InternalCallMemberAttribute) { builder.Sealed(); }
ENGINE_ATTRIBUTE(HiddenFromDocumentationAttribute) { builder.Sealed(); }
ENGINE_ATTRIBUTE(WrittenByHandAttribute) { builder.Sealed(); }
ENGINE_ATTRIBUTE(SerializeField) { builder.Sealed(); }
ENGINE_ATTRIBUTE(SerializePrivateVariables) { builder.Sealed(); }
ENGINE_ATTRIBUTE(HideInInspector) { builder.Sealed(); }
