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
//   - A view is a borrowed proxy of an object inside a container that another proxy stands for
//     (a list's element, a map's value). It keeps that container proxy alive and remembers its
//     generation: once the container moved or dropped its objects (an insertion, a removal, a
//     reserve, a clear) or was disposed, every use of the view throws InvalidOperationException
//     instead of reaching freed memory.
#include <cstdint>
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

    // Makes this proxy a view of an object inside `container`'s native container.
    void TieTo(Proxy* container);
    // A view whose container changed its objects or was disposed since the view was made.
    bool IsStale() const;

protected:
    Proxy() = default;
    Proxy(void* native, bool owns) : m_NativePtr(native), m_OwnsNative(owns) {}

    // The address a proxy argument passes: 0 for none and for a disposed proxy;
    // InvalidOperationException for a stale view.
    static void* NativePtrOf(const Proxy* proxy);
    // The native address for a member's call; ObjectDisposedException once the proxy is disposed,
    // InvalidOperationException for a stale view.
    void* RequireNative() const;
    // A container's change that may move or destroy the objects inside it: its views go stale.
    void InvalidateViews() { ++m_Generation; }
    // The new native object of a public constructor, which this proxy owns.
    void AdoptNew(void* native);
    // Deletes an owned native object through the class's delete stub; the base owns nothing.
    virtual void DeleteNative(void* native);
    // The lock that Dispose holds (a bridge's Dispose holds it around its own fields too).
    std::recursive_mutex& DisposalLock() { return m_Lock; }

    void* m_NativePtr = nullptr;
    bool m_OwnsNative = false;

private:
    managed::Ref<Proxy> m_Container;  // a view's container; null for every other proxy
    uint32_t m_ContainerGeneration = 0;
    uint32_t m_Generation = 0;        // counts the changes that invalidate this container's views
    // Disposal and finalization exclude each other.
    std::recursive_mutex m_Lock;
};

}  // namespace Svc
