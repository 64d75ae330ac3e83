#include "Platform/Managed/Enumerator.h"

#include "Platform/Managed/Exception.h"

MANAGED_REGISTER(managed::Enumerator, ::managed::kCorlibImageName, "System.Collections", "IEnumerator")
{
    builder.Interface();
    MANAGED_METHOD(MoveNext).Virtual();
    MANAGED_METHOD(get_Current).Virtual();
    MANAGED_METHOD(Reset).Virtual();
}

MANAGED_REGISTER(managed::CoroutineEnumerator, ::managed::kCorlibImageName, "", "<Iterator>")
{
    builder.Sealed().HiddenReferences();
    MANAGED_NATIVE_FIELD(m_Body);
    MANAGED_NATIVE_FIELD(m_Owner);
    MANAGED_NATIVE_FIELD(m_Current);
    MANAGED_NATIVE_FIELD(m_Exception);
    MANAGED_NATIVE_FIELD(m_Running);
}

namespace managed {

void Enumerator::Reset() { Throw<NotSupportedException>("Specified method is not supported."); }

CoroutineEnumerator::~CoroutineEnumerator() {
    if (m_Body) m_Body.destroy();
}

bool CoroutineEnumerator::MoveNext() {
    if (m_Running) Throw<InvalidOperationException>("The enumerator is already running.");
    if (!m_Body || m_Body.done()) return false;
    m_Running = true;
    m_Body.resume();
    m_Running = false;
    if (m_Exception) {
        m_Current.Reset();
        std::rethrow_exception(std::exchange(m_Exception, nullptr));
    }
    if (m_Body.done()) {
        m_Current.Reset();
        return false;
    }
    return true;
}

void CoroutineEnumerator::VisitReferences(ReferenceVisitor visit, void* context) const {
    for (const Ref<Object>* reference : {&m_Owner, &m_Current})
        if (reference->Get() != nullptr) visit(reinterpret_cast<Object**>(const_cast<Ref<Object>*>(reference)), context);
}

}  // namespace managed
