#pragma once
// NativeReference: the base of script handles to engine records that are not engine objects (an
// animation state): one pointer-sized field holding the record's address. Equality and the truth
// test go by that pointer, so a handle whose pointer is zero equals null and tests false (`if
// (ref)` and Ref's == follow the same rule). It crosses to native code as the pointer alone.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

class NativeReference : public managed::Object {
    MANAGED_CLASS(NativeReference, managed::Object)
public:
    NativeReference() = default;
    explicit NativeReference(void* record) : handle(record) {}

    void* handle = nullptr;

    // Both null; one null and the other's pointer zero; or the same pointer.
    static bool op_Equality(NativeReference* a, NativeReference* b);
    static bool op_Inequality(NativeReference* a, NativeReference* b) { return !op_Equality(a, b); }
    static bool op_Implicit(NativeReference* exists) { return !op_Equality(exists, nullptr); }
    // An object of another class counts as null.
    bool Equals(managed::Object* other) override;
    // The low 32 bits of the pointer.
    int32_t GetHashCode() override;

    bool IsAliveForScript() const override { return handle != nullptr; }
    bool HasSameScriptIdentity(const managed::Object& other) const override;
};

}  // namespace ZelvoEngine
