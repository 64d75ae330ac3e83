#pragma once
// Bound calls: a callable with copies of its argument values, run later by a
// thread or the event pump. Copying a Functor copies the bound values.

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace lang {

class FuncBase
{
public:
    virtual void call() = 0;
    // A new heap copy with copies of all bound values.
    virtual FuncBase* clone() const = 0;
    virtual ~FuncBase() = default;
};

// Calls a member function on an object with stored values; a parameter taken by
// value gets a copy that is destroyed after the call.
template <class ObjectPointer, class Member, class... Values>
decltype(auto) callFunc(ObjectPointer& object, Member member, Values&... values)
{
    return std::invoke(member, object, values...);
}

// A free function with its arguments, or a member function with the object
// pointer as the first value. The result is discarded.
template <class Callable, class... Values>
class Func : public FuncBase
{
public:
    explicit Func(Callable callable, Values... values) : m_callable(callable), m_values(std::move(values)...) {}

    void call() override
    {
        if constexpr (std::is_member_function_pointer_v<Callable>)
            std::apply([this](auto& object, auto&... arguments) { callFunc(object, m_callable, arguments...); },
                       m_values);
        else
            std::apply([this](auto&... arguments) { std::invoke(m_callable, arguments...); }, m_values);
    }
    FuncBase* clone() const override { return new Func(*this); }

private:
    Callable m_callable;
    std::tuple<Values...> m_values;
};

template <class C, class A1> using Func1 = Func<C, A1>;
template <class C, class A1, class A2> using Func2 = Func<C, A1, A2>;
template <class C, class A1, class A2, class A3> using Func3 = Func<C, A1, A2, A3>;
template <class C, class A1, class A2, class A3, class A4> using Func4 = Func<C, A1, A2, A3, A4>;
template <class C, class A1, class A2, class A3, class A4, class A5> using Func5 = Func<C, A1, A2, A3, A4, A5>;
template <class C, class A1, class A2, class A3, class A4, class A5, class A6>
using Func6 = Func<C, A1, A2, A3, A4, A5, A6>;
template <class C, class A1, class A2, class A3, class A4, class A5, class A6, class A7>
using Func7 = Func<C, A1, A2, A3, A4, A5, A6, A7>;

class Functor
{
public:
    Functor() : m_func(nullptr) {}

    // (function, values...) or (member function, object, values...): up to seven
    // bound values. A closure alone is bound through invoke.
    template <class F, class... Values,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Functor>>>
    Functor(F function, Values... values)
    {
        static_assert(sizeof...(Values) <= 7, "at most seven bound values");
        if constexpr (std::is_pointer_v<F> || std::is_member_function_pointer_v<F>)
        {
            m_func = new Func<F, Values...>(function, std::move(values)...);
        }
        else
        {
            static_assert(sizeof...(Values) == 0, "a closure takes no bound values");
            m_func = new Func<void (*)(F&), F>(&Functor::invoke<void, F>, std::move(function));
        }
    }

    Functor(const Functor& other) : m_func(other.m_func ? other.m_func->clone() : nullptr) {}
    Functor(Functor&& other) noexcept : m_func(other.m_func) { other.m_func = nullptr; }
    Functor& operator=(Functor other) noexcept
    {
        std::swap(m_func, other.m_func);
        return *this;
    }
    ~Functor() { delete m_func; }

    // Throws std::bad_function_call when nothing is bound.
    void call() const
    {
        if (m_func == nullptr)
            throw std::bad_function_call();
        m_func->call();
    }
    void operator()() const { call(); }
    bool empty() const { return m_func == nullptr; }

    template <class Result, class Closure>
    static Result invoke(Closure& closure)
    {
        return static_cast<Result>(closure());
    }

private:
    FuncBase* m_func;
};

}
