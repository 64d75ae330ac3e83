#pragma once
// A manual-reset event: `set` wakes every waiter and the state stays set until
// `reset`. Failures of the underlying system calls are fatal (logged, abort).

#include <cstdint>

namespace lang {

class Signal
{
public:
    class Impl;

    // Throws lang::Exception when the system objects cannot be made.
    explicit Signal(bool initialState = false);
    ~Signal();
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void set();
    void reset();
    void wait();
    // True when the state is set, false when the timeout passed first.
    bool wait(uint32_t timeoutMillis);

private:
    Impl* m_impl;
};

}
