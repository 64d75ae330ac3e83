#pragma once
// WeakRef<T>: a reference that does not keep its object alive; Lock() gives a counted
// reference while the object lives and null afterwards.
#include "Platform/Managed/Ref.h"

namespace managed {

namespace detail {
struct WeakBlock;
WeakBlock* AcquireWeakBlock(const Object* object);  // counted; null for null
void RetainWeakBlock(WeakBlock* block);
void ReleaseWeakBlock(WeakBlock* block);
Object* LockWeakBlock(WeakBlock* block);  // a new counted reference, or null
void ClearWeakTarget(const Object* object);
}  // namespace detail

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) : m_Block(detail::AcquireWeakBlock(object)) {}
    WeakRef(const Ref<T>& object) : WeakRef(object.Get()) {}
    WeakRef(const WeakRef& other) : m_Block(other.m_Block) { if (m_Block) detail::RetainWeakBlock(m_Block); }
    WeakRef(WeakRef&& other) noexcept : m_Block(std::exchange(other.m_Block, nullptr)) {}
    WeakRef& operator=(WeakRef other) noexcept { std::swap(m_Block, other.m_Block); return *this; }
    ~WeakRef() { if (m_Block) detail::ReleaseWeakBlock(m_Block); }

    Ref<T> Lock() const {
        Object* object = m_Block ? detail::LockWeakBlock(m_Block) : nullptr;
        return Ref<T>::Adopt(static_cast<T*>(object));
    }

private:
    detail::WeakBlock* m_Block = nullptr;
};

}  // namespace managed
