// The framework base that needs no scene: the typed event hubs, the event records and the bit
// helper.
#include <gtest/gtest.h>

#include <string>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Framework/Util.h"
#include "TestSupport/ManagedExceptions.h"

namespace frameworkbasetests
{
using Game::GameStateChange;
using Game::TypedEventHub;
using StateHub = TypedEventHub<GameStateChange>;

// A listener with an instance method, so that handlers compare by target and method.
class StateListener : public managed::Object
{
    MANAGED_CLASS(StateListener, managed::Object)
public:
    // The log collects the states in the order they arrive, so two calls with state 6 read "6>6>".
    // The parameter is taken by value, which keeps the write below away from the sender and the
    // other listeners.
    void OnChanged(GameStateChange change)
    {
        log += std::to_string(change.newState) + ">";
        change.newState = -1;  // only the listener's own copy
    }
    std::string log;
};

class TypedEventHubTest : public ::testing::Test
{
protected:
    // The handler list is static and shared by all tests of this hub, so a listener left behind
    // would be called in the next test. A destructor also runs after an assertion has ended the
    // test early.
    ~TypedEventHubTest() override { StateHub::handlers = nullptr; }

    // Makes a new handler on each call. Since equality goes by target and method, a fresh one can
    // still remove an entry added earlier for the same listener.
    static managed::Ref<StateHub::Handler> Handler(const managed::Ref<StateListener>& listener)
    {
        return StateHub::Handler::FromMethod(listener, &StateListener::OnChanged);
    }
};

// Identity keys of handlers made from function objects.
const int kFirstKey = 0, kSecondKey = 0, kThirdKey = 0;
}  // namespace frameworkbasetests

using namespace frameworkbasetests;

MANAGED_REGISTER(frameworkbasetests::StateListener, "GameTests", "", "StateListener")
{
    MANAGED_NATIVE_FIELD(log);
    MANAGED_METHOD(OnChanged);
}

TEST_F(TypedEventHubTest, HandlersRunInOrderEachWithItsOwnCopy)
{
    managed::Ref<StateListener> first = managed::New<StateListener>();
    managed::Ref<StateListener> second = managed::New<StateListener>();
    StateHub::Send(GameStateChange(1, 0));  // nobody listens: nothing happens

    StateHub::AddListener(Handler(first));
    StateHub::AddListener(Handler(second));
    // The list is now first, second, first. Were the record shared, the second listener would log
    // "-1>", because the first has overwritten the state by then.
    StateHub::AddListener(Handler(first));
    StateHub::Send(GameStateChange(6, 1));
    EXPECT_EQ(first->log, "6>6>") << "added twice, called twice; the first change of the copy is not seen later";
    EXPECT_EQ(second->log, "6>");

    // Removal takes the last equal entry: first, second remain.
    StateHub::RemoveListener(Handler(first));
    first->log.clear();
    second->log.clear();
    StateHub::Send(GameStateChange(8, 6));
    EXPECT_EQ(first->log, "8>");
    EXPECT_EQ(second->log, "8>");

    // Same method but another target, so no entry is equal to it.
    StateHub::RemoveListener(Handler(managed::New<StateListener>()));  // never added: no change
    StateHub::RemoveListener(Handler(first));
    StateHub::RemoveListener(Handler(second));
    EXPECT_TRUE(StateHub::handlers.IsNull()) << "absent when nothing is left";
}

TEST_F(TypedEventHubTest, AThrowingHandlerEndsTheSendAndTheSenderGetsTheException)
{
    std::string log;
    // Function objects cannot be compared, so the address of a key stands for each. The keys all
    // hold 0, but as separate objects they have different addresses.
    StateHub::AddListener(StateHub::Handler::FromCallable(&kFirstKey, [&log](GameStateChange) { log += "a"; }));
    StateHub::AddListener(StateHub::Handler::FromCallable(&kSecondKey, [](GameStateChange) {
        managed::Throw<managed::InvalidOperationException>("listener failed");
    }));
    StateHub::AddListener(StateHub::Handler::FromCallable(&kThirdKey, [&log](GameStateChange) { log += "c"; }));
    // The exception passes through Send to its caller, so the third handler is never reached.
    EXPECT_EQ(testsupport::ThrownMessage([] { StateHub::Send(GameStateChange(2, 1)); }), "listener failed");
    EXPECT_EQ(log, "a") << "the handler after the failing one did not run";
}

TEST_F(TypedEventHubTest, HandlersThatChangeTheListDuringASendKeepThatSendWhole)
{
    managed::Ref<StateListener> late = managed::New<StateListener>();
    managed::Ref<StateListener> removed = managed::New<StateListener>();
    std::string log;
    // Runs on both sends below, so late is added twice in all, while the second removal finds
    // nothing left to remove.
    StateHub::AddListener(StateHub::Handler::FromCallable(&kFirstKey, [&](GameStateChange) {
        log += "x";
        StateHub::AddListener(Handler(late));
        StateHub::RemoveListener(Handler(removed));
    }));
    StateHub::AddListener(Handler(removed));
    StateHub::Send(GameStateChange(3, 2));
    EXPECT_EQ(log, "x");
    EXPECT_EQ(removed->log, "3>") << "removed during the send, still called in it";
    EXPECT_EQ(late->log, "") << "added during the send, called from the next one";
    // This send works on the list as it stood at its start: the function object and one entry for
    // late. The entry added during it has to wait, hence a single "4>".
    StateHub::Send(GameStateChange(4, 3));
    EXPECT_EQ(late->log, "4>");
    EXPECT_EQ(removed->log, "3>");
}

TEST(GameEventsTest, RecordsCarryTheirFieldsAndTheStateChangePacksToSixtyFourBits)
{
    GameStateChange change(6, 9);
    // The previous state takes the high 32 bits and the new state the low ones.
    EXPECT_EQ(change.Packed(), (int64_t{9} << 32) | 6);
    // A negative new state must not extend its sign upwards, or the 1 in the high word would be
    // lost.
    EXPECT_EQ(GameStateChange(-1, 1).Packed(), (int64_t{1} << 32) | 0xFFFFFFFFLL) << "the new state fills the low word";
    EXPECT_EQ(GameStateChange(1, -2).Packed() >> 32, -2);

    managed::Class* klass = managed::ClassOf<GameStateChange>();
    ASSERT_EQ(klass->GetFields().size(), 2u);
    EXPECT_STREQ(klass->GetFields()[0]->name, "newState");
    EXPECT_STREQ(klass->GetFields()[1]->name, "previousState");
    EXPECT_STREQ(managed::ClassOf<Game::ExceptionLogged>()->GetFields()[1]->name, "stackTrace");
    EXPECT_TRUE(managed::ClassOf<Game::LevelObjectTriggered>()->GetFields().empty());

    Game::TutorialHint hint;
    // One helper fills the number and the flag of different record types, shown here with two of
    // them.
    Game::Util::StoreIntPair(hint, 26, true);
    EXPECT_EQ(hint.hintId, 26);
    EXPECT_TRUE(hint.show);
    Game::StuckEvent stuck;
    Game::Util::StoreIntPair(stuck, 1, true);
    EXPECT_EQ(stuck.code, 1);
    EXPECT_TRUE(stuck.stuck);
}

TEST(SceneRefsTest, HighestSetBitLooksAtBitsThirtyDownToZero)
{
    // Bit 31 does not count: INT32_MIN has only that bit and gives -1, just like 0, while -1 has
    // all bits set and gives 30. For 5, binary 101, the highest is bit 2.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, -1}, {1, 0}, {5, 2}, {0x40000000, 30}, {INT32_MIN, -1}, {-1, 30}, {0x00010001, 16},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Game::SceneRefs::HighestSetBit(value), expected) << value;
}
