/*
 * A move-only pointer holder. A move empties its source, and every deletion goes through reset,
 * which the destructor calls with null. The deleter is created on the spot for each deletion, so
 * it cannot carry state.
 */
#pragma once
// Sole owner of an object (the private Impl of a service class).

namespace lang {

namespace detail {
template <class T>
struct default_delete
{
    void operator()(T* object) const { delete object; }
};
}

template <class T, class Deleter = detail::default_delete<T>>
class unique_base
{
public:
    explicit unique_base(T* object = nullptr) : m_object(object) {}
    unique_base(unique_base&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    unique_base& operator=(unique_base&& other) noexcept
    {
        // Without this check a self-move would delete nothing yet lose the pointer, as the source
        // is emptied afterwards.
        if (this != &other)
        {
            reset(other.m_object);
            other.m_object = nullptr;
        }
        return *this;
    }
    unique_base(const unique_base&) = delete;
    unique_base& operator=(const unique_base&) = delete;
    ~unique_base() { reset(nullptr); }

    void reset(T* object)
    {
        T* previous = m_object;
        // Stored before the deletion, so a destructor that reaches back to this holder does not
        // find the dying object.
        m_object = object;
        if (previous != nullptr)
            Deleter()(previous);
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

private:
    T* m_object;
};

}
