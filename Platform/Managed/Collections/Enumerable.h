#pragma once
// Lazy enumerables: a sequence written as a coroutine body that can be walked more than once,
// each GetEnumerator() running the body anew from its start.
//
//     Ref<IEnumerable> evens = MakeEnumerable([limit]() -> IEnumerator {
//         for (int32_t i = 0; i < limit; i += 2) co_yield i;
//     });
//     for (const Ref<Object>& item : Each(evens->GetEnumerator())) ...
//
// The body's captures are counted references held by the enumerable (not walked by the cycle
// collector, so they stay alive as long as it does).
#include <functional>

#include "Platform/Managed/IEnumerable.h"
#include "Platform/Managed/Registration.h"

namespace managed {

class LazyEnumerable final : public Object, public IEnumerable {
    MANAGED_CLASS(LazyEnumerable, Object)
public:
    LazyEnumerable() = default;
    explicit LazyEnumerable(std::function<IEnumerator()> body) : m_Body(std::move(body)) {}
    IEnumerator GetEnumerator() override;

private:
    std::function<IEnumerator()> m_Body;
};

Ref<IEnumerable> MakeEnumerable(std::function<IEnumerator()> body);

// Range-for over an enumerator: MoveNext before each item, Current as the item.
class EnumeratorRange {
public:
    explicit EnumeratorRange(IEnumerator enumerator) : m_Enumerator(std::move(enumerator)) {}

    class Iterator {
    public:
        explicit Iterator(Enumerator* enumerator) : m_Enumerator(enumerator) { Advance(); }
        Ref<Object> operator*() const { return m_Current; }
        Iterator& operator++() { Advance(); return *this; }
        bool operator!=(const Iterator& other) const { return m_Enumerator != other.m_Enumerator; }

    private:
        void Advance() {
            if (m_Enumerator == nullptr) return;
            if (m_Enumerator->MoveNext()) m_Current = m_Enumerator->get_Current();
            else m_Enumerator = nullptr;
        }
        Enumerator* m_Enumerator;
        Ref<Object> m_Current;
    };

    Iterator begin() { return Iterator(m_Enumerator.Get()); }
    Iterator end() { return Iterator(nullptr); }

private:
    IEnumerator m_Enumerator;
};

inline EnumeratorRange Each(IEnumerator enumerator) { return EnumeratorRange(std::move(enumerator)); }

}  // namespace managed
