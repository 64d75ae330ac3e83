#include "Platform/Managed/Delegate.h"

#include <algorithm>

MANAGED_REGISTER(managed::MulticastDelegate, ::managed::kCorlibImageName, "System", "MulticastDelegate")
{
    builder.Abstract().HiddenReferences();
    MANAGED_NATIVE_FIELD(m_Targets);
}

namespace managed {

bool MulticastDelegate::HasCallableTarget() const {
    return !m_Targets.back().boundToInstance || !m_Targets.back().object.IsNull();
}

Ref<Object> MulticastDelegate::get_Target() const {
    return m_Targets.empty() ? Ref<Object>() : m_Targets.back().object;
}

void MulticastDelegate::VisitReferences(ReferenceVisitor visit, void* context) const {
    for (const Target& target : m_Targets)
        if (target.object.Get() != nullptr) visit(reinterpret_cast<Object**>(const_cast<Ref<Object>*>(&target.object)), context);
}

bool MulticastDelegate::SameTargets(const MulticastDelegate& other) const {
    return std::equal(m_Targets.begin(), m_Targets.end(), other.m_Targets.begin(), other.m_Targets.end(),
                      [](const Target& a, const Target& b) { return a.identity == b.identity; });
}

std::ptrdiff_t MulticastDelegate::FindLastRun(const MulticastDelegate& part) const {
    const std::vector<Target>& run = part.m_Targets;
    if (run.size() > m_Targets.size()) return -1;
    for (std::size_t start = m_Targets.size() - run.size() + 1; start-- > 0;) {
        auto first = m_Targets.begin() + static_cast<std::ptrdiff_t>(start);
        if (std::equal(run.begin(), run.end(), first, [](const Target& a, const Target& b) { return a.identity == b.identity; }))
            return static_cast<std::ptrdiff_t>(start);
    }
    return -1;
}

}  // namespace managed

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

namespace managed {

template class Delegate<void()>;
template class Delegate<void(int32_t)>;
template class Delegate<void(bool)>;
template class Delegate<void(Ref<String>)>;

}  // namespace managed
