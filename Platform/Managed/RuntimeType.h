#pragma once
// System.Type: the script-level object that stands for a class (typeof(T) in script code).
#include "Platform/Managed/Registration.h"

namespace managed {

class RuntimeType final : public Object {
    MANAGED_CLASS(RuntimeType, Object)
public:
    RuntimeType() = default;
    explicit RuntimeType(Class* represented) : m_Class(represented) {}
    Class* GetRepresentedClass() const { return m_Class; }
    Ref<String> ToString() override;

private:
    Class* m_Class = nullptr;
};

// typeof(T): the System.Type object of T's class.
template <class T>
Object* TypeObjectOf() { return ClassOf<T>()->GetSystemType(); }

}  // namespace managed
