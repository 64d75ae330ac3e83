#include "Quillon/source/lang/AutoreleasePool.h"

namespace lang {

class AutoreleasePool::Impl : public Object
{
};

AutoreleasePool::AutoreleasePool() : m_impl(new Impl()) {}
AutoreleasePool::~AutoreleasePool() = default;

}
