#pragma once
// System.Collections.IEnumerator, and iterator methods written as C++20 coroutines:
//
//     managed::IEnumerator Blink(int32_t times) {
//         for (int32_t i = 0; i < times; ++i) co_yield managed::New<WaitForSeconds>(0.5f);
//     }
//
// MoveNext() runs the body to its next co_yield (true) or to its end (false); get_Current() is
// the last yielded object. An exception thrown in the body leaves through MoveNext().
// A member coroutine keeps its object alive while the enumerator lives.
#include <coroutine>
#include <exception>
#include <type_traits>

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Registration.h"

namespace managed {

class Enumerator : public Object {
    MANAGED_CLASS(Enumerator, Object)
public:
    virtual bool MoveNext() = 0;
    virtual Ref<Object> get_Current() = 0;
    virtual void Reset();  // NotSupportedException unless a class says otherwise
};

// The return type of iterator methods: a reference to the enumerator the coroutine runs in.
class IEnumerator : public Ref<Enumerator> {
public:
    struct promise_type;
    IEnumerator() = default;
    IEnumerator(Ref<Enumerator> enumerator) : Ref<Enumerator>(std::move(enumerator)) {}
    static Class* StaticClass() { return Enumerator::StaticClass(); }
};

class CoroutineEnumerator final : public Enumerator {
    MANAGED_CLASS(CoroutineEnumerator, Enumerator)
public:
    explicit CoroutineEnumerator(std::coroutine_handle<> body, Ref<Object> owner)
        : m_Body(body), m_Owner(std::move(owner)) {}
    ~CoroutineEnumerator() override;

    bool MoveNext() override;
    Ref<Object> get_Current() override { return m_Current; }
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

struct IEnumerator::promise_type {
    promise_type() = default;
    // Member coroutines receive their object first: hold it like the enumerator of a closure would.
    template <class First, class... Rest>
    explicit promise_type(First& first, Rest&...) {
        if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<First>>) owner = Ref<Object>(&first);  // g++ deduces First as a reference
    }

    IEnumerator get_return_object() {
        Ref<CoroutineEnumerator> created =
            New<CoroutineEnumerator>(std::coroutine_handle<promise_type>::from_promise(*this), std::move(owner));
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

}  // namespace managed
