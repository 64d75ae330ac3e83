// ScriptableObject against test functions registered under the engine's call names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/ScriptableObject.h"

namespace scriptableobjecttest {
using managed::Ref;
using ZelvoEngine::ScriptableObject;

// Construct calls the base first, so the engine attaches its object while m_Volume still holds 0;
// 0.5 is written only after that.
class Settings : public ScriptableObject {
    MANAGED_CLASS(Settings, ScriptableObject)
public:
    void Construct() {
        ScriptableObject::Construct();
        m_Volume = 0.5f;
    }
    float m_Volume = 0;
};
}  // namespace scriptableobjecttest

MANAGED_REGISTER(scriptableobjecttest::Settings, "ScriptableObjectTests", "Game", "Settings") { MANAGED_FIELD(m_Volume); }

namespace scriptableobjecttest {
namespace {
// Both logs are filled by the functions below and outlive a single test, so a test clears the one
// it checks before acting. The pointers here are only compared, never followed.
std::vector<managed::Object*> s_Attached;
std::vector<std::string> s_Requests;

// The engine attaches an engine object to one made with its constructor.
void InternalCreateScriptableObject(managed::Object* self) {
    s_Attached.push_back(self);
    // The value 5 is a marker: reading it back through the new object shows that the engine call
    // received that very object.
    static_cast<ScriptableObject*>(self)->instanceId = 5;
}
Ref<managed::Object> CreateInstance(managed::String* className) {
    s_Requests.push_back(className->ToUtf8());
    // Any name but "Settings" yields a null reference. The request is logged before this choice,
    // so a failed lookup leaves an entry too.
    return className->ToUtf8() == "Settings" ? Ref<managed::Object>(managed::New<Settings>()) : Ref<managed::Object>();
}
Ref<managed::Object> CreateInstanceFromType(managed::Object* type) {
    s_Requests.push_back("type");
    return managed::Class::FromSystemType(type)->CreateInstance();
}

// Runs during static initialization, before gtest starts a test. The bool exists to give the
// lambda something to initialize, and the tests assert it.
const bool s_Registered = [] {
    RegisterInternalCall("ZelvoEngine.ScriptableObject::Internal_CreateScriptableObject", &InternalCreateScriptableObject);
    RegisterInternalCall("ZelvoEngine.ScriptableObject::CreateInstance", &CreateInstance);
    RegisterInternalCall("ZelvoEngine.ScriptableObject::CreateInstanceFromType", &CreateInstanceFromType);
    return true;
}();
}  // namespace

TEST(ScriptableObjectTest, TheScriptConstructorAsksTheEngineForItsObjectBeforeTheDerivedBodyRuns) {
    ASSERT_TRUE(s_Registered);
    s_Attached.clear();
    Ref<Settings> settings = managed::New<Settings>();
    ASSERT_EQ(s_Attached.size(), 1u);
    EXPECT_EQ(s_Attached[0], settings.Get());
    EXPECT_EQ(settings->instanceId, 5);
    EXPECT_EQ(settings->m_Volume, 0.5f);
}

TEST(ScriptableObjectTest, CreateInstanceByNameAndByTypeCastTheEnginesAnswer) {
    ASSERT_TRUE(s_Registered);
    s_Requests.clear();
    Ref<ScriptableObject> byName = ScriptableObject::CreateInstance(managed::String::FromUtf8("Settings"));
    EXPECT_NE(managed::As<Settings>(byName.Get()), nullptr);
    EXPECT_TRUE(ScriptableObject::CreateInstance(managed::String::FromUtf8("Missing")).IsNull());
    // A type object selects the other overload, which reaches CreateInstanceFromType and logs
    // "type" instead of a class name.
    Ref<ScriptableObject> byType = ScriptableObject::CreateInstance(Ref<managed::Object>(managed::TypeObjectOf<Settings>()));
    EXPECT_NE(managed::As<Settings>(byType.Get()), nullptr);
    EXPECT_EQ(s_Requests, (std::vector<std::string>{"Settings", "Missing", "type"}));
}
}  // namespace scriptableobjecttest
