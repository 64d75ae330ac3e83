#pragma once
// TEST and TEST_F that register through one shared function. GoogleTest's own macros emit, for
// every test, a factory class of its own and the registration's temporaries inline; in the
// sanitized build that is about 1.6 KB of checked code a test, compiled in every test unit.
// Here each test adds only its class, a one-line maker and one call. Suite and test names,
// fixtures, file and line, the order of registration and so every filter and report are the
// same as with GoogleTest's macros.
//
// It is the test executables' precompiled header, so it comes ahead of each test source
// (cmake/EngineLibrary.cmake): test files go on including <gtest/gtest.h> and writing TEST and
// TEST_F as usual.

#include <gtest/gtest.h>

namespace testsupport {

using MakeTestFunction = ::testing::Test* (*)();

// Registers one test with GoogleTest (MakeAndRegisterTestInfo), creating it with make.
::testing::TestInfo* RegisterTest(const char* suite, const char* name, const char* file, int line,
                                  ::testing::internal::TypeId fixture,
                                  ::testing::internal::SetUpTestSuiteFunc setUpSuite,
                                  ::testing::internal::TearDownTestSuiteFunc tearDownSuite,
                                  MakeTestFunction make);

namespace detail {
template <class TestClass>
::testing::Test* MakeTest()
{
    return new TestClass;
}
}

}

// GoogleTest's GTEST_TEST_ with the registration above in place of its inline one.
#define ENGINE_TEST_(test_suite_name, test_name, parent_class, parent_id)                       \
    static_assert(sizeof(GTEST_STRINGIFY_(test_suite_name)) > 1, "test_suite_name must not be empty"); \
    static_assert(sizeof(GTEST_STRINGIFY_(test_name)) > 1, "test_name must not be empty");       \
    class GTEST_TEST_CLASS_NAME_(test_suite_name, test_name) : public parent_class               \
    {                                                                                            \
    public:                                                                                      \
        GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)() = default;                          \
        ~GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)() override = default;                \
        GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)                                       \
        (const GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)&) = delete;                    \
        GTEST_TEST_CLASS_NAME_(test_suite_name, test_name) &                                     \
        operator=(const GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)&) = delete;           \
                                                                                                 \
    private:                                                                                     \
        void TestBody() override;                                                                \
        static ::testing::TestInfo* const test_info_ GTEST_ATTRIBUTE_UNUSED_;                    \
    };                                                                                           \
                                                                                                 \
    ::testing::TestInfo* const GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)::test_info_ =  \
        ::testsupport::RegisterTest(                                                             \
            #test_suite_name, #test_name, __FILE__, __LINE__, (parent_id),                       \
            ::testing::internal::SuiteApiResolver<parent_class>::GetSetUpCaseOrSuite(__FILE__, __LINE__), \
            ::testing::internal::SuiteApiResolver<parent_class>::GetTearDownCaseOrSuite(__FILE__, __LINE__), \
            &::testsupport::detail::MakeTest<GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)>); \
    void GTEST_TEST_CLASS_NAME_(test_suite_name, test_name)::TestBody()

#undef TEST
#undef TEST_F
#define TEST(test_suite_name, test_name) \
    ENGINE_TEST_(test_suite_name, test_name, ::testing::Test, ::testing::internal::GetTestTypeId())
#define TEST_F(test_fixture, test_name) \
    ENGINE_TEST_(test_fixture, test_name, test_fixture, ::testing::internal::GetTypeId<test_fixture>())
