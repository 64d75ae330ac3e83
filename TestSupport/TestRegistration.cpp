/*
 * Registers a test with GoogleTest through one shared factory class that holds a function pointer,
 * so test classes need no factory of their own.
 */
#include "TestSupport/TestRegistration.h"

namespace testsupport {

namespace {

// One factory class for every test, calling the test's own maker.
class FunctionTestFactory final : public ::testing::internal::TestFactoryBase
{
public:
    explicit FunctionTestFactory(MakeTestFunction make) : m_Make(make) {}
    ::testing::Test* CreateTest() override { return m_Make(); }

private:
    MakeTestFunction m_Make;
};

}

::testing::TestInfo* RegisterTest(const char* suite, const char* name, const char* file, int line,
                                  ::testing::internal::TypeId fixture,
                                  ::testing::internal::SetUpTestSuiteFunc setUpSuite,
                                  ::testing::internal::TearDownTestSuiteFunc tearDownSuite,
                                  MakeTestFunction make)
{
    // The two nulls are the type and value parameters, which plain tests lack. GoogleTest takes
    // ownership of the factory and deletes it.
    return ::testing::internal::MakeAndRegisterTestInfo(
        suite, name, nullptr, nullptr, ::testing::internal::CodeLocation(file, line), fixture,
        setUpSuite, tearDownSuite, new FunctionTestFactory(make));
}

}
