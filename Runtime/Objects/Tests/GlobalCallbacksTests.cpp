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
void UnregisterSelf();
CallbackArray* g_Array = nullptr;
void UnregisterSelf()
{
    g_Calls += 's';
    g_Array->Unregister(UnregisterSelf);
}
}  // namespace globalcallbackstests_detail

using namespace globalcallbackstests_detail;

TEST(GlobalCallbacks, AListHoldsSixCallbacksInOrderAndIgnoresMore)
{
    CallbackArray array;
    g_Calls.clear();
    for (GlobalCallback callback : {Call<'a'>, Call<'b'>, Call<'c'>, Call<'d'>, Call<'e'>, Call<'f'>, Call<'g'>})
        array.Register(callback);
    array.Register(nullptr);
    EXPECT_EQ(array.GetCount(), 6);
    array.Invoke();
    EXPECT_EQ(g_Calls, "abcdef");

    g_Calls.clear();
    array.Unregister(Call<'b'>);
    array.Register(Call<'g'>);
    array.Invoke();
    EXPECT_EQ(g_Calls, "acdefg");
}

TEST(GlobalCallbacks, ACallbackMayUnregisterItselfWhileTheListRuns)
{
    CallbackArray array;
    g_Array = &array;
    g_Calls.clear();
    array.Register(UnregisterSelf);
    array.Register(Call<'x'>);
    array.Invoke();
    array.Invoke();
    EXPECT_EQ(g_Calls, "sxx");
}

TEST(GlobalCallbacks, OnlyTheSixListsCanBeInvoked)
{
    g_Calls.clear();
    GetGlobalCallbacks().lists[GlobalCallbacks::kGraphicsInitialized].Register(Call<'g'>);
    InvokeGlobalCallbackList(GlobalCallbacks::kGraphicsInitialized);
    InvokeGlobalCallbackList(6);
    InvokeGlobalCallbackList(-1);
    GetGlobalCallbacks().lists[GlobalCallbacks::kGraphicsInitialized].Unregister(Call<'g'>);
    EXPECT_EQ(g_Calls, "g");
}
