/*
 * Hands a heap copy of the work to a POSIX thread, whose entry function runs it inside an
 * autorelease pool and then deletes it. The handle flag tells whether a thread is still left to
 * join or detach, so neither is done twice for one handle.
 */
#include "Quillon/source/lang/Thread.h"

#include <cstdio>
#include <exception>

#include "Quillon/source/lang/AutoreleasePool.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Throwable.h"

namespace lang {

Thread::Thread(const Functor& work, bool joinOnDestroy) : m_handle(), m_hasHandle(false), m_joinOnDestroy(joinOnDestroy)
{
    Functor* clone = new Functor(work);
    if (pthread_create(&m_handle, nullptr, &Thread::executeThread, clone) != 0)
    {
        // No thread was started to take over the clone, so it is still owned here.
        delete clone;
        throw Exception(Format("Creating thread failed"));
    }
    m_hasHandle = true;
}

Thread::~Thread()
{
    if (!m_hasHandle)
        return;
    if (m_joinOnDestroy)
        pthread_join(m_handle, nullptr);
    else
        pthread_detach(m_handle);
    m_hasHandle = false;
}

void Thread::join()
{
    if (!m_hasHandle)
        return;
    pthread_join(m_handle, nullptr);
    // Keeps the destructor from joining or detaching the same handle again.
    m_hasHandle = false;
}

void* Thread::executeThread(void* argument)
{
    Functor* work = static_cast<Functor*>(argument);
    try
    {
        // Declared inside the try block, so it is destroyed before a handler runs.
        AutoreleasePool pool;
        work->call();
    }
    catch (const ThreadInterruptedException&)
    {
    }
    catch (const std::exception& exception)
    {
        log::write("lang::Thread", log::Error, "Unhandled exception, terminating. Exception message: %s", exception.what());
        std::fflush(stdout);
        std::terminate();
    }
    catch (...)
    {
        log::write("lang::Thread", log::Error, "Unhandled exception, terminating");
        std::fflush(stdout);
        std::terminate();
    }
    delete work;
    return nullptr;
}

}
