// Handles to engine records compare and test by their pointer.
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/NativeReference.h"

namespace nativereferencetest {
using ZelvoEngine::NativeReference;
using managed::New;
using managed::Ref;

// Only the addresses of these two matter, as distinct pointers; their values are never read.
int g_RecordA;
int g_RecordB;

TEST(NativeReferenceTest, EqualityAndTruthGoByThePointer) {
    Ref<NativeReference> a = New<NativeReference>(&g_RecordA);
    Ref<NativeReference> sameAsA = New<NativeReference>(&g_RecordA);
    Ref<NativeReference> b = New<NativeReference>(&g_RecordB);
    Ref<NativeReference> empty = New<NativeReference>();
    Ref<NativeReference> alsoEmpty = New<NativeReference>();
    // No reference at all, as opposed to empty, which is a real object holding a null pointer. The
    // table expects the two to be equal from either side.
    NativeReference* none = nullptr;

    struct Case {
        NativeReference* lhs;
        NativeReference* rhs;
        bool equal;
    };
    for (Case c : {Case{a.Get(), sameAsA.Get(), true}, Case{a.Get(), b.Get(), false}, Case{empty.Get(), none, true},
                   Case{none, empty.Get(), true}, Case{none, none, true}, Case{a.Get(), none, false},
                   Case{empty.Get(), alsoEmpty.Get(), true}, Case{empty.Get(), a.Get(), false}}) {
        // Each pair goes through both operators and ScriptEquals, so the three cannot drift apart.
        EXPECT_EQ(NativeReference::op_Equality(c.lhs, c.rhs), c.equal);
        EXPECT_EQ(NativeReference::op_Inequality(c.lhs, c.rhs), !c.equal);
        EXPECT_EQ(managed::ScriptEquals(c.lhs, c.rhs), c.equal) << "references compare the same way";
    }
    EXPECT_TRUE(NativeReference::op_Implicit(a.Get()));
    EXPECT_FALSE(NativeReference::op_Implicit(empty.Get()));
    EXPECT_FALSE(NativeReference::op_Implicit(none));
    EXPECT_TRUE(static_cast<bool>(a));
    // The Ref does point to an object here, yet it tests false, because the truth test looks at
    // the pointer inside.
    EXPECT_FALSE(static_cast<bool>(empty));

    // Equals takes an object of another class as null.
    Ref<managed::Object> text(managed::String::FromUtf8("text"));
    EXPECT_TRUE(empty->Equals(text.Get()));
    EXPECT_FALSE(a->Equals(text.Get()));
    EXPECT_TRUE(a->Equals(sameAsA.Get()));
    EXPECT_TRUE(empty->Equals(nullptr));
}

TEST(NativeReferenceTest, HashCodeIsThePointersLow32Bits) {
    // The address is made up and must never be dereferenced. It needs a 64-bit uintptr_t.
    Ref<NativeReference> handle = New<NativeReference>(reinterpret_cast<void*>(uintptr_t{0x1234567887654321}));
    // Of 0x1234567887654321 the low half 0x87654321 remains. Its top bit is set, so the hash is a
    // negative int32_t.
    EXPECT_EQ(handle->GetHashCode(), static_cast<int32_t>(0x87654321u));
    EXPECT_EQ(New<NativeReference>()->GetHashCode(), 0);
}
}  // namespace nativereferencetest
