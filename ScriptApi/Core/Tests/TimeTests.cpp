#include <gtest/gtest.h>

#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "TestSupport/InternalCalls/InternalCallTable.h"

using namespace ZelvoEngine;
using testsupport::InternalCallTable;

namespace {
float s_FakeScale = 1;
float FakeDeltaTime() { return 0.25f; }
float FakeTimeScale() { return s_FakeScale; }
void FakeSetTimeScale(float value) { s_FakeScale = value; }
int32_t FakeFrameCount() { return 42; }

const bool s_TimeCallsRegistered = InternalCallTable::Get().Register("ZelvoEngine.Time::get_deltaTime", &FakeDeltaTime) &&
                          InternalCallTable::Get().Register("ZelvoEngine.Time::get_timeScale", &FakeTimeScale) &&
                          InternalCallTable::Get().Register("ZelvoEngine.Time::set_timeScale", &FakeSetTimeScale) &&
                          InternalCallTable::Get().Register("ZelvoEngine.Time::get_frameCount", &FakeFrameCount);
}  // namespace

TEST(TimeTest, PropertiesForwardAndDeltaTimeSharesItsSlotWithTheDampingFunctions) {
    ASSERT_TRUE(s_TimeCallsRegistered);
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
