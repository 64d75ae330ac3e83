#include "Quillon/source/lang/AutoreleasePool.h"

namespace lang {

class AutoreleasePool::Impl : public Object
{
};

// Nothing to make: a pool is taken once per job or thread, so it must cost nothing.
AutoreleasePool::AutoreleasePool() = default;
AutoreleasePool::~AutoreleasePool() = default;

}
