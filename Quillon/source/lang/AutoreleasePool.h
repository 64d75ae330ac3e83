#pragma once
// Wraps a unit of work, such as a framework thread's body, in a platform
// autorelease pool. Linux has no such pools: this does nothing.

#include "Quillon/source/lang/Ptr.h"

namespace lang {

class AutoreleasePool : public Object
{
public:
    class Impl;

    AutoreleasePool();
    ~AutoreleasePool() override;

private:
    Ptr<Impl> m_impl;
};

}
