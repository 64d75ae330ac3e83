/*
 * Registers the enumerator interface and the class that runs a coroutine behind it. MoveNext
 * resumes the body, whose promise leaves the yielded object in m_Current or the exception in
 * m_Exception before control returns. The frame is destroyed once, by Dispose or else by the
 * destructor.
 */
#include "Platform/Managed/Enumerator.h"

#include "Platform/Managed/Exception.h"

MANAGED_REGISTER(managed::Enumerator, ::managed::kCorlibImageName, "System.Collections", "IEnumerator")
{
    MANAGED_METHOD(MoveNext);
    MANAGED_METHOD(get_Current);
    MANAGED_METHOD(Reset);
}

MANAGED_REGISTER(managed::CoroutineEnumerator, ::managed::kCorlibImageName, "", "<Iterator>")
{
    builder.Sealed().HiddenReferences().Implements<managed::Enumerator>().Implements<managed::IDisposable>();
    MANAGED_NATIVE_FIELD(m_Body);
    MANAGED_NATIVE_FIELD(m_Owner);
    MANAGED_NATIVE_FIELD(m_Current);
    MANAGED_NATIVE_FIELD(m_Exception);
    MANAGED_NATIVE_FIELD(m_Running);
    MANAGED_METHOD(Dispose);
}

namespace managed {

CoroutineEnumerator::~CoroutineEnumerator() {
    if (m_Body) m_Body.destroy();
}

bool CoroutineEnumerator::MoveNext() {
    // Reached when the body advances its own enumerator; resuming a coroutine that is not
    // suspended is undefined behaviour.
    if (m_Running) Throw<InvalidOperationException>("The enumerator is already running.");
    if (!m_Body || m_Body.done()) return false;
    m_Running = true;
    m_Body.resume();
    m_Running = false;
    if (m_Exception) {
        m_Current.Reset();
        // The exchange empties m_Exception before throwing. The body is then at its final suspend
        // point, so a later MoveNext returns false.
        std::rethrow_exception(std::exchange(m_Exception, nullptr));
    }
    if (m_Body.done()) {
        m_Current.Reset();
        return false;
    }
    return true;
}

void CoroutineEnumerator::Reset() { Throw<NotSupportedException>("Specified method is not supported."); }

void CoroutineEnumerator::Dispose() {
    if (m_Running) Throw<InvalidOperationException>("The enumerator is running.");
    // What the body's locals hold goes with the frame; the walk is over.
    std::coroutine_handle<> body = std::exchange(m_Body, nullptr);
    // m_Body is already null here, so neither a second Dispose nor the destructor destroys the
    // frame again.
    if (body) body.destroy();
    m_Current.Reset();
    m_Owner.Reset();
}

void CoroutineEnumerator::VisitReferences(ReferenceVisitor visit, void* context) const {
    for (const Ref<Object>* reference : {&m_Owner, &m_Current})
        if (reference->Get() != nullptr) visit(reinterpret_cast<Object**>(const_cast<Ref<Object>*>(reference)), context);
}

}  // namespace managed
