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
    method.voidInvoker = voidInvoker;
    return klass->AddMethod(std::move(method));
}

MethodBuilder AddRegisteredMethod(Class* klass, const char* name, const RegisteredMethodEntry& entry) {
    return MethodBuilder(AddRegisteredMethod(klass, name, entry.parameterTypes, entry.returnType, entry.flags, entry.invoker,
                                             entry.voidInvoker));
}

}  // namespace managed::detail
