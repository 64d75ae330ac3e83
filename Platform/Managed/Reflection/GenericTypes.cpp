/*
 * Holds the open generic definitions and the classes made from shared bodies, in maps guarded by
 * one mutex. MakeGenericType turns type objects into classes, looks up the definition's
 * instantiator and calls it. An instantiator may obtain its result from GetSharedBodyInstance,
 * which makes one class per pair of body and argument and remembers its body for GetSharedBody.
 * The mutex is not recursive, so code running under it must not call back into these functions.
 */
#include "Platform/Managed/Reflection/GenericTypes.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Image.h"
#include "Platform/Managed/Registration.h"

namespace managed {

namespace {
struct Definition {
    // The number of type arguments that MakeGenericType insists on.
    int arity;
    GenericInstantiator instantiate;
};

struct GenericRegistry {
    std::mutex mutex;
    std::map<const Class*, Definition> definitions;
    std::map<std::pair<Class*, Class*>, Class*> sharedInstances;  // (body, argument) -> instance
    std::map<const Class*, Class*> bodyOfInstance;
};

GenericRegistry& Registry() {
    static GenericRegistry* registry = new GenericRegistry();  // classes live to the end of the process
    return *registry;
}

// The parameter name serves only the message for null; an object that is no System.Type gets an
// ArgumentException without it.
Class* ClassOfTypeObject(Object* type, const char* parameter) {
    if (type == nullptr) Throw<ArgumentNullException>(std::string("Value cannot be null.\nParameter name: ") + parameter);
    Class* klass = Class::FromSystemType(type);
    if (klass == nullptr) Throw<ArgumentException>("The object is not a System.Type.");
    return klass;
}
}  // namespace

Class* RegisterGenericDefinition(const char* imageName, const char* nameSpace, const char* name, int arity,
                                 GenericInstantiator instantiate) {
    Image* image = Image::Get(imageName);
    GenericRegistry& registry = Registry();
    // Held from the lookup to the insertion, so two threads registering the same name cannot both
    // create a definition.
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (Class* existing = image->FindClass(nameSpace, name); existing != nullptr && registry.definitions.count(existing) != 0)
        return existing;
    auto* definition = new Class(image, nameSpace, name, Object::StaticClass(), TypeCode::Class);
    definition->AddFlags(kClassAbstract);
    detail::RegisterClassInImage(definition, true);
    registry.definitions[definition] = Definition{arity, instantiate};
    return definition;
}

bool IsGenericTypeDefinition(const Class* klass) {
    GenericRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.definitions.count(klass) != 0;
}

Class* GetSharedBodyInstance(Class* body, Class* typeArgument) {
    GenericRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // The entry is created as null when absent and filled through this reference, so later calls
    // with the same pair return the same class.
    Class*& instance = registry.sharedInstances[{body, typeArgument}];
    if (instance == nullptr) {
        // The body is the parent, and its flags, size and alignment are copied, since the
        // instance's objects have the body's C++ layout.
        instance = new Class(body->GetImage(), body->GetNamespace(), body->GetName(), body, TypeCode::GenericInstance);
        instance->AddFlags(body->GetFlags());
        instance->SetInstanceSize(body->GetInstanceSize(), body->GetAlignment());
        instance->SetGenericArgumentClasses({typeArgument});
        detail::RegisterClassInImage(instance, false);
        registry.bodyOfInstance[instance] = body;
    }
    return instance;
}

// Ordinary classes come back unchanged, so comparing the result with the argument tells whether a
// class is a shared instance.
Class* GetSharedBody(Class* klass) {
    GenericRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.bodyOfInstance.find(klass);
    return found == registry.bodyOfInstance.end() ? klass : found->second;
}

Object* MakeGenericType(Object* definitionType, const Ref<Array<Ref<Object>>>& typeArguments) {
    Class* definition = ClassOfTypeObject(definitionType, "type");
    if (typeArguments.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: typeArguments");
    Definition found{};
    {
        GenericRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto entry = registry.definitions.find(definition);
        if (entry == registry.definitions.end())
            Throw<InvalidOperationException>(definition->GetFullName() + " is not a generic type definition.");
        // Copied out so that the lock is released before instantiate runs, which may itself need
        // the mutex.
        found = entry->second;
    }
    // The count is checked before the elements: two arguments for an arity of 1 fail here even if
    // one of them is null.
    if (typeArguments->GetLength() != found.arity)
        Throw<ArgumentException>("The number of generic arguments provided doesn't equal the arity of the generic type definition.");
    std::vector<Class*> arguments;
    for (const Ref<Object>& argument : *typeArguments) arguments.push_back(ClassOfTypeObject(argument.Get(), "typeArguments"));
    Class* instance = found.instantiate(arguments);
    // Null is how an instantiator refuses arguments it has no instance for.
    if (instance == nullptr)
        Throw<ArgumentException>("The type arguments violate the constraints of " + definition->GetFullName() + ".");
    return instance->GetSystemType();
}

}  // namespace managed
