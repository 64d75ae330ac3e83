#pragma once
// The base of every proxy class (written by tools/BindingGenerator from Bindings/declarations):
// the address of one native object and whether the proxy owns it. Only an owning proxy deletes
// its object, once, through its class's delete stub, when disposed or finalized.
//
//   - A public constructor makes a new native object and owns it.
//   - The internal constructor (native, owns) wraps an address a wrapper returned: owning for a
//     new object (constructors, copies), borrowed for an object reached by address (a service,
//     a field, an element). A null address is no proxy at all.
//   - getNativePtr of a proxy is its address; 0 for none and for a disposed proxy.
//   - A member of a disposed proxy throws ObjectDisposedException before it calls its stub.
//   - A member whose wrapper can report (a string or object argument, a text result) raises the
//     pending exception right after the stub returns (RaisePendingException).
#include <mutex>

#include "Bindings/script/PendingExceptionStore.h"
#include "Bindings/script/SvcImage.h"
#include "Platform/Managed/IDisposable.h"
#include "Platform/Managed/Registration.h"

namespace Svc {

class Proxy : public managed::Object, public managed::IDisposable {
    MANAGED_CLASS(Proxy, managed::Object)
public:
    // Deletes the native object when owned; afterwards the proxy holds none. Safe to repeat.
    void Dispose() override;
    // The finalizer disposes (it runs only when Dispose did not).
    void Finalize() override;

    bool OwnsNative() const { return m_OwnsNative; }

protected:
    Proxy() = default;
    Proxy(void* native, bool owns) : m_NativePtr(native), m_OwnsNative(owns) {}

    static void* NativePtrOf(const Proxy* proxy) { return proxy == nullptr ? nullptr : proxy->m_NativePtr; }
    // The native address for a member's call; ObjectDisposedException once the proxy is disposed.
    void* RequireNative() const;
    // The new native object of a public constructor, which this proxy owns.
    void AdoptNew(void* native);
    // Deletes an owned native object through the class's delete stub; the base owns nothing.
    virtual void DeleteNative(void* native);

    void* m_NativePtr = nullptr;
    bool m_OwnsNative = false;

private:
    // Disposal and finalization exclude each other.
    std::recursive_mutex m_Lock;
};

}  // namespace Svc
