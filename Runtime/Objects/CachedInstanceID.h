#pragma once
// An instance ID a module keeps between calls (its default font, the built-in skin), forgotten
// when the engine cleans up. Objects loaded from files are numbered again when the engine starts
// anew in the same process, so a kept ID of one could name another object there. Give it static
// storage: it joins the process-wide list when it is made and leaves it when it goes. Main thread.

class CachedInstanceID
{
public:
    CachedInstanceID();
    ~CachedInstanceID();
    CachedInstanceID(const CachedInstanceID&) = delete;
    CachedInstanceID& operator=(const CachedInstanceID&) = delete;

    int Get() const { return m_ID; }
    void Set(int id) { m_ID = id; }

private:
    friend void ForgetCachedInstanceIDs();

    int m_ID = 0;
    CachedInstanceID* m_Next = nullptr;
};

// Sets every cached instance ID to 0; run by the engine's clean-up.
void ForgetCachedInstanceIDs();
