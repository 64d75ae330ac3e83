#pragma once
// How the elements, keys and values of the container proxies (ListProxy, DictProxy) cross their
// call stubs. Each item kind names its script-level value, its wire forms, and the conversions:
//
//   - FromWire: an item read in place (getitem): a record becomes a view tied to the container,
//     other items are plain values (a new string, a number).
//   - FromCopy: an item the caller owns (getitemcopy): a record becomes an owning proxy.
//   - FromObject / ToObject: the item as a script object (a walk's current item, a collection's
//     element): the proxy or string itself, a value boxed as its type.
//   - Equal: the equality of a map's pair test (Contains and Remove of a pair).
#include <cstdint>

#include "Bindings/script/Proxy.h"
#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/String.h"

namespace Svc {

// A text: UTF-8 in, a new script string out; equal by its code units, null only to null.
struct TextItem {
    using Value = managed::Ref<managed::String>;
    using Param = const Value&;
    using In = const Value&;
    using Out = Value;
    static In ToWire(const Value& value) { return value; }
    static Value FromWire(Proxy*, Out out) { return out; }
    static Value FromCopy(Out out) { return out; }
    static Value FromObject(const managed::Ref<managed::Object>& item) { return managed::Cast<managed::String>(item); }
    static managed::Ref<managed::Object> ToObject(const Value& value) { return value; }
    static bool Equal(const Value& a, const Value& b) {
        if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
        return a->View() == b->View();
    }
};

// A number or an enumeration, crossing as its 32-bit value (a byte keeps its low 8 bits).
template <class T>
struct ValueItem {
    using Value = T;
    using Param = T;
    using In = int32_t;
    using Out = int32_t;
    static In ToWire(T value) { return static_cast<In>(value); }
    static T FromWire(Proxy*, Out out) { return static_cast<T>(out); }
    static T FromCopy(Out out) { return static_cast<T>(out); }
    // A boxed T only: another boxed type is an invalid cast, null a null reference.
    static T FromObject(const managed::Ref<managed::Object>& item) { return managed::Unbox<T>(item.Get()); }
    static managed::Ref<managed::Object> ToObject(T value) { return managed::Box<T>(value); }
    static bool Equal(T a, T b) { return a == b; }
};
using ByteItem = ValueItem<uint8_t>;
using Int32Item = ValueItem<int32_t>;
template <class E>
using EnumItem = ValueItem<E>;

// The pair test of records compares the two proxies; a record type with a meaningful equality
// declares an overload of ValuesEqual for its proxy (found by argument-dependent lookup).
template <class P>
bool ValuesEqual(const managed::Ref<P>& a, const managed::Ref<P>& b) {
    return a.Get() == b.Get();
}

// A record, crossing as its native address, seen through its proxy class P.
template <class P>
struct ObjectItem {
    using Value = managed::Ref<P>;
    using Param = const Value&;
    using In = void*;
    using Out = void*;
    // 0 for none or a disposed proxy (the wrapper reports it); a stale view throws here.
    static In ToWire(const Value& value) { return P::getNativePtr(value); }
    static Value FromWire(Proxy* container, Out out) {
        if (out == nullptr) return {};
        Value view = managed::New<P>(out, false);
        view->TieTo(container);
        return view;
    }
    static Value FromCopy(Out out) { return out == nullptr ? Value() : managed::New<P>(out, true); }
    static Value FromObject(const managed::Ref<managed::Object>& item) { return managed::Cast<P>(item); }
    static managed::Ref<managed::Object> ToObject(const Value& value) { return value; }
    static bool Equal(const Value& a, const Value& b) { return ValuesEqual(a, b); }
};

}  // namespace Svc
