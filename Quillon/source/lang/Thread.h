#pragma once
// Runs a bound call once on a new thread. With join-on-destroy false the
// destructor detaches it and the thread runs on by itself. A body that lets
// lang::ThreadInterruptedException escape ends quietly; any other escaping
// exception is logged and ends the process.

#include <pthread.h>

#include "Quillon/source/lang/Functor.h"
#include "Quillon/source/lang/Object.h"

namespace lang {

class Thread : public Object
{
public:
    // Clones the work and starts the thread; throws lang::Exception
    // "Creating thread failed".
    Thread(const Functor& work, bool joinOnDestroy);
    ~Thread() override;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    bool joinable() const { return m_hasHandle; }
    void join();

    // The entry of every framework thread; owns and deletes the work.
    static void* executeThread(void* work);

private:
    pthread_t m_handle;
    bool m_hasHandle;
    bool m_joinOnDestroy;
};

}
