/*
 * Spans a chain of hinged links from the object to its end anchor. Build checks the settings,
 * finds the child objects, fits the number of links to the distance, places and joins them, and
 * makes a connector for each gap. Update then stretches the connectors over the gaps. Game state
 * changes drive the rest: the start of a run attaches break handlers, and the intro or a return to
 * building may reset a torn chain. ClearChain saves the break forces before it destroys the links,
 * and the next Build puts them back.
 */
#include "Game/Contraption/LevelObjects/LinkChain.h"

#include <cmath>
#include <string>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/LevelObjects/RopeLink.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "Game/Utility/SettingCheck.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/HingeJoint.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::LinkChain, Game::kGameImage, "", "LinkChain")
{
    MANAGED_FIELD(linkPrefab);
    MANAGED_FIELD(connectorPrefab);
    MANAGED_FIELD(linkLength);
    MANAGED_FIELD(linkGap);
    MANAGED_FIELD(linkContainer).Private();
    MANAGED_FIELD(endAnchor).Private();
    MANAGED_FIELD(links).Private();
    MANAGED_FIELD(connectors).Private();
    MANAGED_FIELD(breakNotifiers).Private().NotSerialized();
    MANAGED_FIELD(savedBreakForces).Private();
    MANAGED_FIELD(hasFragileLinks).Private();
    MANAGED_STATIC_FIELD(breakAchievementReported).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDrawGizmos);
    MANAGED_METHOD(BuildChain);
    MANAGED_METHOD(ClearChain);
    MANAGED_METHOD(Build).Private();
    MANAGED_METHOD(DestroyLinks).Private();
    MANAGED_METHOD(UpdateConnectors).Private();
    MANAGED_METHOD(RepairIfBroken).Private();
    MANAGED_METHOD(WatchForBreaks).Private();
    MANAGED_METHOD(OnLinkBroken).Private();
    MANAGED_METHOD(OnGameStateChanged).Private();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;
using StateHub = TypedEventHub<GameStateChange>;
using LinkNotifierEvent = JointBreakNotifier::JointBreakEvent;

// Shared by all chains, so once one has handled a break during a run, the others do not report it
// again. Nothing in this class clears it.
bool LinkChain::breakAchievementReported = false;

namespace
{
constexpr float kDegreesPerRadian = 57.29578f;

Ref<managed::String> ChainText(const std::string& text) { return managed::String::FromUtf8(text); }

Ref<Transform> ChainChild(const Ref<Transform>& parent, const char* name) { return parent->Find(ChainText(name)); }

Ref<ZelvoEngine::Rigidbody> LinkBody(const Ref<Transform>& link)
{
    return link ? link->get_gameObject()->GetComponent<ZelvoEngine::Rigidbody>() : nullptr;
}

Ref<ZelvoEngine::HingeJoint> LinkHinge(const Ref<Transform>& link)
{
    return link ? link->get_gameObject()->GetComponent<ZelvoEngine::HingeJoint>() : nullptr;
}

// The angle in the xy plane. atan2 gives radians and Euler angles want degrees: (1, 1) gives
// 0.7854 and so 45. A zero vector gives 0.
float ChainAngle(const Vector3& v) { return std::atan2(v.y, v.x) * kDegreesPerRadian; }
}  // namespace

void LinkChain::Start()
{
    StateHub::AddListener(StateHub::Handler::FromMethod(Ref<LinkChain>(this), &LinkChain::OnGameStateChanged));
    Build();
}

// Start's listener must go, or the hub would keep calling a destroyed chain. Removal builds a
// second handler and relies on handlers of the same object and method comparing equal.
void LinkChain::OnDestroy()
{
    StateHub::RemoveListener(StateHub::Handler::FromMethod(Ref<LinkChain>(this), &LinkChain::OnGameStateChanged));
    StopWatching();
}

void LinkChain::Update() { UpdateConnectors(); }

// The gaps between the links, green and red by turns, for the level's author.
void LinkChain::OnDrawGizmos()
{
    if (!endAnchor || !links)
        return;
    Vector3 from = get_transform()->get_position();
    for (int32_t i = 0; i <= links->get_Count(); ++i)
    {
        const Ref<Transform> at = i < links->get_Count() ? links->get_Item(i) : endAnchor;
        if (!at)
            continue;
        ZelvoEngine::Gizmos::set_color(i % 2 == 0 ? ZelvoEngine::Color(0, 1, 0, 1) : ZelvoEngine::Color(1, 0, 0, 1));
        ZelvoEngine::Gizmos::DrawLine(from, at->get_position());
        from = at->get_position();
    }
}

// Link sizes come from level data: a length of zero or NaN would ask for boundless links.
void LinkChain::CheckSettings()
{
    linkLength = CheckSetting(linkLength, 0.01f, 1000.0f, 1.0f, "linkLength", this);
    linkGap = CheckSetting(linkGap, 0.0f, 1000.0f, 0.2f, "linkGap", this);
}

bool LinkChain::FindParts()
{
    linkContainer = ChainChild(get_transform(), kLinkContainerName);
    endAnchor = ChainChild(get_transform(), kEndAnchorName);
    if (!linkPrefab || !endAnchor || !linkContainer)
    {
        ReportSettingProblem(this, "link chain has no link prefab, link container or end anchor; nothing is built");
        return false;
    }
    return true;
}

void LinkChain::Build()
{
    CheckSettings();
    if (!FindParts())
        return;
    const Vector3 d = endAnchor->get_position() - get_transform()->get_position();
    // With length 1 and gap 0.2 the step is 1.2, so an end 5 units away gives 5 / 1.2 = 4.17 and 4
    // links. Their centres lie at 0.6, 1.8, 3 and 4.2 along the container.
    const float step = linkLength + linkGap;
    const float fit = std::floor(d.get_magnitude() / step);
    if (fit < 1)
    {
        ReportSettingProblem(this, "link chain's end is closer than one link; nothing is built");
        return;
    }
    if (fit > kMaxLinks)
        ReportSettingProblem(this, "link chain asks for more links than a chain may have; it is cut short");
    // The limit is applied while the count is still a float, because converting a float too large
    // for int32_t is undefined.
    const int32_t wanted = fit > kMaxLinks ? kMaxLinks : static_cast<int32_t>(fit);
    // Links come first because the connectors and saved break forces are matched to them.
    FitLinkCount(wanted);
    PlaceLinks(step);
    MakeConnectors();
    ApplySavedBreakForces();
    Ref<Transform> last = links->get_Item(links->get_Count() - 1);
    // PlaceLinks joins each link to the one before it; the end anchor's own hinge closes the
    // chain.
    if (Ref<ZelvoEngine::HingeJoint> endHinge = LinkHinge(endAnchor))
        endHinge->set_connectedBody(LinkBody(last));
    // One turn of the container aims the whole chain, as the links lie along its x axis. The angle
    // comes from world positions but is set as a local one; the two agree while this object is
    // unrotated.
    linkContainer->set_localEulerAngles(Vector3(0, 0, ChainAngle(d)));
    // Puts the anchor one gap past the last link's edge. In the example, with the container at the
    // object's origin, that is 4.2 + 0.5 + 0.2 = 4.9 instead of 5. It is still more than 4 steps
    // (4.8), so a rebuild finds 4 links again.
    endAnchor->set_position(last->get_position() + last->get_right() * (linkLength * 0.5f + linkGap));
    get_transform()->set_rotation(Quaternion::get_identity());
    // BuildChain can run outside play mode too; the run-time components are then left off.
    if (ZelvoEngine::Application::get_isPlaying())
        SetUpLinkProps();
    WatchForBreaks();
}

// Reuses the container's children and corrects the difference at the tail. With 4 wanted, 6
// children lose numbers 5 and 4, while 2 children gain Link2 and Link3.
void LinkChain::FitLinkCount(int32_t wanted)
{
    links = managed::New<managed::List<Ref<Transform>>>();
    for (int32_t i = 0; i < linkContainer->get_childCount(); ++i)
        links->Add(linkContainer->GetChild(i));
    while (links->get_Count() > wanted)
    {
        // Destroyed at once, not at the end of the frame, because ApplySavedBreakForces walks the
        // container's children later in the same build.
        ZelvoEngine::Object::DestroyImmediate(links->get_Item(links->get_Count() - 1)->get_gameObject().Get());
        links->RemoveAt(links->get_Count() - 1);
    }
    for (int32_t made = 0; links->get_Count() < wanted && made < kMaxLinks; ++made)
    {
        Ref<GameObject> link = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(linkPrefab.Get()));
        link->get_transform()->set_parent(linkContainer);
        link->set_name(ChainText(kLinkNamePrefix + std::to_string(links->get_Count())));
        links->Add(link->get_transform());
    }
}

void LinkChain::PlaceLinks(float step)
{
    bool missingHinge = false;
    for (int32_t i = 0; i < links->get_Count(); ++i)
    {
        Ref<Transform> link = links->get_Item(i);
        link->set_localPosition(Vector3::get_right() * (static_cast<float>(i) * step + step * 0.5f));
        link->set_localRotation(Quaternion::get_identity());
        Ref<ZelvoEngine::HingeJoint> hinge = LinkHinge(link);
        if (!hinge)
        {
            missingHinge = true;
            continue;
        }
        // The first link keeps the connected body it came with, as there is no link before it.
        if (i > 0)
            hinge->set_connectedBody(LinkBody(links->get_Item(i - 1)));
        // On later links the flag is off, so they keep their own connected anchor instead of one
        // worked out from the current positions.
        hinge->set_autoConfigureConnectedAnchor(i == 0);
    }
    if (missingHinge)
        ReportSettingProblem(this, "link chain's link has no hinge; that link hangs loose");
}

void LinkChain::MakeConnectors()
{
    // Connectors are made anew at each build. The old parent is destroyed at once, so a later
    // search by name finds the new one.
    if (Ref<Transform> old = ChainChild(get_transform(), kConnectorParentName))
        ZelvoEngine::Object::DestroyImmediate(old->get_gameObject().Get());
    Ref<Transform> parent = GameObject::Create(ChainText(kConnectorParentName))->get_transform();
    parent->set_parent(get_transform());
    parent->set_localPosition(Vector3::get_zero());
    if (connectors)
        connectors->Clear();
    else
        connectors = managed::New<managed::List<Ref<GameObject>>>();
    if (!connectorPrefab)
        return;
    for (int32_t l = 0; l <= links->get_Count(); ++l)
    {
        Ref<GameObject> connector = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(connectorPrefab.Get()));
        connector->set_name(ChainText(kConnectorNamePrefix + std::to_string(l)));
        connector->get_transform()->set_parent(parent);
        const Ref<Transform> at = l < links->get_Count() ? links->get_Item(l) : endAnchor;
        connector->get_transform()->set_position(at->get_position());
        connectors->Add(connector);
    }
}

void LinkChain::ApplySavedBreakForces()
{
    const int32_t saved = savedBreakForces ? savedBreakForces->get_Count() : 0;
    for (int32_t j = 0; j < linkContainer->get_childCount() && j < saved; ++j)
        if (Ref<ZelvoEngine::HingeJoint> hinge = LinkHinge(linkContainer->GetChild(j)))
        {
            const float force = savedBreakForces->get_Item(j);
            hinge->set_breakForce(force);
            // The test is strict: 0.05 marks the chain as fragile and 0.1 does not.
            // OnGameStateChanged then leaves a torn chain alone on the return to building.
            if (force < kFragileBreakForce)
                hasFragileLinks = true;
        }
}

void LinkChain::SetUpLinkProps()
{
    const int32_t count = links->get_Count();
    // The extra round handles the end anchor, and SetUp gets true for that object alone.
    for (int32_t i = 0; i <= count; ++i)
    {
        Ref<GameObject> object = (i < count ? links->get_Item(i) : endAnchor)->get_gameObject();
        if (Ref<PhysicsProp> old = object->GetComponent<PhysicsProp>())
            ZelvoEngine::Object::DestroyImmediate(old.Get());
        Ref<RopeLink> link = object->GetComponent<RopeLink>();
        if (!link)
            link = object->AddComponent<RopeLink>();
        link->SetUp(i == count);
    }
}

void LinkChain::ClearChain()
{
    if (!linkContainer)
        linkContainer = ChainChild(get_transform(), kLinkContainerName);
    if (!linkContainer)
        return;
    linkContainer->set_rotation(Quaternion::get_identity());
    DestroyLinks();
}

void LinkChain::DestroyLinks()
{
    // Forces are read before the links go, since the next Build gives them to the new links.
    savedBreakForces = managed::New<managed::List<float>>();
    for (int32_t i = 0; i < linkContainer->get_childCount(); ++i)
        if (Ref<ZelvoEngine::HingeJoint> hinge = LinkHinge(linkContainer->GetChild(i)))
            savedBreakForces->Add(hinge->get_breakForce());
    // Runs backwards because DestroyImmediate removes a child at once and shifts the ones after it
    // down.
    for (int32_t i = linkContainer->get_childCount() - 1; i >= 0; --i)
        ZelvoEngine::Object::DestroyImmediate(linkContainer->GetChild(i)->get_gameObject().Get());
    if (Ref<Transform> parent = ChainChild(get_transform(), kConnectorParentName))
        ZelvoEngine::Object::DestroyImmediate(parent->get_gameObject().Get());
}

// Connector l runs from the right edge of link l - 1 to the left edge of link l. The first starts
// at this object and the last ends at the anchor. An edge is half a link length from the centre
// along the link's own right axis, so it follows a swinging link.
void LinkChain::UpdateConnectors()
{
    if (!links || !connectors || !endAnchor)
        return;
    const int32_t count = links->get_Count();
    for (int32_t l = 0; l < connectors->get_Count() && l <= count; ++l)
    {
        Ref<GameObject> connector = connectors->get_Item(l);
        if (!connector)
            continue;
        Vector3 start = get_transform()->get_position();
        if (l > 0)
        {
            Ref<Transform> previous = links->get_Item(l - 1);
            start = previous->get_position() + previous->get_right() * (linkLength * 0.5f);
        }
        Vector3 end = endAnchor->get_position();
        if (l < count)
        {
            Ref<Transform> next = links->get_Item(l);
            end = next->get_position() - next->get_right() * (linkLength * 0.5f);
        }
        const Vector3 v = end - start;
        Ref<Transform> transform = connector->get_transform();
        transform->set_position(start + Vector3::get_forward() * 0.01f);
        transform->set_eulerAngles(Vector3(0, 0, ChainAngle(v)));
        // A narrow gap gives a wide connector: a gap of 0.2 scales x to 0.8, and one of 1 or more
        // gives 0.01 on each axis.
        const float length = v.get_magnitude();
        // A torn gap stretches past one unit: its connector shrinks away.
        transform->set_localScale(length < 1 ? Vector3(1 - length, 1, 1) : Vector3(0.01f, 0.01f, 0.01f));
    }
}

void LinkChain::RepairIfBroken()
{
    if (!links || !endAnchor)
        return;
    // A joint that breaks is taken off its object, so a missing hinge means a torn link. One
    // missing hinge resets all links and the end, not just the torn one.
    bool whole = static_cast<bool>(LinkHinge(endAnchor));
    for (int32_t i = 0; whole && i < links->get_Count(); ++i)
        whole = links->get_Item(i) && LinkHinge(links->get_Item(i));
    if (whole)
        return;
    for (int32_t i = 0; i < links->get_Count(); ++i)
        if (Ref<Transform> link = links->get_Item(i))
            if (Ref<RopeLink> rope = link->get_gameObject()->GetComponent<RopeLink>())
                rope->StartReset();
    if (Ref<RopeLink> end = endAnchor->get_gameObject()->GetComponent<RopeLink>())
        end->StartReset();
}

void LinkChain::WatchForBreaks()
{
    Ref<managed::String> id = ChainText(kBreakAchievementId);
    if (id->get_Length() == 0)
        return;
    Ref<SecondaryXmlStore> records = SecondaryXmlStore::get_Instance();
    if (records && records->DictionaryLookupOrDefault(id).Completed)
        return;
    // Build and the start of a run both come here, so earlier handlers are removed first;
    // otherwise one break would be handled twice.
    StopWatching();
    breakNotifiers = managed::New<managed::List<Ref<JointBreakNotifier>>>();
    GetComponentsInChildren<JointBreakNotifier>(true, breakNotifiers);
    for (int32_t i = 0; i < breakNotifiers->get_Count(); ++i)
        if (Ref<JointBreakNotifier> notifier = breakNotifiers->get_Item(i))
            notifier->onJointBreak = LinkNotifierEvent::Combine(
                notifier->onJointBreak, LinkNotifierEvent::FromMethod(Ref<LinkChain>(this), &LinkChain::OnLinkBroken));
}

// Keeps the list, so it may be called repeatedly: removing a handler that is no longer attached
// changes nothing.
void LinkChain::StopWatching()
{
    for (int32_t i = 0; breakNotifiers && i < breakNotifiers->get_Count(); ++i)
        if (Ref<JointBreakNotifier> notifier = breakNotifiers->get_Item(i))
            notifier->onJointBreak = LinkNotifierEvent::Remove(
                notifier->onJointBreak, LinkNotifierEvent::FromMethod(Ref<LinkChain>(this), &LinkChain::OnLinkBroken));
}

// The first break ends the watch on the whole chain, whatever the game state, so further links
// tearing are silent until WatchForBreaks attaches the handlers again. Report and sound need a run
// in progress.
void LinkChain::OnLinkBroken(Ref<JointBreakNotifier>)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    const int32_t state = director ? director->get_GameState() : GameState::None;
    if (state == GameState::Running || state == GameState::OverviewFromRunning)
    {
        if (!breakAchievementReported)
            if (Ref<AchievementReporter> reporter = AchievementReporter::get_Instance())
                reporter->ReportProgress(ChainText(kBreakAchievementId), 100);
        breakAchievementReported = true;
        const Vector3 at = get_transform()->get_position();
        Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
        Ref<SoundPlayer> player = SoundPlayer::get_Instance();
        if (sounds && player && sounds->chainSnap)
            player->PlayAtPosition(sounds->chainSnap, at.x, at.y, at.z);
    }
    StopWatching();
}

// A paused run counts as a run when the game returns to building. The repair during the intro
// takes no notice of hasFragileLinks; the one on the return to building does.
void LinkChain::OnGameStateChanged(GameStateChange change)
{
    const int32_t n = change.newState;
    const int32_t p = change.previousState;
    if (n == GameState::Running && p == GameState::Building)
        WatchForBreaks();
    else if (n == GameState::IntroPan && p == GameState::IntroHold)
        RepairIfBroken();
    else if ((n == GameState::Building || n == GameState::AddingCollectedParts) &&
             (p == GameState::Running || p == GameState::PausedRunning) && !hasFragileLinks)
        RepairIfBroken();
}
}  // namespace Game
