/*
 * Registers a small class under a name, then checks what lookup, conformsTo and instantiate give
 * for it. Registrations outlive a test, so the fixture removes the names the tests use. The second
 * test depends on that, since it expects "EnglishGreeter" to be absent before registering it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/ClassRegistry/ClassRegistry.h"

namespace
{
class Greeter
{
public:
    virtual ~Greeter() = default;
    virtual std::string greet() const = 0;
};

// The two bases are unrelated, so getting from an ObjectPtr to Greeter takes a dynamic cast across
// them.
class EnglishGreeter : public classregistry::Object, public Greeter
{
public:
    std::string greet() const override { return "hello"; }
};

classregistry::ObjectPtr makeEnglish() { return std::make_shared<EnglishGreeter>(); }

class ClassRegistryTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT ends a test early. It also removes names the finished test never
    // registered.
    ~ClassRegistryTest() override
    {
        classregistry::unregisterClass("EnglishGreeter");
        classregistry::unregisterClass("Nothing");
    }
};

TEST_F(ClassRegistryTest, ARegisteredClassMakesNewInstancesAndNamesItsProtocols)
{
    classregistry::registerClass("EnglishGreeter", &makeEnglish, {"Greeter", "Polite"});
    const auto found = classregistry::lookup("EnglishGreeter");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "EnglishGreeter");
    EXPECT_TRUE(found->conformsTo("Greeter"));
    EXPECT_TRUE(found->conformsTo("Polite"));
    // Protocol names match by exact case.
    EXPECT_FALSE(found->conformsTo("greeter"));
    const classregistry::ObjectPtr first = found->instantiate();
    const classregistry::ObjectPtr second = found->instantiate();
    // Both instances are still held here, so differing pointers prove two separate objects.
    EXPECT_NE(first, second);
    const auto greeter = std::dynamic_pointer_cast<Greeter>(first);
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(greeter->greet(), "hello");
}

TEST_F(ClassRegistryTest, AnUnregisteredNameIsAnAbsentClass)
{
    EXPECT_EQ(classregistry::lookup("EnglishGreeter"), nullptr);
    EXPECT_EQ(classregistry::lookup(""), nullptr);
    classregistry::registerClass("EnglishGreeter", &makeEnglish, {});
    EXPECT_EQ(classregistry::lookup("Englishgreeter"), nullptr);
    // Keeps the class description alive after its name is removed below.
    const auto held = classregistry::lookup("EnglishGreeter");
    classregistry::unregisterClass("EnglishGreeter");
    EXPECT_EQ(classregistry::lookup("EnglishGreeter"), nullptr);
    // A class looked up before it went still makes instances.
    EXPECT_NE(held->instantiate(), nullptr);
}

TEST_F(ClassRegistryTest, ALaterRegistrationReplacesTheEarlierOne)
{
    classregistry::registerClass("EnglishGreeter", &makeEnglish, {"Greeter"});
    // This factory returns null, so the result of instantiate shows which registration is in
    // force.
    classregistry::registerClass("EnglishGreeter", []() { return classregistry::ObjectPtr(); }, {"Other"});
    const auto found = classregistry::lookup("EnglishGreeter");
    EXPECT_FALSE(found->conformsTo("Greeter"));
    EXPECT_TRUE(found->conformsTo("Other"));
    EXPECT_EQ(found->instantiate(), nullptr);
    // A null factory becomes an empty std::function, which throws when called, so instantiate has
    // to check for it first.
    classregistry::registerClass("Nothing", nullptr, {});
    EXPECT_EQ(classregistry::lookup("Nothing")->instantiate(), nullptr);
}
}  // namespace
