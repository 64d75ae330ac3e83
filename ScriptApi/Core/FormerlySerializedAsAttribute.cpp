/*
 * Registers the attribute, with its old name as a private field and the getter that reads it.
 */
#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"

#include "Runtime/Mono/MonoManager.h"

MANAGED_REGISTER(ZelvoEngine::Serialization::FormerlySerializedAsAttribute, kEngineAssemblyName, "ZelvoEngine.Serialization",
                 "FormerlySerializedAsAttribute")
{
    builder.Sealed();
    MANAGED_FIELD(m_oldName).Private();
    MANAGED_METHOD(get_oldName);
}
