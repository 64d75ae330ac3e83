#include <gtest/gtest.h>

#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "TestSupport/InternalCalls/InternalCallTable.h"

using namespace ZelvoEngine;
using testsupport::InternalCallTable;

namespace {
float s_Scale = 1;
float GetDeltaTime() { return 0.25f; }
float GetTimeScale() { return s_Scale; }
void SetTimeScale(float value) { s_Scale = value; }
int32_t GetFrameCount() { return 42; }

const bool s_Registered = InternalCallTable::Get().Register("ZelvoEngine.Time::get_deltaTime", &GetDeltaTime) &&
                          InternalCallTable::Get().Register("ZelvoEngine.Time::get_timeScale", &GetTimeScale) &&
                          InternalCallTable::Get().Register("ZelvoEngine.Time::set_timeScale", &SetTimeScale) &&
                          InternalCallTable::Get().Register("ZelvoEngine.Time::get_frameCount", &GetFrameCount);
}  // namespace

TEST(TimeTest, PropertiesForwardAndDeltaTimeSharesItsSlotWithTheDampingFunctions) {
    ASSERT_TRUE(s_Registered);
    EXPECT_EQ(Time::get_deltaTime(), 0.25f);
    float velocity = 0;
    float expectedVelocity = 0;
    EXPECT_EQ(Mathf::DampTowards(0, 1, velocity, 0.5f), Mathf::DampTowards(0, 1, expectedVelocity, 0.5f, INFINITY, 0.25f));
    EXPECT_EQ(velocity, expectedVelocity);
    EXPECT_EQ(InternalCallTable::Get().GetRequestCount("ZelvoEngine.Time::get_deltaTime()"), 1) << "one slot, resolved once";

    Time::set_timeScale(0.5f);
    EXPECT_EQ(Time::get_timeScale(), 0.5f);
    EXPECT_EQ(Time::get_frameCount(), 42);
}
