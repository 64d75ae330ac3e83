#pragma once
// Domains and threads. Native threads that run script code attach to the root domain first and
// detach before they end; attachment is per thread and counted, so nested attach and detach pair up.
#include <thread>

namespace managed {

class Domain {
public:
    static Domain* GetRoot();
};

class Thread {
public:
    // Attaches the calling thread (or returns its record when already attached).
    static Thread* Attach(Domain* domain);
    // Detaches: must be called on the thread the record belongs to; the last detach ends it.
    static void Detach(Thread* thread);
    static Thread* GetCurrent();  // null when the calling thread is not attached
    static int GetAttachedCount();

    std::thread::id GetId() const { return m_Id; }
    Domain* GetDomain() const { return m_Domain; }

private:
    Thread(std::thread::id id, Domain* domain) : m_Id(id), m_Domain(domain) {}
    std::thread::id m_Id;
    Domain* m_Domain;
    int m_AttachCount = 0;
};

}  // namespace managed
