/*
 * Turns compile-time class descriptions into runtime class metadata, once per class and on first
 * use. ClassSlot::Build takes the building lock, makes an empty shell, then hands it to
 * CompleteClass, which sets parent, layout and factories and calls back into the class's
 * registration block. That block adds fields and methods through the AddRegistered functions.
 * Completing one class can re-enter Build for another, or for the same one, on the same thread.
 */
#include "Platform/Managed/Registration.h"

#include <utility>

namespace managed::detail {

Method& AddRegisteredMethod(Class* klass, const char* name, TypeListFunction parameterTypes, TypeFunction returnType,
                            uint32_t flags, MethodInvoker invoker, VoidMethodInvoker voidInvoker) {
    Method method;
    method.name = name;
    method.klass = klass;
    method.parameters = parameterTypes();
    method.returnType = returnType();
    method.flags = flags;
    method.invoker = invoker;
    // Null for constructors, which ClassBuilder::Constructor registers with the general invoker
    // alone.
    method.voidInvoker = voidInvoker;
    return klass->AddMethod(std::move(method));
}

void CompleteClass(Class* klass, const ClassDescription& description, bool findableByName, const char* source) {
    klass->SetParent(description.parent != nullptr ? description.parent() : nullptr);
    if (description.valueType)
        klass->SetValueType(description.size, description.alignment);
    else if (description.size != 0)
        klass->SetInstanceSize(description.size, description.alignment);
    klass->AddFlags(description.flags);
    if (description.constructor != nullptr) klass->SetConstructor(description.constructor);
    if (description.hasFinalizer) klass->SetHasFinalizer();
    if (description.enumBaseType != nullptr) klass->SetEnumBaseType(description.enumBaseType());
    klass->SetFactories(description.create, description.box, description.arrays);
    klass->SetRegistrationSource(source);
    if (description.registerMembers != nullptr) {
        klass->SetHasRegisteredMembers();
        description.registerMembers(klass);
    }
    if (description.listDeclaredEngineMethods != nullptr) {
        std::vector<const char*> declared;
        description.listDeclaredEngineMethods(declared);
        klass->SetDeclaredEngineMethods(std::move(declared));
    }
    if (description.genericArguments != nullptr) klass->SetGenericArguments(description.genericArguments());
    RegisterClassInImage(klass, findableByName);
    // Only queued here, since classes further up the call stack may still be half built; the
    // outermost unlock runs it.
    QueueRegistrationCheck(klass);
}

Class* CreateClassShell(const char* imageName, const char* nameSpace, const char* name, TypeCode code) {
    return new Class(Image::Get(imageName), nameSpace, name, nullptr, code);
}

Field& AddRegisteredField(Class* klass, const char* name, std::size_t rawOffset, const Type* type, std::size_t size,
                          std::size_t alignment, bool inManagedObject) {
    Field field;
    field.name = name;
    field.type = type;
    field.parent = klass;
    // Value type fields count from the start of the box: with a 16-byte Object, raw offset 4 is
    // reported as 20, while the storage range below keeps 4.
    field.offset = static_cast<uint32_t>(rawOffset + (inManagedObject ? 0 : sizeof(Object)));
    Class* fieldClass = type->klass;
    klass->AddStorage({static_cast<uint32_t>(rawOffset), static_cast<uint32_t>(size != 0 ? size : fieldClass->GetValueSize()),
                       static_cast<uint32_t>(alignment != 0 ? alignment : fieldClass->GetValueAlignment()), name,
                       StorageRange::kField, false});
    return klass->AddField(std::move(field));
}

MethodBuilder AddRegisteredMethod(Class* klass, const char* name, const RegisteredMethodEntry& entry) {
    return MethodBuilder(AddRegisteredMethod(klass, name, entry.parameterTypes, entry.returnType, entry.flags, entry.invoker,
                                             entry.voidInvoker));
}

}  // namespace managed::detail

namespace managed {

Class* ClassSlot::Build(const Naming& naming, ShellFunction createShell, CompleteFunction complete) {
    detail::LockClassBuilding();
    // A thread that waited for the lock finds the shell set and skips the build; the lock is held
    // throughout completion, so it gets a finished class.
    if (m_Shell == nullptr) {
        // The shell is visible before it is complete, so that a class reached again while its
        // parent or members are registered (a base naming its derived class) is built once.
        m_Shell = createShell(naming.imageName, naming.nameSpace, naming.name, naming.code);
        complete(m_Shell, naming.findableByName, naming.source);
        // Stored only after completion, as Get returns this pointer without locking; release pairs
        // with its acquire load, making the filled-in class visible to other threads.
        m_Complete.store(m_Shell, std::memory_order_release);
    }
    Class* klass = m_Shell;  // on this thread it may still be under construction
    detail::UnlockClassBuilding();
    return klass;
}

}  // namespace managed
