#include "Quillon/source/lang/Object.h"

namespace lang {

void WeakBlock::release()
{
    if (--count == 0)
        delete this;
}

Object::~Object()
{
    if (m_weakBlock != nullptr)
    {
        m_weakBlock->object = nullptr;
        m_weakBlock->release();
    }
}

WeakBlock* Object::acquireWeakBlock()
{
    if (m_weakBlock == nullptr)
        m_weakBlock = new WeakBlock{1, this};
    ++m_weakBlock->count;
    return m_weakBlock;
}

}
