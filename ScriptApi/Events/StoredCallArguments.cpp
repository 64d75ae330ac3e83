/*
 * Registers the stored argument values with the managed type system and finds the class that a
 * stored object argument is declared as. The result is an engine object class in every case, so
 * the method search and the creation of the call can use it without a null check.
 */
#include "ScriptApi/Events/StoredCallArguments.h"

#include <string>

#include "Platform/Managed/Image.h"
#include "Platform/Managed/Reflection/GenericTypes.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "ScriptApi/Core/EngineAttributes.h"

MANAGED_REGISTER(ZelvoEngine::StoredCallArguments, ZelvoEngine::kEngineImage, "ZelvoEngine", "StoredCallArguments")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(objectValue).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(objectTypeName).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(intValue).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(floatValue).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(stringValue).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(boolValue).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_METHOD(get_objectValue);
    MANAGED_METHOD(get_objectTypeName);
    MANAGED_METHOD(get_intValue);
    MANAGED_METHOD(get_floatValue);
    MANAGED_METHOD(get_stringValue);
    MANAGED_METHOD(get_boolValue);
}

namespace ZelvoEngine {

managed::Class* StoredCallArguments::ResolveObjectType() const
{
    managed::Class* engineObject = ZelvoEngine::Object::StaticClass();
    // An object argument stored without a type name is passed as a plain engine object.
    if (objectTypeName.IsNull() || objectTypeName->get_Length() == 0)
        return engineObject;
    std::string name = objectTypeName->ToUtf8();
    managed::Object* type = nullptr;
    // A name without a comma has no assembly part, so the engine's is added: "A.B" is looked up as
    // "A.B, " followed by the engine assembly's display name. A name that has a comma goes
    // straight to the second lookup.
    if (name.find(',') == std::string::npos)
        type = managed::GetTypeByName(managed::String::FromUtf8(
            name + ", " + managed::GetAssemblyDisplayName(managed::Image::Get(kEngineImage))));
    // Reached with null when the first lookup was skipped or found nothing.
    if (type == nullptr)
        type = managed::GetTypeByName(objectTypeName);
    // Only classes of engine objects take a stored object; any other name (a value type, a class
    // of another kind, an open generic definition) keeps the engine object class.
    managed::Class* klass = managed::Class::FromSystemType(type);
    // If the name is that of the engine object class itself, both outcomes of the subclass test
    // return the same class.
    if (klass == nullptr || !klass->IsSubclassOf(engineObject) || managed::IsGenericTypeDefinition(klass))
        return engineObject;
    return klass;
}

}  // namespace ZelvoEngine
