#include "Platform/Managed/Delegate.h"

MANAGED_REGISTER(managed::MulticastDelegate, ::managed::kCorlibImageName, "System", "MulticastDelegate") { builder.Abstract(); }

namespace managed::detail {

void CheckDelegateSignature(const Method* method, const Object* target, const Class* returnClass,
                            const Class* const* parameterClasses, std::size_t parameterCount) {
    if (method == nullptr) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: method");
    bool fits = !method->IsConstructor() && method->returnType->klass == returnClass &&
                method->parameters.size() == parameterCount;
    for (std::size_t i = 0; fits && i < parameterCount; ++i) fits = method->parameters[i]->klass == parameterClasses[i];
    if (!fits) Throw<ArgumentException>("method arguments are incompatible");
    if (method->IsStatic()) return;
    if (target == nullptr) Throw<ArgumentException>("Delegate to an instance method cannot have null 'this'.");
    if (!target->IsInstanceOf(method->klass)) Throw<ArgumentException>("method arguments are incompatible");
}

}  // namespace managed::detail
