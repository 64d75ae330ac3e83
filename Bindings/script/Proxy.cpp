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

namespace {
[[noreturn]] void ThrowStaleView(const Proxy* view) {
    managed::Throw<managed::InvalidOperationException>(
        "The object that this " + view->GetClass()->GetFullName() +
        " stands for was moved or removed: its container changed or was disposed after it was read.");
}
}  // namespace

void Proxy::TieTo(Proxy* container) {
    m_Container = managed::Ref<Proxy>(container);
    m_ContainerGeneration = container->m_Generation;
}

bool Proxy::IsStale() const {
    for (const Proxy* view = this; !view->m_Container.IsNull(); view = view->m_Container.Get()) {
        const Proxy* container = view->m_Container.Get();
        if (container->m_NativePtr == nullptr || container->m_Generation != view->m_ContainerGeneration) return true;
    }
    return false;
}

void* Proxy::NativePtrOf(const Proxy* proxy) {
    if (proxy == nullptr || proxy->m_NativePtr == nullptr) return nullptr;
    if (proxy->IsStale()) ThrowStaleView(proxy);
    return proxy->m_NativePtr;
}

void* Proxy::RequireNative() const {
    if (m_NativePtr == nullptr)
        managed::Throw<managed::ObjectDisposedException>("Cannot access a disposed object: " + GetClass()->GetFullName() +
                                                         " holds no native object.");
    if (IsStale()) ThrowStaleView(this);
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
    MANAGED_FIELD(m_Container).Private();
    MANAGED_FIELD(m_ContainerGeneration).Private();
    MANAGED_FIELD(m_Generation).Private();
    MANAGED_NATIVE_FIELD(m_Lock);
    MANAGED_METHOD(Dispose).Virtual();
}
