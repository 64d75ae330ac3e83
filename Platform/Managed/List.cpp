#include "Platform/Managed/List.h"

namespace managed::detail {

void ThrowListIndexOutOfRange() {
    Throw<ArgumentOutOfRangeException>("Index was out of range.");
}

IEnumerator WalkList(Ref<Object> list, const int32_t* size, const int32_t* version, ListItemReader readItem) {
    const int32_t started = *version;
    for (int32_t i = 0; i < *size; ++i) {
        if (started != *version) ThrowCollectionModified();
        Ref<Object> item = readItem(list.Get(), i);  // not a temporary across the yield
        co_yield std::move(item);
    }
    if (started != *version) ThrowCollectionModified();
}

}  // namespace managed::detail

namespace managed {

template class List<int32_t>;
template class List<float>;
template class List<Ref<Object>>;
template class List<Ref<String>>;

}  // namespace managed
