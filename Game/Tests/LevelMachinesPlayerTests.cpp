// Level machines in the player: the link chain's build, repair and bad settings; the box floater's
// lift, release and reset; the blower fan's cycle, zone lists and sounds; pressure switches and
// bonus pickups, and the hinged gate a switch opens; the contraption's explosive part and the crate that sets it off;
// the force field's pushes and its bumper.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/ExplosivePart.h"
#include "Game/Contraption/JointBreakNotifier.h"
#include "Game/Contraption/LevelObjects/BlowerFan.h"
#include "Game/Contraption/LevelObjects/BonusPickup.h"
#include "Game/Contraption/LevelObjects/BoxFloater.h"
#include "Game/Contraption/LevelObjects/ExplosiveCrate.h"
#include "Game/Contraption/LevelObjects/ForceField.h"
#include "Game/Contraption/LevelObjects/LinkChain.h"
#include "Game/Contraption/LevelObjects/PressureSwitch.h"
#include "Game/Contraption/LevelObjects/ProximityWaker.h"
#include "Game/Contraption/LevelObjects/RopeLink.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SwitchHingeFlap.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/HingeJoint.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "ScriptApi/Physics/SpringJoint.h"

namespace levelmachinetests
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Rigidbody;
using ZelvoEngine::Vector3;
using StateHub = Game::TypedEventHub<Game::GameStateChange>;

// Turns UTF-8 text into the managed string that object names, tags and component names are given
// as.
Ref<managed::String> LmText(const std::string& text) { return managed::String::FromUtf8(text); }

// A script component whose two references are filled from the level description. It gives the test
// a way to the audio source prefabs, which SetUp then puts in the sound library. The registration
// near the force field tests must name the same class and fields.
class MachineSoundBank : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MachineSoundBank, ZelvoEngine::MonoBehaviour)
public:
    Ref<ZelvoEngine::AudioSource> fanStart;
    Ref<ZelvoEngine::AudioSource> press;
};

// Counts the switch events of one switch number.
struct SwitchEvents
{
    // The counters are static because the event handlers are made from plain functions that carry
    // no object. They keep their values from test to test, so SwitchAndPickupTest sets them to
    // zero in its SetUp.
    static int pressed;
    static int released;
    // The comparison adds 1 for channel 7 and 0 for another channel, so events of other switches
    // leave the counts alone.
    static void OnPressed(Game::SwitchActivated e) { pressed += e.channel == 7; }
    static void OnReleased(Game::SwitchDeactivated e) { released += e.channel == 7; }
};
int SwitchEvents::pressed = 0;
int SwitchEvents::released = 0;

// Fixture for the machine tests: a small level with a director, a contraption and sound, plus
// helpers that build bodies in code. Tests mostly call a component's physics and event methods
// directly, which fixes speeds and the order of calls exactly.
class LevelMachinesTest : public gametest::GamePlayerTest
{
protected:
    // These statics are not tied to a scene. Above all, a break reported in one test would
    // otherwise count as already reported in the next.
    ~LevelMachinesTest() override
    {
        Game::SceneRefs::gameData = nullptr;
        Game::AchievementReporter::instance = nullptr;
        Game::LinkChain::breakAchievementReported = false;
    }

    void SetUp() override
    {
        // Each sound needs both a clip and a prefab with an audio source playing it; the bank's
        // references below name the sources inside those prefabs.
        std::string clips = gametest::SilentClip("FanStart.clip", "FanStart", 1) + "," + gametest::SilentClip("Press.clip", "Press", 1);
        std::string prefabs = gametest::SoundPrefab("FanStart") + "," + gametest::SoundPrefab("Press");
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector", R"("gameState": 1)") + ", " +
            gametest::ScriptObject("Machine", "Contraption") + ", " + gametest::ScriptObject("Settings", "SaveFileStoreHost") +
            ", " + gametest::ScriptObject("Sound", "SoundPlayer") + ", " +
            gametest::ScriptObject("Bank", "MachineSoundBank", R"("fanStart": {"ref": "FanStart.source"}, "press": {"ref": "Press.source"})");
        // Besides the scripts of the scene objects, the list names the ones that tests add at run
        // time.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "SaveFileStoreHost", "SoundPlayer", "MachineSoundBank", "PartBase", "PlainPartA",
             "PhysicsProp", "RopeLink", "LinkChain", "JointBreakNotifier", "BoxFloater", "BlowerFan", "PressureSwitch",
             "BonusPickup", "ExplosiveCrate", "ExplosivePart", "AchievementReporter", "LineConnector", "SwitchHingeFlap",
             "ForceField"},
            level, {}, clips, prefabs)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        director = Find<Game::GameplayDirector>("Director");
        machine = Find<Game::Contraption>("Machine");
        bank = Find<MachineSoundBank>("Bank");
        ASSERT_TRUE(director && machine && bank);
        // CreateInstance takes a type object and returns the general type, hence the cast. The
        // library made here gets just the two sounds that the fan and the switch tests listen for.
        Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        data->soundLibrary = managed::New<Game::SoundLibrary>();
        data->soundLibrary->fanStart = bank->fanStart;
        data->soundLibrary->switchPress = bank->press;
        Game::SceneRefs::gameData = data;
    }

    // A playing one-shot is a separate source from its prefab, so the two are matched by their
    // clip. List entries that have become null are passed over.
    int CountPlaying(const Ref<ZelvoEngine::AudioSource>& prefab)
    {
        int count = 0;
        Ref<Game::SoundPlayer::SourceList> list = Game::SoundPlayer::get_Instance()->get_AttachedOneShots();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            if (Ref<ZelvoEngine::AudioSource> source = list->get_Item(i))
                count += source->get_clip() == prefab->get_clip();
        return count;
    }

    // The position is in world space even for a child, so a parent's own position need not be
    // taken into account.
    static Ref<GameObject> Object(const char* name, Vector3 at, const Ref<GameObject>& parent = nullptr)
    {
        Ref<GameObject> object = GameObject::Create(LmText(name));
        if (parent)
            object->get_transform()->set_parent(parent->get_transform());
        object->get_transform()->set_position(at);
        return object;
    }

    // Gravity is off so that a velocity seen later comes from the machine under test. Tests that
    // need a fall switch it on again.
    static Ref<Rigidbody> Body(const Ref<GameObject>& object, bool kinematic = false)
    {
        Ref<Rigidbody> body = object->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        body->set_isKinematic(kinematic);
        return body;
    }

    // Builds a collision by hand, so a test can hit exactly a threshold speed, which simulated
    // bodies would hardly do. The other collider sits 30 units below the origin, out of the way of
    // the objects under test.
    static Ref<ZelvoEngine::Collision> Hit(Vector3 velocity)
    {
        Ref<ZelvoEngine::Collision> collision = managed::New<ZelvoEngine::Collision>();
        collision->m_RelativeVelocity = velocity;
        collision->m_Collider = Object("Ground", Vector3(0, -30, 0))->AddComponent<ZelvoEngine::BoxCollider>();
        return collision;
    }

    // Sends the event alone, with the new state first and the old one second. The director's own
    // gameState does not change, so a test of code that reads it has to set it as well.
    static void State(int32_t to, int32_t from) { StateHub::Send(Game::GameStateChange(to, from)); }

    Ref<Game::GameplayDirector> director;
    Ref<Game::Contraption> machine;
    Ref<MachineSoundBank> bank;
};

// ---- link chain ----

class LinkChainTest : public LevelMachinesTest
{
protected:
    // A chain from the origin to an end anchor at `end`, of links of length 1 with gaps of 0.2.
    Ref<Game::LinkChain> Chain(Vector3 end, bool hinged = true)
    {
        // The link and connector prefabs are ordinary scene objects placed far below, where they
        // cannot touch the chain.
        Ref<GameObject> prefab = Object("LinkPrefab", Vector3(0, -50, 0));
        prefab->AddComponent<ZelvoEngine::BoxCollider>();
        Body(prefab);
        // Without a hinge the prefab also gets no break notifier; the bad chain test uses this to
        // see the missing hinge reported.
        if (hinged)
        {
            prefab->AddComponent<ZelvoEngine::HingeJoint>();
            prefab->AddComponent<Game::JointBreakNotifier>();
        }
        Ref<GameObject> root = Object("Chain", Vector3::get_zero());
        // The root stays inactive while it is put together, so the chain first runs with its
        // container, end anchor and prefabs in place. The container and the anchor carry the names
        // the chain finds them by.
        root->SetActive(false);
        Object(Game::LinkChain::kLinkContainerName, Vector3::get_zero(), root);
        Ref<GameObject> anchor = Object(Game::LinkChain::kEndAnchorName, end, root);
        Body(anchor, true);
        anchor->AddComponent<ZelvoEngine::HingeJoint>();
        Ref<Game::LinkChain> chain = root->AddComponent<Game::LinkChain>();
        chain->linkPrefab = prefab;
        chain->connectorPrefab = Object("ConnectorPrefab", Vector3(0, -60, 0));
        root->SetActive(true);
        RunFrames(3);
        return chain;
    }
    // Gives null once the hinge has been destroyed, which is how the tests tell a torn link from a
    // whole one.
    static Ref<ZelvoEngine::HingeJoint> HingeOf(const Ref<ZelvoEngine::Transform>& link)
    {
        return link->get_gameObject()->GetComponent<ZelvoEngine::HingeJoint>();
    }
};

TEST_F(LinkChainTest, BuildingFitsTheLinksJoinsThemAndRebuildingKeepsThemWithTheirSavedBreakForces)
{
    Ref<Game::LinkChain> chain = Chain(Vector3(5, 0, 0));
    // A link of 1 and a gap of 0.2 take 1.2 units, and 5 / 1.2 = 4.17 leaves room for four. Their
    // centres lie at 0.6, 1.8, 3.0 and 4.2.
    ASSERT_EQ(chain->links->get_Count(), 4) << "floor(5 / 1.2)";
    // Four links have three gaps between them and one at either end, so there are five connectors.
    EXPECT_EQ(chain->connectors->get_Count(), 5);
    for (int32_t i = 0; i < 4; ++i)
    {
        Ref<ZelvoEngine::Transform> link = chain->links->get_Item(i);
        EXPECT_NEAR(link->get_position().x, 0.6f + 1.2f * static_cast<float>(i), 1e-4f);
        EXPECT_TRUE(link->get_gameObject()->GetComponent<Game::RopeLink>());
        // Each link hangs on the one before it. The first has no earlier link, so it is left out
        // here.
        if (i > 0)
        {
            EXPECT_EQ(HingeOf(link)->get_connectedBody(), chain->links->get_Item(i - 1)->get_gameObject()->GetComponent<Rigidbody>());
        }
    }
    Ref<ZelvoEngine::Transform> last = chain->links->get_Item(3);
    EXPECT_EQ(HingeOf(chain->endAnchor)->get_connectedBody(), last->get_gameObject()->GetComponent<Rigidbody>());
    // The anchor was placed at 5 but is drawn in to 4.2 + 0.7 = 4.9, which is half a link and one
    // gap past the last link.
    EXPECT_NEAR(chain->endAnchor->get_position().x, last->get_position().x + 0.7f, 1e-4f);
    // Chain gave the anchor a kinematic body, and a reset has to return it to that state and not
    // let it fall.
    EXPECT_TRUE(chain->endAnchor->get_gameObject()->GetComponent<Game::RopeLink>()->kinematicAfterReset);

    // A very weak joint is set on link 1 so that both its break force and the fragile flag can be
    // followed through a clear and a rebuild.
    HingeOf(chain->links->get_Item(1))->set_breakForce(0.05f);
    Ref<ZelvoEngine::Transform> first = chain->links->get_Item(0);
    chain->ClearChain();
    EXPECT_EQ(chain->linkContainer->get_childCount(), 0);
    // The forces outlive the links they came from; BuildChain gives them back by position in the
    // chain, so the new link 1 is again the weak one.
    ASSERT_EQ(chain->savedBreakForces->get_Count(), 4);
    chain->BuildChain();
    EXPECT_FLOAT_EQ(HingeOf(chain->links->get_Item(1))->get_breakForce(), 0.05f);
    EXPECT_TRUE(chain->hasFragileLinks);
    Ref<ZelvoEngine::Transform> kept = chain->links->get_Item(0);
    // Building without clearing first must reuse the links. The last check compares with a link
    // from before the clear, which shows that the clear really led to new ones.
    chain->BuildChain();
    EXPECT_EQ(chain->links->get_Item(0), kept) << "a rebuild keeps the links there are";
    EXPECT_NE(kept, first);
}

TEST_F(LinkChainTest, OnlyATornChainIsPutBackAndAFragileOneNever)
{
    Ref<Game::LinkChain> chain = Chain(Vector3(5, 0, 0));
    Ref<ZelvoEngine::Transform> link = chain->links->get_Item(2);
    const Vector3 home = link->get_position();
    // Held still so that only a reset can move it back.
    Ref<Rigidbody> body = link->get_gameObject()->GetComponent<Rigidbody>();
    body->set_isKinematic(true);
    // The link is moved three units up with its hinge intact. The end of the run must then leave
    // it there, as a displaced link alone does not make the chain torn.
    link->set_position(home + Vector3(0, 3, 0));
    State(Game::GameState::Building, Game::GameState::Running);
    RunFrames(3);
    EXPECT_NEAR(link->get_position().y, 3, 1e-4f) << "every link held: no reset";
    EXPECT_TRUE(body->get_isKinematic());

    // Immediate destruction, so that the hinge is already gone when the event arrives and the
    // chain finds itself torn.
    ZelvoEngine::Object::DestroyImmediate(HingeOf(link).Get());
    State(Game::GameState::Building, Game::GameState::Running);
    RunFrames(4);
    EXPECT_NEAR(link->get_position().y, home.y, 1e-3f);
    EXPECT_FALSE(body->get_isKinematic()) << "let go again";
    EXPECT_TRUE(HingeOf(link)) << "the hinge is made again from its snapshot";
    // The new hinge must also be joined to the previous link, or the chain would look whole and
    // still fall apart.
    EXPECT_EQ(HingeOf(link)->get_connectedBody(), chain->links->get_Item(1)->get_gameObject()->GetComponent<Rigidbody>());

    // The flag is set by hand; the break forces of this chain are not low. With it set, the same
    // tear and the same event bring no new hinge.
    chain->hasFragileLinks = true;
    ZelvoEngine::Object::DestroyImmediate(HingeOf(link).Get());
    State(Game::GameState::Building, Game::GameState::Running);
    RunFrames(4);
    EXPECT_FALSE(HingeOf(link)) << "a fragile chain stays torn";
}

TEST_F(LinkChainTest, TheFirstBreakOfARunIsReportedOnceAndOnlyWhileRunning)
{
    // The reporter instance is put in place before any break, as the chain reports its achievement
    // through it.
    Game::AchievementReporter::instance = GameObject::Create(LmText("Reporter"))->AddComponent<Game::AchievementReporter>();
    Ref<Game::LinkChain> chain = Chain(Vector3(5, 0, 0));
    ASSERT_EQ(chain->breakNotifiers->get_Count(), 4);
    Ref<Game::JointBreakNotifier> notifier = chain->breakNotifiers->get_Item(0);
    director->gameState = Game::GameState::Building;
    // OnJointBreak is called directly in place of tearing a joint by force. This break during
    // building uses up the subscription although nothing is reported.
    notifier->OnJointBreak(1);
    EXPECT_FALSE(Game::LinkChain::breakAchievementReported) << "not while building";
    EXPECT_FALSE(notifier->onJointBreak) << "the chain listens for one break";
    // The start of a run subscribes the chain to its notifiers again. The director's state is set
    // separately, because the break handler looks at it and the event does not change it.
    State(Game::GameState::Running, Game::GameState::Building);
    director->gameState = Game::GameState::Running;
    ASSERT_TRUE(notifier->onJointBreak);
    notifier->OnJointBreak(1);
    EXPECT_TRUE(Game::LinkChain::breakAchievementReported);
}

TEST_F(LinkChainTest, BadChainsAreReportedAndBounded)
{
    const size_t before = m_Log.CountContaining("link chain");
    // The end anchor lies on the start, so there is no length to divide into links. The list may
    // then be either absent or empty, and the check allows both.
    Ref<Game::LinkChain> same = Chain(Vector3::get_zero());
    EXPECT_FALSE(same->links && same->links->get_Count() > 0) << "an end at the start builds nothing";
    EXPECT_EQ(m_Log.CountContaining("closer than one link"), 1u);
    // A million units would need about 833,000 links. The limit keeps a mistyped position from
    // filling the scene with them.
    Ref<Game::LinkChain> far = Chain(Vector3(1e6f, 0, 0));
    EXPECT_EQ(far->links->get_Count(), Game::LinkChain::kMaxLinks);
    EXPECT_EQ(m_Log.CountContaining("cut short"), 1u);
    // 3 / 1.2 = 2.5 gives two links. They are still built without hinges, and the fault is
    // reported once for the chain, not once per link.
    Ref<Game::LinkChain> loose = Chain(Vector3(3, 0, 0), false);
    EXPECT_EQ(loose->links->get_Count(), 2);
    EXPECT_EQ(m_Log.CountContaining("has no hinge"), 1u);
    EXPECT_GE(m_Log.CountContaining("link chain"), before + 3);
}

// ---- box floater ----

class BoxFloaterTest : public LevelMachinesTest
{
protected:
    Ref<Game::BoxFloater> Floater(bool popOnRelease)
    {
        // The box is kinematic and stays at the origin, while the balloon starts four units above
        // it; that start height becomes the float height.
        Ref<GameObject> anchor = Object("BoxBody", Vector3(0, 0, 0));
        Ref<Rigidbody> anchorBody = Body(anchor, true);
        Ref<GameObject> object = Object("Balloon", Vector3(0, 4, 0));
        // Inactive until the spring and the settings are complete, because the floater takes its
        // start height and a copy of the spring's values from what it finds once active.
        object->SetActive(false);
        object->AddComponent<ZelvoEngine::SphereCollider>();
        Body(object);
        Ref<ZelvoEngine::SpringJoint> spring = object->AddComponent<ZelvoEngine::SpringJoint>();
        spring->set_connectedBody(anchorBody);
        // These two values are checked again after the spring has been made anew, so they show
        // that the settings came back and not just the joint.
        spring->set_maxDistance(3);
        spring->set_damper(0.5f);
        Ref<Game::BoxFloater> floater = object->AddComponent<Game::BoxFloater>();
        floater->popOnRelease = popOnRelease;
        floater->lift = 10;
        floater->popSpeed = 6;
        object->SetActive(true);
        RunFrames(1);
        return floater;
    }
};

TEST_F(BoxFloaterTest, TheLiftIsFullUpToTheHeightFadesOverOneUnitAndNeverGrowsAbove)
{
    Ref<Game::BoxFloater> floater = Floater(false);
    ASSERT_FLOAT_EQ(floater->floatHeight, 4) << "the start height";
    EXPECT_FLOAT_EQ(floater->LiftAt(2), 10);
    EXPECT_FLOAT_EQ(floater->LiftAt(4), 10) << "exactly at the height";
    // Half a unit above the height, half of the lift of 10 is left; one full unit above, none is.
    EXPECT_FLOAT_EQ(floater->LiftAt(4.5f), 5);
    EXPECT_FLOAT_EQ(floater->LiftAt(5), 0);
    EXPECT_FLOAT_EQ(floater->LiftAt(9), 0) << "no lift growing again far above";
    // Release takes away the height limit, so the lift stays at its full 10 even at height 9.
    floater->released = true;
    EXPECT_FLOAT_EQ(floater->LiftAt(9), 10) << "a released floater drifts up";
}

TEST_F(BoxFloaterTest, CollectingCutsTheSpringAHardHitPopsAndARunResetsIt)
{
    Ref<Game::BoxFloater> floater = Floater(false);
    Ref<GameObject> object = floater->get_gameObject();
    floater->Release(nullptr);
    // The frame lets the destruction of the spring take effect before it is checked. With
    // popOnRelease off, the balloon itself stays active.
    RunFrames(1);
    EXPECT_TRUE(floater->released);
    EXPECT_TRUE(object->get_activeSelf());
    EXPECT_FALSE(object->GetComponent<ZelvoEngine::SpringJoint>());

    // Moved away from its start so that the return to height 4 can come from nothing but the
    // reset.
    object->get_transform()->set_position(Vector3(2, 9, 0));
    State(Game::GameState::Running, Game::GameState::Building);
    EXPECT_FALSE(floater->released);
    EXPECT_FLOAT_EQ(object->get_transform()->get_position().y, 4);
    Ref<ZelvoEngine::SpringJoint> spring = object->GetComponent<ZelvoEngine::SpringJoint>();
    ASSERT_TRUE(spring) << "the spring is made again";
    EXPECT_FLOAT_EQ(spring->get_maxDistance(), 3);
    EXPECT_FLOAT_EQ(spring->get_damper(), 0.5f);

    // The limit has to be exceeded: 6 against a pop speed of 6 does nothing, 6.5 pops.
    floater->OnCollisionEnter(Hit(Vector3(0, 6, 0)));
    EXPECT_TRUE(object->get_activeSelf()) << "exactly the pop speed";
    floater->OnCollisionEnter(Hit(Vector3(0, 6.5f, 0)));
    RunFrames(1);
    EXPECT_FALSE(object->get_activeSelf());
    EXPECT_FALSE(floater->released) << "a pop by a hit is not a release";
    // A popped balloon is deactivated, not destroyed, and must still hear state events while
    // inactive; otherwise nothing would bring it back when the run ends.
    State(Game::GameState::Building, Game::GameState::Running);
    EXPECT_TRUE(object->get_activeSelf());
    EXPECT_TRUE(object->GetComponent<ZelvoEngine::SpringJoint>());
}

// ---- blower fan ----

class BlowerFanTest : public LevelMachinesTest
{
protected:
    Ref<Game::BlowerFan> Fan(float startDelay, float onTime)
    {
        Ref<GameObject> object = Object("Fan", Vector3::get_zero());
        object->SetActive(false);
        // The zone is a trigger 2 wide and 10 high whose centre is 5 up, so it reaches from the
        // fan at y = 0 to y = 10.
        Ref<ZelvoEngine::BoxCollider> zone = object->AddComponent<ZelvoEngine::BoxCollider>();
        zone->set_isTrigger(true);
        zone->set_size(Vector3(2, 10, 1));
        zone->set_center(Vector3(0, 5, 0));
        Ref<Game::BlowerFan> fan = object->AddComponent<Game::BlowerFan>();
        fan->rotor = Object("Rotor", Vector3::get_zero(), object);
        fan->maxSpin = 5;
        fan->spinUpTime = 0.1f;
        fan->startDelay = startDelay;
        fan->onTime = onTime;
        // With constant curves the push does not depend on the place in the zone or on the
        // spin-up, so a test can look at which bodies are pushed and nothing else.
        fan->strengthAlong = Flat();
        fan->strengthAcross = Flat();
        fan->spinUpCurve = Flat();
        fan->hearingDistance = 20;
        object->SetActive(true);
        RunFrames(1);
        // Fans are collected here because Ui passes its events straight to each of them.
        fans.push_back(fan);
        return fan;
    }
    // Two keys of value 1 at 0 and 1 make a curve that is 1 over the whole range.
    static Ref<ZelvoEngine::AnimationCurve> Flat()
    {
        Ref<ZelvoEngine::AnimationCurve> curve = managed::New<ZelvoEngine::AnimationCurve>();
        curve->AddKey(0, 1);
        curve->AddKey(1, 1);
        return curve;
    }
    // Straight to the fans: the director would handle the same events with a whole level.
    void Ui(int32_t code)
    {
        for (const Ref<Game::BlowerFan>& fan : fans)
            fan->OnUiEvent(Game::UiEvent(code));
    }
    std::vector<Ref<Game::BlowerFan>> fans;
};

TEST_F(BlowerFanTest, ThePlayDelayAddsTheOnTimeAndOnlyNoDelayAtAllBlowsAtOnce)
{
    // The on-time is added to the delay when the fan starts: 0 + 1 gives a delay of 1 for the
    // first fan, and 0 + 0 leaves the second with none, so Play sets that one spinning up without
    // a wait.
    Ref<Game::BlowerFan> waiting = Fan(0, 1);
    Ref<Game::BlowerFan> direct = Fan(0, 0);
    EXPECT_FLOAT_EQ(waiting->startDelay, 1);
    Ui(Game::UiEvent::Play);
    EXPECT_EQ(waiting->state, Game::FanState::WaitingToStart);
    EXPECT_EQ(direct->state, Game::FanState::SpinningUp);
    EXPECT_TRUE(direct->isSpinning);
    Ui(Game::UiEvent::Restart);
    EXPECT_TRUE(direct->isSuspended);
    EXPECT_EQ(direct->state, Game::FanState::Resting);
}

TEST_F(BlowerFanTest, OnlyBodiesStillInTheZoneArePushedAndPartsEnteringTwiceAreDroppedOnce)
{
    Ref<Game::BlowerFan> fan = Fan(0, 0);
    Ref<GameObject> loose = Object("Loose", Vector3(0, 5, 0));
    // The tag is what lets a body that is not a contraption part be blown about; the part further
    // down is recognised without it.
    loose->set_tag(LmText(Game::kLoosePhysicsTag));
    Ref<ZelvoEngine::Collider> looseCollider = loose->AddComponent<ZelvoEngine::SphereCollider>();
    Ref<Rigidbody> looseBody = Body(loose);
    Ref<GameObject> doomed = Object("Doomed", Vector3(0, 5, 0));
    doomed->set_tag(LmText(Game::kLoosePhysicsTag));
    Ref<ZelvoEngine::Collider> doomedCollider = doomed->AddComponent<ZelvoEngine::SphereCollider>();
    Body(doomed);
    Ref<GameObject> partObject = Object("Part", Vector3(0, 5, 0));
    Ref<ZelvoEngine::Collider> partCollider = partObject->AddComponent<ZelvoEngine::BoxCollider>();
    Ref<Game::PlainPartA> part = partObject->AddComponent<Game::PlainPartA>();
    Body(partObject);
    // The enter calls are made by hand to fix their order. The part enters twice, as an object
    // with several colliders can.
    fan->OnTriggerEnter(looseCollider);
    fan->OnTriggerEnter(doomedCollider);
    fan->OnTriggerEnter(partCollider);
    fan->OnTriggerEnter(partCollider);
    EXPECT_EQ(fan->pendingParts->get_Count(), 2) << "no duplicate check";
    // The three are the two tagged bodies and the part, which is listed once in spite of its two
    // entries.
    EXPECT_EQ(fan->bodies->get_Count(), 3) << "a loose part is wind driven";
    Ui(Game::UiEvent::Play);
    // Destroyed without an exit call, so the fan's list still holds it. The next step has to drop
    // the dead entry and not push it.
    ZelvoEngine::Object::DestroyImmediate(doomed.Get());
    // One physics step run by hand shows the clean-up in isolation, before the player's own frames
    // do the same work.
    fan->FixedUpdate();
    EXPECT_EQ(fan->pendingParts->get_Count(), 0) << "both entries go once the body is listed";
    EXPECT_EQ(fan->bodies->get_Count(), 2) << "the destroyed body is dropped";
    // The body is moved out of the zone as well, so the physics cannot report it as entering again
    // during the frames below.
    loose->get_transform()->set_position(Vector3(50, 0, 0));
    fan->OnTriggerExit(looseCollider);
    const Vector3 before = looseBody->get_velocity();
    RunFrames(3);
    // Exact equality is possible since the body has no gravity: without the wind nothing changes
    // its velocity.
    EXPECT_EQ(looseBody->get_velocity().y, before.y) << "a body that left gets no force";
    EXPECT_GT(part->GetComponent<Rigidbody>()->get_velocity().y, 0);
}

TEST_F(BlowerFanTest, ItIsHeardOnlyWithinTheHearingDistanceAndSpinsDownToARestPose)
{
    // The object is placed and named before the fan exists; the name is what marks it as the
    // listener. It stands 30 units away against a hearing distance of 20.
    Ref<GameObject> listener = Object(Game::ProximityWaker::kListenerName, Vector3(30, 0, 0));
    Ref<Game::BlowerFan> fan = Fan(0, 0);
    Ui(Game::UiEvent::Play);
    RunFrames(1);
    EXPECT_EQ(CountPlaying(bank->fanStart), 0) << "30 away, heard to 20";
    listener->get_transform()->set_position(Vector3(10, 0, 0));
    // The distance is judged when the fan begins to blow, so after the listener has come closer
    // the fan is stopped and started again.
    fan->StopBlowing();
    fan->StartBlowing();
    RunFrames(1);
    EXPECT_EQ(CountPlaying(bank->fanStart), 1);

    fan->offTime = 100;  // rests after the spin-down
    // One angle lies in each half of the turn, so the slowing rotor is tested towards more than
    // one rest pose.
    for (const float turned : {30.0f, 200.0f})
    {
        fan->rotor->get_transform()->set_localRotation(ZelvoEngine::Quaternion::Euler(0, turned, 0));
        // The speed is set to its full value so that there is a spin to slow down from.
        fan->spinSpeed = 5;
        fan->StopBlowing();
        RunFrames(400);
        EXPECT_EQ(fan->state, Game::FanState::Resting);
        const float y = fan->rotor->get_transform()->get_localRotation().get_eulerAngles().y;
        // The rotor may rest at either of two poses half a turn apart, and 0 can also read as
        // nearly 360, so three values are accepted.
        EXPECT_TRUE(std::fabs(y) < 1e-2f || std::fabs(y - 180) < 1e-2f || std::fabs(y - 360) < 1e-2f) << y;
    }
}

// ---- pressure switch and bonus pickup ----

class SwitchAndPickupTest : public LevelMachinesTest
{
protected:
    void SetUp() override
    {
        LevelMachinesTest::SetUp();
        // Reset before the listeners are added, so no count from an earlier test is carried over.
        SwitchEvents::pressed = SwitchEvents::released = 0;
        Game::TypedEventHub<Game::SwitchActivated>::AddListener(
            Game::TypedEventHub<Game::SwitchActivated>::Handler::FromFunction(&SwitchEvents::OnPressed));
        Game::TypedEventHub<Game::SwitchDeactivated>::AddListener(
            Game::TypedEventHub<Game::SwitchDeactivated>::Handler::FromFunction(&SwitchEvents::OnReleased));
    }
    void TearDown() override
    {
        // The handlers are built anew from the same functions, so removal matches by function and
        // not by handler object. They go before the base takes the player down.
        Game::TypedEventHub<Game::SwitchActivated>::RemoveListener(
            Game::TypedEventHub<Game::SwitchActivated>::Handler::FromFunction(&SwitchEvents::OnPressed));
        Game::TypedEventHub<Game::SwitchDeactivated>::RemoveListener(
            Game::TypedEventHub<Game::SwitchDeactivated>::Handler::FromFunction(&SwitchEvents::OnReleased));
        LevelMachinesTest::TearDown();
    }
    Ref<Game::PressureSwitch> Switch(bool latching)
    {
        Ref<GameObject> object = Object("Switch", Vector3::get_zero());
        object->SetActive(false);
        // The indicator is found by name and must be there before the switch becomes active.
        Object(Game::PressureSwitch::kIndicatorName, Vector3::get_zero(), object);
        Ref<Game::PressureSwitch> plate = object->AddComponent<Game::PressureSwitch>();
        plate->switchId = 7;
        plate->releaseDelay = 0.5f;
        plate->latching = latching;
        object->SetActive(true);
        RunFrames(1);
        return plate;
    }
    // A contraption part is told by its layer and a loose box by its tag; a latching switch treats
    // the two differently. Each call makes a new object.
    static Ref<ZelvoEngine::Collider> Presser(bool contraption)
    {
        Ref<GameObject> object = Object(contraption ? "PartPresser" : "BoxPresser", Vector3::get_zero());
        if (contraption)
            object->set_layer(ZelvoEngine::LayerMask::NameToLayer(LmText(Game::kPartLayer)));
        else
            object->set_tag(LmText(Game::kLoosePhysicsTag));
        return object->AddComponent<ZelvoEngine::BoxCollider>();
    }
};

TEST_F(SwitchAndPickupTest, ABoxLeavingPopsTheSwitchBackAfterTheDelayUnlessPressedAgain)
{
    Ref<Game::PressureSwitch> plate = Switch(false);
    ASSERT_TRUE(plate->indicator);
    Ref<ZelvoEngine::Collider> box = Presser(false);
    plate->OnTriggerEnter(box);
    EXPECT_TRUE(plate->isPressed);
    EXPECT_FALSE(plate->indicator->get_activeSelf());
    EXPECT_EQ(SwitchEvents::pressed, 1);
    EXPECT_EQ(CountPlaying(bank->press), 1);
    plate->OnTriggerExit(box);
    // 0.2 s is within the delay of 0.5 s, so the second press has to cancel the pending release.
    // The 40 frames after it last well beyond that delay and would show a release that was still
    // running.
    RunFrames(12);  // 0.2 s
    plate->OnTriggerEnter(box);
    RunFrames(40);
    EXPECT_EQ(SwitchEvents::released, 0) << "pressed again within the delay";
    plate->OnTriggerExit(box);
    // 24 frames are 0.4 s, just short of the delay; the 12 further ones bring the total to 0.6 s,
    // past it.
    RunFrames(24);
    EXPECT_EQ(SwitchEvents::released, 0);
    RunFrames(12);
    EXPECT_EQ(SwitchEvents::released, 1);
    EXPECT_TRUE(plate->indicator->get_activeSelf());
}

TEST_F(SwitchAndPickupTest, ALatchingSwitchStaysDownForTheContraptionButNotForABox)
{
    Ref<Game::PressureSwitch> plate = Switch(true);
    Ref<ZelvoEngine::Collider> part = Presser(true);
    plate->OnTriggerEnter(part);
    plate->OnTriggerExit(part);
    // One second is twice the release delay, so a release that had been started by the part would
    // have happened by now.
    RunFrames(60);
    EXPECT_TRUE(plate->isPressed);
    EXPECT_EQ(SwitchEvents::released, 0);
    // This box never entered, which shows that the kind of object leaving decides and that entries
    // are not matched with exits.
    plate->OnTriggerExit(Presser(false));
    RunFrames(60);
    EXPECT_FALSE(plate->isPressed);
    EXPECT_EQ(SwitchEvents::released, 1);
    // Building reached from no state at all is neither the start nor the end of a run, so no
    // release is sent.
    State(Game::GameState::Building, Game::GameState::None);
    EXPECT_EQ(SwitchEvents::released, 1);
    State(Game::GameState::Running, Game::GameState::Building);
    State(Game::GameState::Building, Game::GameState::Running);
    // Both events send a release although the switch is already up: 1 + 2 = 3. Listeners must
    // therefore cope with a repeated release.
    EXPECT_EQ(SwitchEvents::released, 3) << "a run's start and its end put the switch up";
}

// A gate on channel 7 whose flap hangs on a hinge about z; it is driven only by the switch events.
class GateTest : public LevelMachinesTest
{
protected:
    // Unlike the other builders, this runs no frame, so a test can still change a setting before
    // the gate starts. The x position keeps two gates in one test apart.
    static Ref<Game::SwitchHingeFlap> Gate(float angle, bool inverted, float x = 0)
    {
        Ref<GameObject> gate = Object("Gate", Vector3(x, 0, 0));
        gate->SetActive(false);
        Ref<GameObject> flap = Object(Game::SwitchHingeFlap::kFlapName, Vector3(x, 0, 0), gate);
        flap->AddComponent<ZelvoEngine::BoxCollider>();
        // Made moving: a body the physics creates kinematic does not turn when let go later.
        Body(flap, false);
        Ref<ZelvoEngine::HingeJoint> hinge = flap->AddComponent<ZelvoEngine::HingeJoint>();
        hinge->set_axis(Vector3(0, 0, 1));
        // Limits are switched on here, while their range comes from the gate, which derives it
        // from its angle.
        hinge->set_useLimits(true);
        Ref<Game::SwitchHingeFlap> flapper = gate->AddComponent<Game::SwitchHingeFlap>();
        flapper->channel = 7;
        flapper->angle = angle;
        flapper->inverted = inverted;
        gate->SetActive(true);
        return flapper;
    }

    // Steps until the flap stops moving (at most about three seconds); whether it did.
    bool Settles(const Ref<Game::SwitchHingeFlap>& flap)
    {
        for (int frame = 0; frame < 180; ++frame)
        {
            // The frame comes before the check, so an event sent just before the call can first
            // take the gate out of its idle state.
            RunFrames(1);
            if (flap->state == Game::SwitchHingeFlap::kIdle)
                return true;
        }
        return false;
    }

    // The flap's turn about z, in degrees.
    static float FlapDegrees(const Ref<Game::SwitchHingeFlap>& flap)
    {
        // For a turn about z alone, z and w are the sine and cosine of half the angle, so twice
        // the arctangent is the whole angle in radians; 57.29578 converts it. The result has a
        // sign, -45 and not 315, which the checks need.
        const ZelvoEngine::Quaternion q = flap->child->get_localRotation();
        return 2.0f * std::atan2(q.z, q.w) * 57.29578f;
    }
    // A gate at rest is held by a kinematic body; it is let go for the physics to move it.
    static bool Kinematic(const Ref<Game::SwitchHingeFlap>& flap)
    {
        return flap->child->GetComponent<Rigidbody>()->get_isKinematic();
    }
    static void Switch(bool on, int32_t channel)
    {
        if (on)
            Game::TypedEventHub<Game::SwitchActivated>::Send(Game::SwitchActivated(channel));
        else
            Game::TypedEventHub<Game::SwitchDeactivated>::Send(Game::SwitchDeactivated(channel));
    }
};

TEST_F(GateTest, AGateSwingsToItsAngleWhileItsSwitchIsOnAndBackWhenItGoesOff)
{
    Ref<Game::SwitchHingeFlap> gate = Gate(-45, false);
    RunFrames(2);
    ASSERT_TRUE(gate->hinge);
    // The limits run from the rest position to the target. With a negative angle the target is the
    // lower one, so -45 becomes the minimum and 0 the maximum.
    EXPECT_FLOAT_EQ(gate->hinge->get_limits().min, -45);
    EXPECT_FLOAT_EQ(gate->hinge->get_limits().max, 0);
    // The gate must be idle before the next events, or the check for another channel could not
    // tell a reaction from the first settling.
    ASSERT_TRUE(Settles(gate)) << "a plain gate starts by settling at rest";
    Switch(true, 8);
    RunFrames(2);
    EXPECT_EQ(gate->state, Game::SwitchHingeFlap::kIdle) << "another channel";
    EXPECT_TRUE(Kinematic(gate));

    Switch(true, 7);
    RunFrames(3);
    EXPECT_FALSE(Kinematic(gate)) << "driven while it moves";
    ASSERT_TRUE(Settles(gate));
    // The tolerance is far tighter than a physical swing would give: on arrival the flap is set to
    // the target and not left where the motor brought it.
    EXPECT_NEAR(FlapDegrees(gate), -45, 1e-2f) << "held at the exact target";
    RunFrames(3);
    EXPECT_TRUE(Kinematic(gate));
    Switch(false, 7);
    ASSERT_TRUE(Settles(gate));
    EXPECT_NEAR(FlapDegrees(gate), 0, 1e-2f);

    // An inverted gate starts by moving to its target; switching on sends it to rest.
    Ref<Game::SwitchHingeFlap> inverted = Gate(60, true, 5);
    // After a single frame the gate has begun its move but not finished it, so its direction can
    // still be read from the state.
    RunFrames(1);
    EXPECT_EQ(inverted->state, Game::SwitchHingeFlap::kToTarget);
    ASSERT_TRUE(Settles(inverted));
    EXPECT_NEAR(FlapDegrees(inverted), 60, 1e-2f);
    // The first gate listens to channel 7 too and swings again, but it stands five units away and
    // does not get in the way.
    Switch(true, 7);
    ASSERT_TRUE(Settles(inverted));
    EXPECT_NEAR(FlapDegrees(inverted), 0, 1e-2f);
}

TEST_F(GateTest, AGateWithoutANumberForItsAngleOrTorqueStaysAtRest)
{
    Ref<Game::SwitchHingeFlap> gate = Gate(std::nanf(""), false);
    // Set after activation but before the first frame, which is early enough: the gate checks its
    // numbers as it starts.
    gate->torqueFactor = std::numeric_limits<float>::infinity();
    RunFrames(2);
    // A NaN makes every ordered comparison false, so it can slip through a range check; it needs a
    // test of its own and is replaced by 0. Infinity is caught by the range.
    EXPECT_EQ(gate->angle, 0);
    EXPECT_LE(gate->torqueFactor, 1e4f);
    EXPECT_EQ(m_Log.CountContaining("Gate: angle is not a number"), 1u);
    EXPECT_EQ(m_Log.CountContaining("Gate: torqueFactor inf is outside"), 1u);
    Switch(true, 7);
    ASSERT_TRUE(Settles(gate));
    // With an angle of 0 the target is the rest position itself, so switching on must still end in
    // the idle state with a usable rotation.
    EXPECT_TRUE(std::isfinite(FlapDegrees(gate)));
    EXPECT_NEAR(FlapDegrees(gate), 0, 1e-2f);

    // A gate without a flap gets the frames and a switch event. It must report the missing child
    // once and otherwise do nothing.
    Object("Bare", Vector3::get_zero())->AddComponent<Game::SwitchHingeFlap>();
    RunFrames(2);
    Switch(true, 0);
    RunFrames(2);
    EXPECT_EQ(m_Log.CountContaining("Bare: flap has no child named Flap"), 1u);
}

TEST_F(SwitchAndPickupTest, APickupIsTakenOnlyNearTheCameraTargetAndNotByLifts)
{
    Ref<GameObject> object = Object("Pickup", Vector3(0, 0, 0));
    Ref<Game::BonusPickup> pickup = object->AddComponent<Game::BonusPickup>();
    Ref<GameObject> carrier = Object("Carrier", Vector3(1, 0, 0));
    carrier->set_tag(LmText(Game::kPartTag));
    // The collider sits on a child of the tagged part, so the pickup has to look upwards from what
    // touched it to find the part.
    Ref<ZelvoEngine::Collider> touching = Object("Touch", Vector3(1, 0, 0), carrier)->AddComponent<ZelvoEngine::BoxCollider>();
    Ref<Game::PlainPartA> part = carrier->AddComponent<Game::PlainPartA>();
    // The distance is taken from the touching object to the camera target: 3.5 - 1 = 2.5, beyond
    // the limit of 2. The pickup's own position at 0 does not enter into it.
    Ref<GameObject> core = Object("Core", Vector3(3.5f, 0, 0));
    director->runContraption = machine;
    machine->cameraTarget = core->AddComponent<Game::PlainPartA>();
    pickup->OnTriggerEnter(touching);
    EXPECT_FALSE(pickup->isTaken) << "2.5 from the camera target";
    // At 3 the target is exactly 2 from the touching object, which is in range. The next attempt
    // therefore fails because of the part's kind and nothing else.
    core->get_transform()->set_position(Vector3(3, 0, 0));
    part->kind = 2;
    pickup->OnTriggerEnter(touching);
    EXPECT_FALSE(pickup->isTaken) << "a lift part";
    part->kind = 5;
    pickup->OnTriggerEnter(touching);
    ASSERT_TRUE(pickup->isTaken) << "exactly 2 away";
    const int32_t before = director->pickupsCollected;
    // 34 rise steps (t = 1, 0.97, ..., 0.01), each waiting 0.03 s: two frames at 60 a second.
    RunFrames(70);
    float rise = 0;
    // Each step raises the pickup by 0.1 times the square of t, so the steps shrink from 0.1 to
    // almost nothing and add up to about 1.16.
    for (int k = 0; k < 34; ++k)
        rise += 0.1f * (1 - 0.03f * static_cast<float>(k)) * (1 - 0.03f * static_cast<float>(k));
    EXPECT_NEAR(object->get_transform()->get_position().y, rise, 1e-3f);
    EXPECT_TRUE(object) << "the burst lasts 1.5 s";
    // The rise takes 68 frames and the burst of 1.5 s another 90, 158 together. With the 70
    // already run this makes 165, so the pickup has been destroyed.
    RunFrames(95);
    EXPECT_EQ(director->pickupsCollected, before + 1);
    EXPECT_FALSE(object);
}

// ---- explosive part ----

TEST_F(LevelMachinesTest, ACrateSetsOffExplosivePartsInRangeAndTheyChainButCratesDoNot)
{
    // Builds an armed part with a small sphere. The blast radius is a parameter because it decides
    // whether the explosion reaches a neighbour.
    auto explosive = [&](Vector3 at, float radius) {
        Ref<GameObject> object = Object("Explosive", at);
        object->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.2f);
        Body(object);
        Ref<Game::ExplosivePart> part = object->AddComponent<Game::ExplosivePart>();
        part->blastForce = 5;
        part->blastRadius = radius;
        part->triggerSpeed = 4;
        return part;
    };
    Ref<Game::ExplosivePart> near = explosive(Vector3(1, 0, 0), 2.5f);
    // Three units from the crate, this part is outside the crate's radius of 2, but it is two
    // units from the first part, which reaches 2.5. It can therefore go off only through the
    // chain.
    Ref<Game::ExplosivePart> chained = explosive(Vector3(3, 0, 0), 1);
    Ref<Game::ExplosivePart> far = explosive(Vector3(10, 0, 0), 1);
    Ref<GameObject> crateObject = Object("Crate", Vector3::get_zero());
    Ref<Game::ExplosiveCrate> crate = crateObject->AddComponent<Game::ExplosiveCrate>();
    crate->force = 10;
    crate->radius = 2;
    crate->impactThreshold = 5;
    RunFrames(1);
    // Called directly, so the crate's impact threshold plays no part here.
    crate->Explode();
    EXPECT_TRUE(near->exploded);
    EXPECT_TRUE(chained->exploded) << "in the first part's radius";
    EXPECT_FALSE(far->exploded);
    // The trigger speed of 4 has to be exceeded, so a hit at 4 does nothing and one at 4.5 sets
    // the part off.
    far->OnCollisionEnter(Hit(Vector3(0, 4, 0)));
    EXPECT_FALSE(far->exploded) << "exactly its trigger speed";
    far->OnCollisionEnter(Hit(Vector3(0, 4.5f, 0)));
    EXPECT_TRUE(far->exploded);
    RunFrames(1);
    EXPECT_FALSE(near) << "no collider set-up: gone at once";

    // The constructor takes the count and the method takes the threshold: 3 is not more than 3,
    // but it is more than 2.
    Ref<Game::ExplosionCountCheck> check = managed::New<Game::ExplosionCountCheck>(3);
    EXPECT_FALSE(check->IsExceeded(3)) << "a count equal to the threshold";
    EXPECT_TRUE(check->IsExceeded(2));
}
}  // namespace levelmachinetests

// Registers the class under the name the level description uses and makes its fields known by
// name; without these the references to the sounds would not reach the bank. It stands outside the
// namespace, so the class name is qualified.
MANAGED_REGISTER(levelmachinetests::MachineSoundBank, Game::kGameImage, "", "MachineSoundBank")
{
    MANAGED_FIELD(fanStart);
    MANAGED_FIELD(press);
}

// ---- force field ----

namespace levelmachinetests
{
class ForceFieldTest : public LevelMachinesTest
{
protected:
    // The kind is a plain number so that a test can also pass values that no kind has. The box
    // collider gives the bumper its solid body; the other kinds are mostly driven by direct calls.
    Ref<Game::ForceField> Field(const char* name, Vector3 at, int32_t kind)
    {
        Ref<GameObject> object = Object(name, at);
        object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<Game::ForceField> field = object->AddComponent<Game::ForceField>();
        field->kind = kind;
        return field;
    }

    // A free body of that mass with a sphere, away from everything else.
    Ref<Rigidbody> Ball(const char* name, Vector3 at, float mass)
    {
        Ref<GameObject> object = Object(name, at);
        object->AddComponent<ZelvoEngine::SphereCollider>();
        Ref<Rigidbody> body = Body(object);
        body->set_mass(mass);
        return body;
    }

    static Ref<ZelvoEngine::Collider> ColliderOf(const Ref<Rigidbody>& body)
    {
        // Gives one collider even if the body has several, so where it matters which one is meant,
        // a test asks for it by type.
        return body->get_gameObject()->GetComponent<ZelvoEngine::Collider>();
    }
};

TEST_F(ForceFieldTest, EachKindGivesItsForceByPositionAndTime)
{
    Ref<Game::ForceField> field = Field("Field", Vector3(0, 0, 0), Game::ForceField::kSteadyPush);
    const float pi = 3.14159265f;
    const struct
    {
        int32_t kind;
        float angle;
        bool falloff;
        int32_t pattern;
        Vector3 at;
        float t;
        Vector3 force;
        const char* what;
    } cases[] = {
        {0, 90, false, 0, Vector3(3, 0, 0), 0, Vector3(0, 5, 0), "straight up, anywhere"},
        {0, 90, true, 0, Vector3(0.5f, 0, 0), 0, Vector3(0, 5, 0), "full within one unit"},
        {0, 90, true, 0, Vector3(4, 0, 0), 0, Vector3(0, 1.25f, 0), "a quarter at four units"},
        {0, 90, true, 0, Vector3(200, 0, 0), 0, Vector3(0, 0.05f, 0), "a hundredth beyond a hundred units"},
        {1, 0, false, 0, Vector3(3, 2, 0), 0, Vector3(-5, 0, 0), "towards the offset point"},
        {2, 0, false, 0, Vector3(1, 0, 0), pi / 2, Vector3(5, 0, 0), "sine"},
        {2, 0, false, 1, Vector3(1, 0, 0), pi, Vector3(-5, 0, 0), "cosine"},
        {2, 0, false, 2, Vector3(1, 0, 0), pi, Vector3(5, 0, 0), "absolute cosine"},
        {2, 0, false, 3, Vector3(1, 0, 0), 0, Vector3(5, 0, 0), "absolute cosine too"},
        {2, 0, false, 4, Vector3(1, 0, 0), 0, Vector3(0, 0, 0), "an unknown pattern"},
        {3, 0, false, 0, Vector3(1, 0, 0), 0, Vector3(0, 0, 0), "the bumper pushes nothing"},
        {7, 0, false, 0, Vector3(1, 0, 0), 0, Vector3(0, 0, 0), "an unknown kind"},
    };
    // Works with the third unit row of the table: from (3, 2) to the offset point (0, 2) the
    // direction is straight along negative x, so the force is (-5, 0, 0).
    field->targetOffset = Vector3(0, 2, 0);
    for (const auto& c : cases)
    {
        // Every case sets all four settings again, so no row depends on the one before it.
        field->kind = c.kind;
        field->angle = c.angle;
        field->distanceFalloff = c.falloff;
        field->pattern = c.pattern;
        // The force is asked for directly, with place and time as arguments and no simulation.
        // With falloff, the strength of 5 is divided by the distance kept between 1 and 100: 5 / 4
        // = 1.25 at four units and 5 / 100 = 0.05 at two hundred.
        const Vector3 force = field->ForceAt(c.at, c.t);
        EXPECT_NEAR(force.x, c.force.x, 1e-4f) << c.what;
        EXPECT_NEAR(force.y, c.force.y, 1e-4f) << c.what;
        EXPECT_NEAR(force.z, c.force.z, 1e-4f) << c.what;
    }
}

TEST_F(ForceFieldTest, OnlyBodiesInsideArePushedOncePerColliderAndThePullMovesEveryMassAlike)
{
    Ref<Game::ForceField> field = Field("Field", Vector3(0, 0, 0), Game::ForceField::kSteadyPush);
    // The bodies stand ten units apart, away from the field's own box, so the physics reports no
    // contacts and just the enter calls below put them inside.
    Ref<Rigidbody> light = Ball("Light", Vector3(0, 10, 0), 1);
    Ref<Rigidbody> heavy = Ball("Heavy", Vector3(0, 20, 0), 4);
    Ref<Rigidbody> twin = Ball("Twin", Vector3(0, 30, 0), 1);
    Ref<ZelvoEngine::Collider> twinBox = twin->get_gameObject()->AddComponent<ZelvoEngine::BoxCollider>();
    Ref<Rigidbody> outside = Ball("Outside", Vector3(0, 40, 0), 1);
    Ref<GameObject> bodiless = Object("Bodiless", Vector3(0, 50, 0));
    field->OnTriggerEnter(ColliderOf(light));
    field->OnTriggerEnter(ColliderOf(heavy));
    field->OnTriggerEnter(twin->get_gameObject()->GetComponent<ZelvoEngine::SphereCollider>());
    field->OnTriggerEnter(twinBox);
    field->OnTriggerEnter(bodiless->AddComponent<ZelvoEngine::SphereCollider>());
    // One entry for the light body, one for the heavy and two for the twin make 4. An object
    // without a rigid body cannot be pushed and is not listed.
    ASSERT_EQ(field->objectsInside->get_Count(), 4) << "the twin twice, the bodiless object never";
    RunFrames(6);
    ASSERT_GT(light->get_velocity().x, 0);
    EXPECT_NEAR(heavy->get_velocity().x, light->get_velocity().x / 4, 1e-4f) << "a force: a quarter for four times the mass";
    EXPECT_NEAR(twin->get_velocity().x, 2 * light->get_velocity().x, 1e-4f) << "pushed once per collider";
    EXPECT_EQ(outside->get_velocity().x, 0);

    // An exit removes one entry and not all entries of the body, so the twin stays inside through
    // its sphere.
    field->OnTriggerExit(twinBox);
    EXPECT_EQ(field->objectsInside->get_Count(), 3);
    field->kind = Game::ForceField::kPullToPoint;
    // The point is a million units up, so the direction is the same for all three bodies despite
    // their different heights.
    field->targetOffset = Vector3(0, 1.0e6f, 0);
    // The speeds from the steady push are cleared so that the comparison below shows the pull
    // alone.
    for (const Ref<Rigidbody>& body : {light, heavy, twin})
        body->set_velocity(Vector3::get_zero());
    RunFrames(6);
    ASSERT_GT(light->get_velocity().y, 0);
    EXPECT_NEAR(heavy->get_velocity().y, light->get_velocity().y, 1e-4f) << "an acceleration: every mass alike";
    EXPECT_NEAR(twin->get_velocity().y, light->get_velocity().y, 1e-4f) << "its one collider left inside";
}

TEST_F(ForceFieldTest, ComponentNamesAdmitTheCarriersOrTheOthersOncePerMatchingName)
{
    Ref<Game::ForceField> field = Field("Field", Vector3(0, 0, 0), Game::ForceField::kSteadyPush);
    field->componentNames->Add(LmText("SphereCollider"));
    field->componentNames->Add(LmText("BoxCollider"));
    Ref<Rigidbody> sphereOnly = Ball("SphereOnly", Vector3(0, 10, 0), 1);
    Ref<Rigidbody> both = Ball("Both", Vector3(0, 20, 0), 1);
    both->get_gameObject()->AddComponent<ZelvoEngine::BoxCollider>();
    const struct
    {
        int32_t mode;
        Ref<Rigidbody> body;
        // In mode 0 a body is listed once for each name it carries: 1 for the sphere alone, 2 for
        // both colliders. In mode 1 it is once for each name it lacks: the sphere alone lacks the
        // box, giving 1, and the other lacks nothing, giving 0. An unknown mode admits none.
        int32_t listed;
    } cases[] = {{1, sphereOnly, 1}, {1, both, 0}, {0, sphereOnly, 1}, {0, both, 2}, {2, both, 0}};
    for (const auto& c : cases)
    {
        // Cleared for each case, since entries would otherwise add up from row to row.
        field->objectsInside->Clear();
        field->filterMode = c.mode;
        field->OnTriggerEnter(ColliderOf(c.body));
        EXPECT_EQ(field->objectsInside->get_Count(), c.listed) << "mode " << c.mode;
    }
}

TEST_F(ForceFieldTest, ABumperThrowsABodyHittingItsSideOutAtItsStrengthButNotOneLandingOnTop)
{
    Ref<Game::ForceField> side = Field("SideBumper", Vector3(0, 0, 0), Game::ForceField::kBumper);
    // Twenty units away from the first, so the two bodies cannot meet.
    Ref<Game::ForceField> top = Field("TopBumper", Vector3(20, 0, 0), Game::ForceField::kBumper);
    ASSERT_EQ(side->strength, 5);
    // The ball comes in from the side at 3, slower than the bumper's strength of 5, so its speed
    // on leaving has to be raised and not merely reversed.
    Ref<Rigidbody> thrown = Ball("Thrown", Vector3(2, 0, 0), 1);
    thrown->set_velocity(Vector3(-3, 0, 0));
    Ref<Rigidbody> landing = Ball("Landing", Vector3(20, 2, 0), 1);
    // Needed because Body switches gravity off; this ball has to fall onto the top face.
    landing->set_useGravity(true);
    RunFrames(60);
    EXPECT_NEAR(thrown->get_velocity().x, 5, 0.05f) << "out at the bumper's strength";
    EXPECT_NEAR(thrown->get_velocity().y, 0, 0.05f);
    EXPECT_LT(landing->get_velocity().get_magnitude(), 1) << "at rest on the top face";
    // A unit box and a sphere of radius 0.5 put the resting centre at 0.5 + 0.5 = 1.
    EXPECT_NEAR(landing->get_transform()->get_position().y, 1, 0.1f);

    // A fast hit leaves faster than the strength: the part along the normal keeps its size.
    const Vector3 kept = side->BounceVelocity(Vector3(-8, 1, 0), Vector3(1, 0, 0));
    // The normal part of -8 is turned round to 8 and kept, as it is above the strength of 5; the
    // ball that came in at 3 was raised to 5 instead.
    EXPECT_FLOAT_EQ(kept.x, 8);
    EXPECT_FLOAT_EQ(kept.y, 1) << "the tangential part stays";
}
}  // namespace levelmachinetests
