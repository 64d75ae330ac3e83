#include "Platform/Managed/Array.h"

#include "Platform/Managed/Exception.h"

namespace managed {

Class* ArrayBase::StaticClass() {
    static ClassSlot s_Slot;
    return s_Slot.Get<ArrayBase>(kCorlibImageName, "System", "Array", TypeCode::Class, true, __FILE__);
}

void ArrayBase::CheckIndex(int32_t index) const {
    if (index < 0 || index >= m_Length) Throw<IndexOutOfRangeException>("Index was outside the bounds of the array.");
}

namespace detail {

std::size_t ArrayPayloadBytes(int32_t length, std::size_t elementSize) {
    if (length < 0) ThrowNegativeArrayLength();
    return static_cast<std::size_t>(length) * elementSize;
}

}  // namespace detail

// The elements are references exactly when the element class is not a value type (as
// VisitReferences reads them); a reference slot holds the object root.
ArrayBase::~ArrayBase() {
    if (GetElementClass()->IsValueType()) return;
    Object* const* elements = static_cast<Object* const*>(GetData());
    for (int32_t i = 0; i < m_Length; ++i) detail::ReleaseReference(elements[i]);
}

void ArrayBase::VisitReferences(ReferenceVisitor visit, void* context) const {
    Class* elementClass = GetElementClass();
    char* data = static_cast<char*>(const_cast<void*>(GetData()));
    if (!elementClass->IsValueType()) {
        auto** elements = reinterpret_cast<Object**>(data);
        for (int32_t i = 0; i < m_Length; ++i)
            if (elements[i] != nullptr) visit(&elements[i], context);
        return;
    }
    const std::vector<uint32_t>& offsets = elementClass->GetReferenceOffsets();
    if (offsets.empty()) return;
    for (int32_t i = 0; i < m_Length; ++i) {
        char* element = data + static_cast<std::size_t>(i) * m_ElementSize;
        for (uint32_t offset : offsets) {
            auto** slot = reinterpret_cast<Object**>(element + offset);
            if (*slot != nullptr) visit(slot, context);
        }
    }
}

}  // namespace managed
