/*
 * Checks CallbackArray by registering functions that each append one letter to a shared string, so
 * the string shows which slots ran and in what order. The string and the array pointer are globals
 * because the callbacks take no arguments, and each test clears the string before it invokes.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Objects/GlobalCallbacks.h"

namespace globalcallbackstests_detail
{
std::string g_Calls;
template <char Name>
void Call()
{
    g_Calls += Name;
}
CallbackArray* g_Array = nullptr;
void UnregisterSelf()
{
    g_Calls += 's';
    g_Array->Unregister(UnregisterSelf);
}
}  // namespace globalcallbackstests_detail

using namespace globalcallbackstests_detail;

TEST(GlobalCallbacks, AnArrayKeepsSixAndARegistrationFillsTheFirstGap)
{
    CallbackArray array;
    g_Calls.clear();
    for (GlobalCallback callback : {Call<'a'>, Call<'b'>, Call<'c'>, Call<'d'>, Call<'e'>, Call<'f'>, Call<'g'>})
        array.Register(callback);
    array.Invoke();
    EXPECT_EQ(g_Calls, "abcdef");

    g_Calls.clear();
    array.Unregister(Call<'b'>);
    array.Invoke();
    EXPECT_EQ(g_Calls, "acdef");

    g_Calls.clear();
    // The slot that b left is the first gap, so g now runs second, between a and c, rather than at
    // the end.
    array.Register(Call<'g'>);
    array.Invoke();
    EXPECT_EQ(g_Calls, "agcdef");
}

TEST(GlobalCallbacks, UnregisteringClearsEverySlotOfTheFunction)
{
    CallbackArray array;
    g_Calls.clear();
    array.Register(Call<'a'>);
    array.Register(Call<'b'>);
    array.Register(Call<'a'>);
    array.Unregister(Call<'a'>);
    array.Unregister(Call<'z'>);
    array.Invoke();
    EXPECT_EQ(g_Calls, "b");
    EXPECT_EQ(array.GetSlot(0), nullptr);
    EXPECT_EQ(array.GetSlot(2), nullptr);
}

TEST(GlobalCallbacks, ACallbackMayUnregisterItselfWhileTheArrayRuns)
{
    CallbackArray array;
    g_Array = &array;
    g_Calls.clear();
    array.Register(UnregisterSelf);
    array.Register(Call<'x'>);
    array.Invoke();
    // The first run gives "sx" and the second only "x", because the slot emptied during the first
    // run stays empty.
    array.Invoke();
    EXPECT_EQ(g_Calls, "sxx");
}
