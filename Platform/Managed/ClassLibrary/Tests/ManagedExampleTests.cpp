// The worked example of Managed.h, as written there, so that the documented form keeps compiling
// and doing what it says.
#include <gtest/gtest.h>

#include "Platform/Managed/ClassLibrary/ClassLibrary.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/StringFunctions.h"

namespace Game {

// Stands in for the engine's behaviour base, which lives above this layer.
class MonoBehaviour : public managed::Object {
    MANAGED_CLASS(MonoBehaviour, managed::Object)
};

// The test looks the method up here and asks the class for its implementation, so the call goes
// through the interface.
class IScoreListener {
    MANAGED_INTERFACE(IScoreListener)
    virtual void OnLevelCompleted(managed::Ref<managed::String> level, float seconds) = 0;
};

// A class passes itself as T, so get_Instance returns its exact type without a cast, and each T
// has an s_Instance of its own.
template <class T>
class SingletonBehaviour : public MonoBehaviour {
    MANAGED_GENERIC_CLASS(SingletonBehaviour, MonoBehaviour, "GameScripts", "", "SingletonBehaviour`1")
public:
    static managed::Ref<T> s_Instance;
    static managed::Ref<T> get_Instance() { return s_Instance; }
};
template <class T> managed::Ref<T> SingletonBehaviour<T>::s_Instance;
template <class T>
MANAGED_REGISTER_GENERIC(SingletonBehaviour<T>)
{
    MANAGED_STATIC_FIELD(s_Instance);
    MANAGED_METHOD(get_Instance);
}

class Scoreboard : public SingletonBehaviour<Scoreboard>, public IScoreListener {
    MANAGED_CLASS(Scoreboard, SingletonBehaviour<Scoreboard>)
public:
    // Best time in seconds for each level. Awake creates it, and the other two methods dereference
    // it, so Awake must run first.
    managed::Ref<managed::Dictionary<managed::Ref<managed::String>, float>> m_BestTimes;
    void Awake();
    void OnLevelCompleted(managed::Ref<managed::String> level, float seconds) override;
    managed::Ref<managed::String> Describe();
};

}  // namespace Game

MANAGED_REGISTER(Game::MonoBehaviour, "GameScripts", "", "MonoBehaviour") {}
MANAGED_REGISTER(Game::IScoreListener, "GameScripts", "", "IScoreListener")
{
    MANAGED_METHOD(OnLevelCompleted);
}
MANAGED_REGISTER(Game::Scoreboard, "GameScripts", "", "Scoreboard")
{
    // The runtime lookups in the test ask the registered class, so the interface is named here as
    // well as in the C++ base list.
    builder.Implements<Game::IScoreListener>();
    MANAGED_FIELD(m_BestTimes);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnLevelCompleted);
    MANAGED_METHOD(Describe);
}

namespace Game {

void Scoreboard::Awake() {
    s_Instance = managed::Ref<Scoreboard>(this);
    m_BestTimes = managed::New<managed::Dictionary<managed::Ref<managed::String>, float>>();
}
void Scoreboard::OnLevelCompleted(managed::Ref<managed::String> level, float seconds) {
    float best = 0;
    // The lookup has to come first: for an unknown level it sets best to 0, and no positive time
    // is below that, so the first time is stored because the key is missing. After 12.5, a run of
    // 9.25 replaces it; after 30, a run of 31 changes nothing.
    if (!m_BestTimes->TryGetValue(level, best) || seconds < best) m_BestTimes->set_Item(level, seconds);
}
managed::Ref<managed::String> Scoreboard::Describe() {
    using namespace managed;
    auto parts = New<List<Ref<String>>>();
    // Replacing a value keeps its entry in place, so levels come out in the order they were first
    // completed.
    for (const auto& [level, seconds] : *m_BestTimes)
        parts->Add(Format("{0} {1:F2} s", ToUpper(level), seconds));
    return MANAGED_STR("Best: ") + Join(MANAGED_STR(", "), parts->ToArray());
}

}  // namespace Game

using namespace managed;

TEST(ManagedExampleTest, TheDocumentedScoreboardWorksThroughTheRuntime) {
    RegisterClassLibrary();
    Image* scripts = Image::Find("GameScripts");
    ASSERT_NE(scripts, nullptr);
    Class* scoreboardClass = scripts->FindClass("", "Scoreboard");
    Class* listener = scripts->FindClass("", "IScoreListener");
    ASSERT_NE(scoreboardClass, nullptr);
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(scoreboardClass->Implements(listener));
    Class* singleton = scoreboardClass->GetParent();
    EXPECT_STREQ(singleton->GetName(), "SingletonBehaviour`1");
    EXPECT_EQ(singleton->GetGenericArguments(), std::vector<Class*>{scoreboardClass});

    // As the engine would: create, send Awake, then report levels through the interface.
    Ref<Object> board = scoreboardClass->CreateInstance();
    Ref<Exception> exception;
    Invoke(scoreboardClass->FindMethod("Awake"), board.Get(), nullptr, &exception);
    const Method* completed = scoreboardClass->FindInterfaceImplementation(listener->FindMethod("OnLevelCompleted"));
    ASSERT_NE(completed, nullptr);
    struct Run {
        const char* level;
        float seconds;
    };
    // Each level runs twice, once improving on its first time and once falling short, to cover
    // both outcomes of the comparison.
    for (const Run& run : {Run{"level_1", 12.5f}, Run{"level_2", 30}, Run{"level_1", 9.25f}, Run{"level_2", 31}}) {
        Ref<String> level = String::FromUtf8(run.level);
        float seconds = run.seconds;
        // An object argument is passed as its pointer, a value argument as the address of the
        // value. The local Ref holds the string during the call.
        void* arguments[] = {level.Get(), &seconds};
        Invoke(completed, board.Get(), arguments, &exception);
        ASSERT_TRUE(exception.IsNull());
    }
    Ref<Object> text = Invoke(scoreboardClass->FindMethod("Describe"), board.Get(), nullptr, &exception);
    ASSERT_FALSE(text.IsNull());
    // Two decimals turn 30 into 30.00, and the upper case comes from Describe; the stored keys
    // stay as reported.
    EXPECT_EQ(static_cast<String*>(text.Get())->ToUtf8(), "Best: LEVEL_1 9.25 s, LEVEL_2 30.00 s");
    EXPECT_EQ(Game::Scoreboard::get_Instance().Get(), board.Get());
    // front() is evaluated only when the check fails, so it is not called on an empty list.
    EXPECT_TRUE(GetRegistrationProblems().empty()) << GetRegistrationProblems().front();
    // The static holds a reference to the board, which would otherwise outlive the test.
    Game::Scoreboard::s_Instance.Reset();
}
