#pragma once
// The first step of every native-callable entry into script code: attach the calling thread to
// the runtime when it is not attached, and detach it again when the entry leaves (also by an
// exception). A thread the entry attached gives up its pending exception on the way out, since
// no proxy call on it will ever raise it; the exception and string callbacks, whose report is
// raised by the very call that runs them, keep it.
namespace managed {
class Thread;
}

namespace Svc {

// Attaches the calling thread when needed; mustDetach tells whether this call attached it.
void AttachNativeThread(bool& mustDetach);
void DetachNativeThread();

class NativeThreadScope {
public:
    explicit NativeThreadScope(bool keepPending = false);
    ~NativeThreadScope();
    NativeThreadScope(const NativeThreadScope&) = delete;
    NativeThreadScope& operator=(const NativeThreadScope&) = delete;

    bool Attached() const { return m_MustDetach; }

private:
    bool m_MustDetach = false;
    bool m_KeepPending;
};

}  // namespace Svc
