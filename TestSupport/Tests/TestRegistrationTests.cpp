// TEST and TEST_F here come from TestSupport/TestRegistration.h, included ahead of every test
// source: what GoogleTest records for each test must be what its own macros would record.
#include <gtest/gtest.h>

#include <string>

#ifndef ENGINE_TEST_
#error "test executables compile with TestSupport/TestRegistration.h as their precompiled header"
#endif

namespace {

int g_SuiteSetUps = 0;
int g_SuiteTearDowns = 0;

class RegisteredFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ++g_SuiteSetUps; }
    static void TearDownTestSuite() { ++g_SuiteTearDowns; }
    void SetUp() override { m_SetUpRan = true; }

    bool m_SetUpRan = false;
    int m_Value = 7;
};

const ::testing::TestInfo& CurrentTest()
{
    return *::testing::UnitTest::GetInstance()->current_test_info();
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const int kPlainTestLine = __LINE__ + 1;
TEST(RegisteredPlain, RecordsItsNamesFileAndLine)
{
    const ::testing::TestInfo& info = CurrentTest();
    EXPECT_STREQ(info.test_suite_name(), "RegisteredPlain");
    EXPECT_STREQ(info.name(), "RecordsItsNamesFileAndLine");
    EXPECT_TRUE(EndsWith(info.file(), "TestSupport/Tests/TestRegistrationTests.cpp")) << info.file();
    EXPECT_EQ(info.line(), kPlainTestLine);
}

// Both tests change the fixture, so either finding the value it started with shows each runs in
// a fresh one; the suite's set-up runs once whichever of them run.
const int kFixtureTestLine = __LINE__ + 1;
TEST_F(RegisteredFixture, RunsInAFreshFixtureAfterTheSuiteSetUp)
{
    EXPECT_TRUE(m_SetUpRan);
    EXPECT_EQ(m_Value, 7);
    EXPECT_EQ(g_SuiteSetUps, 1);
    EXPECT_EQ(g_SuiteTearDowns, 0);
    EXPECT_STREQ(CurrentTest().test_suite_name(), "RegisteredFixture");
    EXPECT_EQ(CurrentTest().line(), kFixtureTestLine);
    m_Value = 8;
}

TEST_F(RegisteredFixture, SharesTheSuiteAndItsSetUp)
{
    EXPECT_TRUE(m_SetUpRan);
    EXPECT_EQ(m_Value, 7);
    EXPECT_EQ(g_SuiteSetUps, 1);
    EXPECT_STREQ(CurrentTest().test_suite_name(), "RegisteredFixture");
    m_Value = 9;
}

}
