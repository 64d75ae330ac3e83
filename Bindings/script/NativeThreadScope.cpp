#include "Bindings/script/NativeThreadScope.h"

#include "Bindings/script/PendingExceptionStore.h"
#include "Platform/Managed/Thread.h"

namespace Svc {

void AttachNativeThread(bool& mustDetach) {
    mustDetach = managed::Thread::GetCurrent() == nullptr;
    if (mustDetach) managed::Thread::Attach(managed::Domain::GetRoot());
}

void DetachNativeThread() { managed::Thread::Detach(managed::Thread::GetCurrent()); }

NativeThreadScope::NativeThreadScope(bool keepPending) : m_KeepPending(keepPending) { AttachNativeThread(m_MustDetach); }

NativeThreadScope::~NativeThreadScope() {
    if (!m_MustDetach) return;
    if (!m_KeepPending) PendingExceptionStore::DropPending("the thread was attached for a native callback only");
    DetachNativeThread();
}

}  // namespace Svc
