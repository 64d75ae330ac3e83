#pragma once
// System.Collections.IEnumerator, and iterator methods written as C++20 coroutines:
//
//     managed::IEnumerator Blink(int32_t times) {
//         for (int32_t i = 0; i < times; ++i) co_yield managed::New<WaitForSeconds>(0.5f);
//     }
//
// The interface is the C++ class Enumerator; IEnumerator, the return type of iterator methods, is
// a reference to one. MoveNext() runs the body to its next co_yield (true) or to its end
// (false); get_Current() is the last yielded object. An exception thrown in the body leaves
// through MoveNext(). Dispose() ends the walk early, destroying the body's locals.
// A member coroutine keeps its object alive while the enumerator lives.
#include <coroutine>
#include <exception>
#include <type_traits>

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/IDisposable.h"
#include "Platform/Managed/Registration.h"

namespace managed {

class Enumerator {
    MANAGED_INTERFACE(Enumerator)
    virtual bool MoveNext() = 0;
    virtual Ref<Object> get_Current() = 0;
    virtual void Reset() = 0;
};

using IEnumerator = Ref<Enumerator>;

class CoroutineEnumerator final : public Object, public Enumerator, public IDisposable {
    MANAGED_CLASS(CoroutineEnumerator, Object)
public:
    explicit CoroutineEnumerator(std::coroutine_handle<> body, Ref<Object> owner)
        : m_Body(body), m_Owner(std::move(owner)) {}
    ~CoroutineEnumerator() override;

    bool MoveNext() override;
    Ref<Object> get_Current() override { return m_Current; }
    void Reset() override;  // NotSupportedException, as for every iterator method
    void Dispose() override;
    void VisitReferences(ReferenceVisitor visit, void* context) const override;

    // Used by the promise while the body runs.
    void SetCurrent(Ref<Object> value) { m_Current = std::move(value); }
    void SetException(std::exception_ptr exception) { m_Exception = exception; }

private:
    std::coroutine_handle<> m_Body;
    Ref<Object> m_Owner;
    Ref<Object> m_Current;
    std::exception_ptr m_Exception;
    bool m_Running = false;
};

namespace detail {
struct EnumeratorPromise {
    EnumeratorPromise() = default;
    // Member coroutines receive their object first: hold it like the enumerator of a closure would.
    template <class First, class... Rest>
    explicit EnumeratorPromise(First& first, Rest&...) {
        if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<First>>) owner = Ref<Object>(&first);  // g++ deduces First as a reference
    }

    IEnumerator get_return_object() {
        Ref<CoroutineEnumerator> created =
            New<CoroutineEnumerator>(std::coroutine_handle<EnumeratorPromise>::from_promise(*this), std::move(owner));
        enumerator = created.Get();
        return IEnumerator(std::move(created));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(Ref<Object> value) {
        enumerator->SetCurrent(std::move(value));
        return {};
    }
    template <class T>
        requires(!std::is_convertible_v<T, Ref<Object>>)
    std::suspend_always yield_value(const T& value) {
        enumerator->SetCurrent(Box<T>(value));
        return {};
    }
    void return_void() {}
    void unhandled_exception() { enumerator->SetException(std::current_exception()); }

    CoroutineEnumerator* enumerator = nullptr;  // owns the coroutine frame
    Ref<Object> owner;
};
}  // namespace detail

}  // namespace managed

// A function returning IEnumerator whose body uses co_yield is an iterator method.
template <class... Args>
struct std::coroutine_traits<managed::IEnumerator, Args...> {
    using promise_type = managed::detail::EnumeratorPromise;
};
