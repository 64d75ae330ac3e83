#include "Bindings/script/Proxy.h"

#include "Platform/Managed/Finalizer.h"
#include "Platform/Managed/StandardExceptions.h"

namespace Svc {

void Proxy::Dispose() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_NativePtr != nullptr) {
        if (m_OwnsNative) {
            // Cleared first: a deletion happens at most once, also when it throws.
            m_OwnsNative = false;
            DeleteNative(m_NativePtr);
        }
        m_NativePtr = nullptr;
    }
    managed::Finalizers::Suppress(this);
}

void Proxy::Finalize() { Dispose(); }

void* Proxy::RequireNative() const {
    if (m_NativePtr == nullptr)
        managed::Throw<managed::ObjectDisposedException>("Cannot access a disposed object: " + GetClass()->GetFullName() +
                                                         " holds no native object.");
    return m_NativePtr;
}

void Proxy::AdoptNew(void* native) {
    m_NativePtr = native;
    m_OwnsNative = native != nullptr;
}

void Proxy::DeleteNative(void*) {}

}  // namespace Svc

MANAGED_REGISTER(Svc::Proxy, Svc::kSvcImage, "Svc", "Proxy")
{
    builder.Abstract();
    builder.Implements<managed::IDisposable>();
    MANAGED_FIELD(m_NativePtr).Private();
    MANAGED_FIELD(m_OwnsNative).Private();
    MANAGED_NATIVE_FIELD(m_Lock);
    MANAGED_METHOD(Dispose).Virtual();
}
