// Zones in the player: the disc and cone meshes built in code, the zone's trigger spheres and its
// switch animation, the relay's contact messages, and the batcher that draws every zone with one
// skinned mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/ZoneConeMesh.h"
#include "Game/Utility/ZoneDiscMesh.h"
#include "Game/Utility/ZoneTriggerRelay.h"
#include "Game/Utility/ZoneVisualBatcher.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace zoneplayertests
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

// Counts the zone contact messages that reach its object.
class ZoneContactProbe : public ZelvoEngine::MonoBehaviour
{
    // The class needs the registration further down and its name in SetUp's script list, because
    // the tests add it as a component like the game's own scripts.
    MANAGED_CLASS(ZoneContactProbe, ZelvoEngine::MonoBehaviour)
public:
    int32_t contacts = 0;
    void OnZoneContact() { ++contacts; }
};

// The level holds one bare object and no zone, so each test makes its zones, meshes and batcher in
// code and decides when they are set up. Most calls go straight to the scripts; RunFrames is used
// where an animation, an update or a removal has to take place.
class ZonePlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"ColliderSetup", "ZoneTriggerRelay", "ZoneDiscMesh", "ZoneConeMesh", "ZoneVisualBatcher", "ZoneContactProbe"},
            R"({"name": "Ground", "components": [{"class": "Transform"}]})")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    // A batcher that finds another one registered removes itself, so an instance left over from
    // one test could cost the next test its batcher.
    void TearDown() override { Game::ZoneVisualBatcher::instance = nullptr; }

    // The filter and the renderer go on before T, so they are there whenever T looks for them.
    // Rebuild is left to the caller, who first sets the fields it is to read.
    template <class T>
    Ref<T> MeshObject(const char* name)
    {
        Ref<GameObject> object = GameObject::Create(Text(name));
        object->AddComponent<ZelvoEngine::MeshFilter>();
        object->AddComponent<ZelvoEngine::MeshRenderer>();
        return object->AddComponent<T>();
    }
    // The outline needs just a filter: the mesh script puts the outline's mesh in it, and the
    // tests read it from there.
    Ref<GameObject> OutlineObject()
    {
        Ref<GameObject> object = GameObject::Create(Text("Outline"));
        object->AddComponent<ZelvoEngine::MeshFilter>();
        return object;
    }
    // Fields other than kind keep their defaults and SetUp is not called, so a test can change
    // settings before anything is made from them.
    Ref<Game::ColliderSetup> Zone(const char* name, int32_t kind, Vector3 at)
    {
        Ref<GameObject> object = GameObject::Create(Text(name));
        object->get_transform()->set_position(at);
        Ref<Game::ColliderSetup> zone = object->AddComponent<Game::ColliderSetup>();
        zone->kind = kind;
        return zone;
    }
    // A zone with a visual object and colliders set up, off.
    Ref<Game::ColliderSetup> ZoneWithVisual(int32_t kind, bool keepCollidersEnabled = false)
    {
        Ref<Game::ColliderSetup> zone = Zone("Zone", kind, Vector3(3, 2, 0));
        zone->useColliders = true;
        zone->keepCollidersEnabled = keepCollidersEnabled;
        // A batcher would work this out as size plus outline width, 1 + 0.3 with the defaults.
        // There is none here, so it is given by hand, and 1.3 is the radius the tests expect of a
        // zone that is fully on.
        zone->activeRadius = 1.3f;
        zone->visual = GameObject::Create(Text("Visual"))->get_transform();
        // The visual has no parent, so its local position is its world position, and its z tells
        // the tests whether the zone is in view (0) or put away (-100).
        zone->visual->set_localPosition(Vector3(3, 2, 0));
        if (kind == Game::ColliderSetup::kConeZone)
            zone->capVisual = GameObject::Create(Text("Cap"))->get_transform();
        // Called last, since it takes the visuals and settings assigned above as they are now and
        // puts the visual of an off zone out of view.
        zone->SetUp();
        return zone;
    }
    static ::Mesh& NativeMesh(const Ref<ZelvoEngine::Mesh>& mesh)
    {
        return *static_cast<::Mesh*>(::Object::IDToPointer(mesh->GetInstanceID()));
    }
    // Indices lie three to a triangle: corner 2 of triangle 99 is entry 3 * 99 + 2 = 299, the last
    // of a disc's 300. Nothing checks the range, so a test checks the array's length first.
    static int32_t TriangleAt(const Ref<managed::Array<int32_t>>& indices, int32_t triangle, int32_t corner)
    {
        return indices->Data()[3 * triangle + corner];
    }
};
}  // namespace zoneplayertests

// The class name is given without its C++ namespace and has to match the one in SetUp's script
// list. OnZoneContact is registered so that the relay's message can find it by name.
MANAGED_REGISTER(zoneplayertests::ZoneContactProbe, Game::kGameImage, "", "ZoneContactProbe")
{
    MANAGED_FIELD(contacts);
    MANAGED_METHOD(OnZoneContact);
}

namespace zoneplayertests
{

TEST_F(ZonePlayerTest, ADiscOfAHundredSegmentsIsAFanAndItsOutlineTheSameMesh)
{
    Ref<Game::ZoneDiscMesh> disc = MeshObject<Game::ZoneDiscMesh>("Disc");
    disc->outlineObject = OutlineObject();
    // A value other than 1, to show that Rebuild overwrites it: the disc's size comes from the
    // scale of its transform, not from its vertices.
    disc->radius = 4;
    disc->Rebuild();
    EXPECT_EQ(disc->radius, 1.0f) << "a disc is built with unit radius";
    Ref<ZelvoEngine::Mesh> mesh = disc->meshFilter->get_sharedMesh();
    ASSERT_TRUE(mesh);
    // One centre and 100 rim points make 101 vertices, and 100 triangles make 300 indices.
    EXPECT_EQ(mesh->get_vertexCount(), 101);
    Ref<managed::Array<int32_t>> indices = mesh->get_triangles();
    ASSERT_EQ(indices->GetLength(), 300);
    // Triangle k is (0, k + 2, k + 1), with vertex 0 the centre. The last one wraps: for k = 99
    // the second corner would be 101, which does not exist, so it is rim point 1 again.
    EXPECT_EQ(TriangleAt(indices, 0, 0), 0);
    EXPECT_EQ(TriangleAt(indices, 0, 1), 2);
    EXPECT_EQ(TriangleAt(indices, 0, 2), 1);
    EXPECT_EQ(TriangleAt(indices, 99, 0), 0);
    EXPECT_EQ(TriangleAt(indices, 99, 1), 1);
    EXPECT_EQ(TriangleAt(indices, 99, 2), 100);
    Ref<managed::Array<Vector3>> points = mesh->get_vertices();
    EXPECT_FLOAT_EQ(points->Data()[1].x, 1);
    // Rim point i stands (i - 1) / 100 of a turn from the x axis, so point 26 is at 25 / 100, or
    // 90 degrees: (0, 1).
    EXPECT_NEAR(points->Data()[26].x, 0, 1e-6f) << "a quarter turn on";
    EXPECT_FLOAT_EQ(points->Data()[26].y, 1);
    Ref<ZelvoEngine::Mesh> outline = disc->outlineObject->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh();
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->get_vertexCount(), 101);
    EXPECT_EQ(outline->get_triangles()->GetLength(), 300);

    // The count is compared with the one before the second Rebuild and not with zero, so messages
    // logged earlier do not matter.
    const size_t errors = m_Log.CountContaining("segmentCount");
    disc->Rebuild();
    EXPECT_EQ(mesh->get_vertexCount(), 101) << "nothing changed: no new build";
    EXPECT_EQ(m_Log.CountContaining("segmentCount"), errors);
}

// A 16-bit mesh is held to 65535 vertices. A disc has one vertex more than segments, so it stops
// at 65534; a cone has two per segment, so it stops at 32767, which makes 65534 vertices. Both
// need at least 3 segments. The last case shows the difference in parity: a disc keeps 4, a cone
// takes 5.
TEST_F(ZonePlayerTest, SegmentCountsFromLevelDataAreClampedSoThatOneSixteenBitMeshHoldsThem)
{
    const struct
    {
        int32_t asked;
        int32_t disc;
        int32_t cone;
    } cases[] = {{0, 3, 3}, {1, 3, 3}, {-5, 3, 3}, {10000000, 65534, 32767}, {4, 4, 5}};
    for (const auto& c : cases)
    {
        Ref<Game::ZoneDiscMesh> disc = MeshObject<Game::ZoneDiscMesh>("Disc");
        disc->segmentCount = c.asked;
        // Taken just before the disc's Rebuild and compared before the cone's, so the cone's own
        // messages cannot enter the count. A disc logs one error when its count is changed and
        // none when it is kept, as with 4.
        const size_t before = m_Log.CountContaining("segmentCount");
        disc->Rebuild();
        EXPECT_EQ(disc->segmentCount, c.disc) << c.asked;
        EXPECT_EQ(disc->meshFilter->get_sharedMesh()->get_vertexCount(), c.disc + 1) << c.asked;
        EXPECT_EQ(m_Log.CountContaining("segmentCount"), before + (c.asked == c.disc ? 0 : 1)) << c.asked;

        Ref<Game::ZoneConeMesh> cone = MeshObject<Game::ZoneConeMesh>("Cone");
        cone->segmentCount = c.asked;
        cone->Rebuild();
        EXPECT_EQ(cone->segmentCount, c.cone) << c.asked;
        EXPECT_EQ(cone->meshFilter->get_sharedMesh()->get_vertexCount(), 2 * c.cone) << c.asked;
        EXPECT_LE(cone->meshFilter->get_sharedMesh()->get_vertexCount(), 65535);
    }
}

// With an opening of 90 degrees and radius 1, the cap's centre is 1 / cos 45 = 1.4142 from the
// apex and its radius is tan 45 = 1. The inner row is a straight line at height 1; the outer row
// runs along the cap's circle from one tangent point to the other.
TEST_F(ZonePlayerTest, TheDefaultConeRunsItsInnerRowAcrossAndClosesOnAUnitCap)
{
    Ref<Game::ZoneConeMesh> cone = MeshObject<Game::ZoneConeMesh>("Cone");
    // An odd value that Rebuild would have to overwrite if it worked out the outer radius without
    // an outline; it is checked again further down.
    cone->outerRadius = 7;
    cone->Rebuild();
    EXPECT_EQ(cone->segmentCount, 101) << "an even count takes one more";
    Ref<ZelvoEngine::Mesh> mesh = cone->meshFilter->get_sharedMesh();
    // Two rows of 101: vertices 0 to 100 are the inner one, 101 to 201 the outer one. Between them
    // lie 2 * (101 - 1) = 200 triangles, hence 600 indices.
    EXPECT_EQ(mesh->get_vertexCount(), 202);
    Ref<managed::Array<int32_t>> indices = mesh->get_triangles();
    EXPECT_EQ(indices->GetLength(), 600);
    Ref<managed::Array<Vector3>> points = mesh->get_vertices();
    EXPECT_NEAR(points->Data()[0].x, -1, 1e-5f);
    EXPECT_NEAR(points->Data()[0].y, 1, 1e-5f);
    EXPECT_NEAR(points->Data()[100].x, 1, 1e-5f);
    EXPECT_NEAR(points->Data()[100].y, 1, 1e-5f);
    EXPECT_NEAR(points->Data()[50].x, 0, 1e-5f) << "the row is straight and even";
    EXPECT_FLOAT_EQ(cone->capCentre.x, 0);
    EXPECT_NEAR(cone->capCentre.y, 1.4142135f, 1e-6f);
    // The first, a middle and the last vertex of the outer row, each one cap radius from the cap's
    // centre.
    for (const int32_t i : {101, 150, 201})
        EXPECT_NEAR((points->Data()[i] - cone->capCentre).get_magnitude(), 1, 1e-5f) << i;
    EXPECT_NEAR(points->Data()[101].x, -0.70710677f, 1e-5f) << "the outer row starts at the left tangent point";
    // Vertex 151 = 101 + 50 is the middle of the outer row, straight above the centre: 1.4142 + 1
    // = 2.4142.
    EXPECT_NEAR(points->Data()[151].y, 2.4142135f, 1e-5f) << "and passes over the top";
    // First half (k, n + k + e, k + 1); second half (n + i, n + i + 1, i + 1 or i).
    EXPECT_EQ(TriangleAt(indices, 0, 1), 101);
    // With n = 101, triangle 0 has e = 0 and so 101 in the middle, while triangle 50 has e = 1:
    // 101 + 50 + 1 = 152. Triangle 100 opens the second half with i = 0 and ends on i + 1 = 1;
    // triangle 199 has i = 99 and ends on i = 99.
    EXPECT_EQ(TriangleAt(indices, 50, 1), 152);
    EXPECT_EQ(TriangleAt(indices, 100, 2), 1);
    EXPECT_EQ(TriangleAt(indices, 199, 2), 99);
    EXPECT_EQ(cone->outerRadius, 7) << "without an outline the outer radius is left alone";

    cone->outlineObject = OutlineObject();
    cone->angle = 60;
    cone->Rebuild();
    // 0.5235988 is 30 degrees in radians, half the opening of 60. With radius 1 the cap radius is
    // 0.5774, and the outline width of 0.3 makes it 0.8774.
    EXPECT_NEAR(cone->outerRadius, std::tan(0.5235988f) + 0.3f, 1e-5f) << "the cap radius is R tan a, plus the width";
    Ref<ZelvoEngine::Mesh> outline = cone->outlineObject->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh();
    EXPECT_EQ(outline->get_vertexCount(), 202);
}

// Each case spoils one setting and leaves the other two valid, so the error can be pinned to it.
// At 180 degrees the half angle is 90, where the cap's centre, at radius / cos of the half angle,
// has no finite place.
TEST_F(ZonePlayerTest, ConeSettingsThatCannotCloseTheCapAreClampedWithOneErrorEach)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float angle, radius, height;
        const char* setting;
    } cases[] = {{nan, 1, 1, "angle"}, {180, 1, 1, "angle"}, {-20, 1, 1, "angle"}, {90, nan, 1, "radius"},
                 {90, -3, 1, "radius"}, {90, 1, std::numeric_limits<float>::infinity(), "height"}};
    for (const auto& c : cases)
    {
        Ref<Game::ZoneConeMesh> cone = MeshObject<Game::ZoneConeMesh>("Cone");
        cone->angle = c.angle;
        cone->radius = c.radius;
        cone->height = c.height;
        // The text counted starts with the object's name, so the error has to name both the object
        // and the setting. The cases share the name "Cone", hence the count from before Rebuild.
        const size_t before = m_Log.CountContaining(std::string("Cone: ") + c.setting);
        cone->Rebuild();
        EXPECT_EQ(m_Log.CountContaining(std::string("Cone: ") + c.setting), before + 1) << c.setting;
        Ref<managed::Array<Vector3>> points = cone->meshFilter->get_sharedMesh()->get_vertices();
        // A value that is not a number would spread from one setting into the vertices, so each
        // vertex is looked at and not just the settings.
        for (int32_t i = 0; i < points->GetLength(); ++i)
            ASSERT_TRUE(std::isfinite(points->Data()[i].x) && std::isfinite(points->Data()[i].y)) << c.setting << " " << i;
    }
}

TEST_F(ZonePlayerTest, SetUpGivesTheZoneATriggerChildWithItsSpheresAndARelay)
{
    Ref<Game::ColliderSetup> round = Zone("Round", Game::ColliderSetup::kRoundZone, Vector3(0, 0, 0));
    round->useColliders = true;
    round->activeRadius = 2;
    // A round zone gets one sphere, and the zone is off, so that sphere starts at the default
    // inactive radius although the active radius is 2.
    round->SetUp();
    ASSERT_TRUE(round->collider1);
    EXPECT_FALSE(round->collider2);
    EXPECT_TRUE(round->collider1->get_isTrigger());
    EXPECT_FLOAT_EQ(round->collider1->get_radius(), 0.2f) << "off: the inactive radius";
    Ref<ZelvoEngine::GameObject> child = round->collider1->get_gameObject();
    EXPECT_EQ(child->get_name()->ToUtf8(), "Round Triggers");
    EXPECT_EQ(child->get_transform()->get_parent(), round->get_transform());
    ASSERT_TRUE(round->relay);
    EXPECT_EQ(round->relay->get_owner(), round);

    Ref<Game::ColliderSetup> cone = Zone("Cone", Game::ColliderSetup::kConeZone, Vector3(5, 0, 0));
    cone->useColliders = true;
    // Set before SetUp, so the spheres are made at their active sizes with no switch or animation.
    // The cap's centre and the active radius are given by hand, as there is no batcher to work
    // them out.
    cone->active = true;
    cone->size = 3;
    cone->capCentre = Vector3(0, 1.5f, 0);
    cone->activeRadius = 1.1f;
    cone->SetUp();
    ASSERT_TRUE(cone->collider1 && cone->collider2 && cone->collider3);
    EXPECT_FALSE(cone->collider1->get_gameObject()->GetComponent<ZelvoEngine::Rigidbody>()) << "the player has no static objects";
    // The first sphere is the cap's: it takes the active radius and the cap's centre as they were
    // set. The other two get sizes of their own, 1.5 and 1.0 for this zone of size 3.
    EXPECT_FLOAT_EQ(cone->collider1->get_radius(), 1.1f);
    EXPECT_FLOAT_EQ(cone->collider1->get_center().y, 1.5f);
    EXPECT_FLOAT_EQ(cone->collider2->get_radius(), 1.5f);
    EXPECT_FLOAT_EQ(cone->collider2->get_center().y, 1.5f);
    EXPECT_FLOAT_EQ(cone->collider3->get_radius(), 1.0f);

    // A second SetUp takes the child it made rather than making another.
    Ref<ZelvoEngine::SphereCollider> first = cone->collider1;
    cone->SetUp();
    // Comparing the reference shows that the sphere itself was kept, and the child count shows
    // that no second trigger object was added beside it.
    EXPECT_EQ(cone->collider1, first);
    EXPECT_EQ(cone->get_transform()->get_childCount(), 1);

    // A cone child that lost spheres: one error, no colliders, no crash.
    ZelvoEngine::Object::DestroyImmediate(cone->collider3.Get());
    const size_t before = m_Log.CountContaining("fewer than three");
    cone->SetUp();
    EXPECT_EQ(m_Log.CountContaining("fewer than three"), before + 1);
    EXPECT_FALSE(cone->collider1);
}

TEST_F(ZonePlayerTest, SwitchingAnOffZoneOffStillRunsTheShrinkAndEndsOutOfView)
{
    Ref<Game::ColliderSetup> zone = ZoneWithVisual(Game::ColliderSetup::kRoundZone);
    // Changed after SetUp: the switch below reads the size when it runs, so the visual's scale is
    // 2 times the animation's factor.
    zone->size = 2;
    EXPECT_FLOAT_EQ(zone->visual->get_localPosition().z, -100) << "SetUp puts an off zone out of view";
    int switchedOff = 0;
    static const int kKey = 0;
    zone->onSwitchedOff = Game::ColliderSetup::Callback::FromCallable(&kKey, [&] { ++switchedOff; });
    // The zone is already off, yet the call is not ignored: the whole shrink runs and the callback
    // comes at its end, not at the call.
    zone->SetActive(false);
    EXPECT_FLOAT_EQ(zone->visual->get_localScale().x, 2) << "the first step: factor 1 at time 0";
    // After 9 frames the animation is still under way: a scale between 0.5 and 1.5 is a factor
    // between 0.25 and 0.75 of size 2. Another 12 frames, 21 in all, take it past its end.
    RunFrames(9);
    const float midway = zone->visual->get_localScale().x;
    EXPECT_GT(midway, 0.5f);
    EXPECT_LT(midway, 1.5f);
    EXPECT_EQ(switchedOff, 0);
    RunFrames(12);
    EXPECT_EQ(switchedOff, 1);
    // The scale goes back to full once the visual is out of view at z -100, so it is the position
    // and not the scale that hides an off zone.
    EXPECT_FLOAT_EQ(zone->visual->get_localScale().x, 2) << "the end leaves full scale";
    EXPECT_FLOAT_EQ(zone->visual->get_localPosition().z, -100);
    EXPECT_FLOAT_EQ(zone->visual->get_localPosition().x, 3) << "x and y kept";
    EXPECT_FLOAT_EQ(zone->collider1->get_radius(), 0.2f);

    zone->SetActive(true);
    EXPECT_FLOAT_EQ(zone->visual->get_localPosition().z, 0) << "switching on brings the visual back at once";
    // The sphere follows the animation too: it starts at 0, below even the inactive radius of 0.2,
    // and reaches 1.3 at the end.
    EXPECT_FLOAT_EQ(zone->collider1->get_radius(), 0.0f) << "the grow starts from nothing";
    RunFrames(21);
    EXPECT_FLOAT_EQ(zone->collider1->get_radius(), 1.3f);
    // Switching on does not call the switched-off callback, so the count stays at the one from the
    // shrink.
    EXPECT_EQ(switchedOff, 1);
}

// No frame is run in this test, so each result must be there when SetActive returns. The scales
// are the defaults, size 1 for the cone and 0.5 for its cap.
TEST_F(ZonePlayerTest, WithoutAnimationASwitchCompletesInItsFirstStep)
{
    Ref<Game::ColliderSetup> zone = ZoneWithVisual(Game::ColliderSetup::kConeZone);
    zone->animate = false;
    zone->SetActive(true);
    EXPECT_FLOAT_EQ(zone->visual->get_localScale().x, 1);
    EXPECT_FLOAT_EQ(zone->capVisual->get_localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(zone->collider1->get_radius(), 1.3f);
    EXPECT_TRUE(zone->collider2->get_enabled());
    zone->SetActive(false);
    EXPECT_FLOAT_EQ(zone->visual->get_localPosition().z, -100);
    // The two visuals of an off cone are put away on opposite sides: the cone at z -100, the cap
    // at z 100.
    EXPECT_FLOAT_EQ(zone->capVisual->get_localPosition().z, 100);
    EXPECT_FALSE(zone->collider1->get_enabled()) << "an off cone disables its spheres";
}

TEST_F(ZonePlayerTest, KeptCollidersOfAnOffConeStayEnabledAtTheInactiveRadius)
{
    Ref<Game::ColliderSetup> zone = ZoneWithVisual(Game::ColliderSetup::kConeZone, true);
    // Changed from the default of 0.2 after SetUp, so finding 0.4 shows that the switch reads the
    // setting anew and does not reuse what SetUp applied.
    zone->inactiveRadius = 0.4f;
    zone->SetActive(true);
    // 25 frames outlast the switch animation, so each switch starts from a finished one.
    RunFrames(25);
    zone->SetActive(false);
    RunFrames(25);
    for (const Ref<ZelvoEngine::SphereCollider>& sphere : {zone->collider1, zone->collider2, zone->collider3})
    {
        EXPECT_TRUE(sphere->get_enabled());
        EXPECT_FLOAT_EQ(sphere->get_radius(), 0.4f);
    }
    // A contact can switch such a zone on; the replay remembers it.
    EXPECT_FALSE(zone->get_Triggered());
    // The two switches above came from the test as a caller and left Triggered false. Going
    // through the relay is what sets it.
    zone->relay->ActivateOwner();
    EXPECT_TRUE(zone->IsActive());
    EXPECT_TRUE(zone->get_Triggered());
}

TEST_F(ZonePlayerTest, SetModeSwitchesTheZoneOnAndOff)
{
    Ref<Game::ColliderSetup> zone = ZoneWithVisual(Game::ColliderSetup::kRoundZone);
    // Mode 2 switches the zone on and mode 0 switches it off. The mode is stored and the switch
    // begins within the call; the frames after it are for the animation.
    zone->SetMode(2);
    EXPECT_EQ(zone->mode, 2);
    EXPECT_TRUE(zone->IsActive());
    RunFrames(25);
    EXPECT_FLOAT_EQ(zone->collider1->get_radius(), 1.3f);
    zone->SetMode(0);
    EXPECT_FALSE(zone->IsActive());
    RunFrames(25);
    EXPECT_FLOAT_EQ(zone->visual->get_localPosition().z, -100);
    EXPECT_FALSE(zone->get_Triggered()) << "switched by a caller, not by a contact";
}

// The relay's trigger methods are called directly, so no physics step is needed and each contact
// comes when the test wants it. The collider sits on a child and the probe on its parent, which
// shows how far up a message travels.
TEST_F(ZonePlayerTest, TheRelaySendsTheContactMessageToWhatEntersAndLeavesAnActiveZone)
{
    Ref<Game::ColliderSetup> round = ZoneWithVisual(Game::ColliderSetup::kRoundZone);
    Ref<ZelvoEngine::GameObject> visitor = ZelvoEngine::GameObject::Create(Text("Visitor"));
    Ref<ZoneContactProbe> probe = visitor->AddComponent<ZoneContactProbe>();
    Ref<ZelvoEngine::GameObject> piece = ZelvoEngine::GameObject::Create(Text("Piece"));
    piece->get_transform()->set_parent(visitor->get_transform());
    Ref<ZelvoEngine::SphereCollider> collider = piece->AddComponent<ZelvoEngine::SphereCollider>();

    // A message needs both sendMessages and an active zone. The first two calls each lack one of
    // them, and the third has both.
    round->relay->OnTriggerEnter(collider);
    EXPECT_EQ(probe->contacts, 0) << "the zone does not send messages";
    round->sendMessages = true;
    round->relay->OnTriggerEnter(collider);
    EXPECT_EQ(probe->contacts, 0) << "the zone is off";
    round->SetActive(true);
    round->relay->OnTriggerEnter(collider);
    EXPECT_EQ(probe->contacts, 1) << "entering goes upwards to the parent";
    round->relay->OnTriggerExit(collider);
    EXPECT_EQ(probe->contacts, 1) << "a round zone's leaving message goes to the collider's own object";
    // With a probe on the collider's own object, the leaving message is now heard there.
    Ref<ZoneContactProbe> own = piece->AddComponent<ZoneContactProbe>();
    round->relay->OnTriggerExit(collider);
    EXPECT_EQ(own->contacts, 1);

    // A cone: entering says nothing; leaving counts within the cap's reach or the opening.
    Ref<Game::ColliderSetup> cone = ZoneWithVisual(Game::ColliderSetup::kConeZone);
    cone->sendMessages = true;
    cone->coneAngle = 60;
    cone->SetActive(true);
    // Angles and distances are measured from the relay's object, which stands at the cone's tip.
    const Vector3 apex = cone->relay->get_transform()->get_position();
    cone->relay->OnTriggerEnter(collider);
    EXPECT_EQ(probe->contacts, 1);
    // Half the opening of 60 degrees is 30, so 29.5 counts and 30.5 does not, on either side. At
    // 120 degrees the visitor is far outside the opening, and only the reach decides: with the
    // defaults 0.5 + 0.3 = 0.8, so 0.79 counts and 0.81 does not.
    const float reach = cone->capSize + cone->outlineWidth;
    const struct
    {
        float degrees, distance;
        bool counts;
    } cases[] = {{29.5f, 5, true}, {30.5f, 5, false}, {-29.5f, 5, true}, {-30.5f, 5, false},
                 {120, reach - 0.01f, true}, {120, reach + 0.01f, false}};
    int expected = probe->contacts;
    for (const auto& c : cases)
    {
        const float radians = c.degrees * 0.017453292f;
        // Zero degrees points along y, and positive angles turn towards negative x. The z of 4 is
        // there to be ignored: at distance 0.79 it puts the visitor 3.16 away in depth, far past
        // the reach of 0.8, and the contact still has to count.
        visitor->get_transform()->set_position(apex + Vector3(-std::sin(radians), std::cos(radians), 4) * c.distance);
        // The collider's piece is kept at the visitor's own position, so the place worked out
        // above is the one the relay measures.
        piece->get_transform()->set_localPosition(Vector3(0, 0, 0));
        cone->relay->OnTriggerExit(collider);
        // Unlike the round zone's, a cone's leaving message reaches the parent's probe, so the
        // running total is read from there.
        expected += c.counts ? 1 : 0;
        EXPECT_EQ(probe->contacts, expected) << c.degrees << " degrees at " << c.distance;
    }
}

TEST_F(ZonePlayerTest, TheBatcherMergesARoundAndAConeZoneIntoSixBonesOfOneMesh)
{
    // The scene query finds the newest object first: the round zone is made last to come first.
    Ref<Game::ColliderSetup> cone = Zone("Cone", Game::ColliderSetup::kConeZone, Vector3(6, 0, 0));
    cone->segmentCount = 11;
    cone->size = 2;
    cone->coneAngle = 90;
    cone->coneHeight = 1;
    cone->useColliders = true;
    // A turn about z that the cone's visual has to take over from its zone; it is read back as 30
    // degrees below.
    cone->get_transform()->set_rotation(ZelvoEngine::Quaternion::Euler(0, 0, 30));
    Ref<Game::ColliderSetup> round = Zone("Round", Game::ColliderSetup::kRoundZone, Vector3(-4, 1, 0));
    round->size = 1.5f;
    round->segmentCount = 12;
    round->useColliders = true;

    // The prefabs carry no renderer: their meshes are merged into one, which the batcher's skinned
    // renderer draws.
    Ref<ZelvoEngine::GameObject> disc = ZelvoEngine::GameObject::Create(Text("DiscPrefab"));
    disc->AddComponent<ZelvoEngine::MeshFilter>();
    disc->AddComponent<Game::ZoneDiscMesh>();
    Ref<ZelvoEngine::GameObject> conePrefab = ZelvoEngine::GameObject::Create(Text("ConePrefab"));
    conePrefab->AddComponent<ZelvoEngine::MeshFilter>();
    conePrefab->AddComponent<Game::ZoneConeMesh>();
    Ref<ZelvoEngine::GameObject> outline = ZelvoEngine::GameObject::Create(Text("OutlinePrefab"));
    outline->AddComponent<ZelvoEngine::MeshFilter>();

    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(Text("Batcher"));
    // The host stays inactive until the three prefabs are assigned, so that the batcher does not
    // wake and build without them.
    host->SetActive(false);
    Ref<Game::ZoneVisualBatcher> batcher = host->AddComponent<Game::ZoneVisualBatcher>();
    batcher->discPrefab = disc;
    batcher->conePrefab = conePrefab;
    batcher->outlinePrefab = outline;
    host->SetActive(true);
    RunFrames(1);
    ASSERT_EQ(Game::ZoneVisualBatcher::instance, batcher);
    ASSERT_EQ(batcher->zones->get_Count(), 2);
    ASSERT_EQ(batcher->zones->get_Item(0), round);
    // A round zone gives one visual and a cone zone two, its cap before the cone itself. The
    // number in a name is the zone's place in the list, so cap and cone share 1.
    ASSERT_EQ(batcher->visuals->get_Count(), 3);
    EXPECT_EQ(batcher->visuals->get_Item(0)->get_name()->ToUtf8(), "Zone Disc 0");
    EXPECT_EQ(batcher->visuals->get_Item(1)->get_name()->ToUtf8(), "Zone Cap 1");
    EXPECT_EQ(batcher->visuals->get_Item(2)->get_name()->ToUtf8(), "Zone Cone 1");
    EXPECT_EQ(round->visual, batcher->visuals->get_Item(0)->get_transform());
    EXPECT_EQ(cone->capVisual, batcher->visuals->get_Item(1)->get_transform());
    EXPECT_EQ(cone->visual, batcher->visuals->get_Item(2)->get_transform());
    EXPECT_FLOAT_EQ(round->activeRadius, 1.8f) << "size plus outline width";
    EXPECT_NEAR(cone->activeRadius, 2.3f, 1e-5f) << "the cone's outer radius: cap radius R tan 45 plus the width";
    // The cap's centre is size / cos of half the angle: 2 / cos 45 = 2.8284.
    EXPECT_NEAR(cone->capCentre.y, 2.8284271f, 1e-5f);
    ASSERT_TRUE(round->collider1 && cone->collider3) << "the zones' colliders are set up";

    auto* renderer = static_cast<::SkinnedMeshRenderer*>(::Object::IDToPointer(batcher->skinnedRenderer->GetInstanceID()));
    ASSERT_NE(renderer, nullptr);
    // One bone for each of the three visuals and one for each of their outlines. The visuals'
    // bones come first, in the order of the list.
    ASSERT_EQ(renderer->GetBones().size(), 6u);
    const int32_t expectedBones[] = {round->visual->GetInstanceID(), cone->capVisual->GetInstanceID(), cone->visual->GetInstanceID()};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(renderer->GetBones()[size_t(i)], expectedBones[i]) << i;
    ::Mesh* mesh = renderer->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetSubMeshCount(), 2);
    // Disc 13 + cap 12 + cone 22 vertices, twice (the outlines).
    EXPECT_EQ(mesh->GetVertexCount(), 2u * (13 + 12 + 22));
    EXPECT_EQ(mesh->GetBindPoses().size(), 6u);
    std::vector<uint32_t> fill, outlines;
    mesh->GetTriangles(fill, 0);
    mesh->GetTriangles(outlines, 1);
    // Three indices per disc segment, 36 and 33, and 6 * 11 - 6 = 60 for the cone, 129 in all. The
    // outlines form the second submesh with as many.
    EXPECT_EQ(fill.size(), size_t(3 * 12 + 3 * 11 + 6 * 11 - 6));
    EXPECT_EQ(outlines.size(), fill.size());
    // The fills use vertices 0 to 46, so the first vertex of an outline is 47.
    EXPECT_EQ(*std::min_element(outlines.begin(), outlines.end()), 47u) << "outlines follow the fills";

    // Every frame the visuals go to their zones, keeping their own z; the outlines sit behind.
    round->get_transform()->set_position(Vector3(-2, 3, 7));
    RunFrames(1);
    const Vector3 at = round->visual->get_position();
    EXPECT_FLOAT_EQ(at.x, -2);
    EXPECT_FLOAT_EQ(at.y, 3);
    EXPECT_FLOAT_EQ(at.z, -100) << "an off zone's visual waits out of view";
    Ref<ZelvoEngine::GameObject> ownOutline = batcher->visuals->get_Item(0)->outlineObject;
    // The outline lies 0.5 further along z than its visual, -100 + 0.5, and is scaled by size plus
    // width, 1.5 + 0.3, so that its rim shows around the fill.
    EXPECT_FLOAT_EQ(ownOutline->get_transform()->get_position().z, -99.5f);
    EXPECT_FLOAT_EQ(ownOutline->get_transform()->get_localScale().x, 1.5f + 0.3f);
    EXPECT_NEAR(cone->visual->get_eulerAngles().z, 30, 1e-3f);

    // A second batcher removes itself; a rebuild replaces the visuals.
    Ref<ZelvoEngine::GameObject> second = ZelvoEngine::GameObject::Create(Text("Second"));
    second->AddComponent<Game::ZoneVisualBatcher>();
    RunFrames(1);
    // The reference tests false once its object has been destroyed. The whole object goes, not
    // just the extra batcher on it.
    EXPECT_FALSE(second);
    Ref<Game::ZoneDiscMesh> old = batcher->visuals->get_Item(0);
    batcher->BuildVisuals();
    // The old visuals are looked at after a frame, which gives their removal time to take effect.
    RunFrames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(batcher->visuals->get_Count(), 3);
    // Three visuals and three outlines. Had the rebuild kept the old ones, the root would hold
    // twelve children.
    EXPECT_EQ(batcher->visualRoot->get_transform()->get_childCount(), 6);
}

TEST_F(ZonePlayerTest, ASceneWithoutZonesGetsAnEmptyMeshOfTwoSubmeshes)
{
    // Added to an active object with no prefabs set: without zones there is nothing to make from
    // them.
    Ref<Game::ZoneVisualBatcher> batcher = ZelvoEngine::GameObject::Create(Text("Batcher"))->AddComponent<Game::ZoneVisualBatcher>();
    RunFrames(1);
    ASSERT_TRUE(batcher->skinnedRenderer);
    auto* renderer = static_cast<::SkinnedMeshRenderer*>(::Object::IDToPointer(batcher->skinnedRenderer->GetInstanceID()));
    ::Mesh* mesh = renderer->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    // Both submeshes, fills and outlines, exist even when empty, so the mesh keeps the same layout
    // as one with zones.
    EXPECT_EQ(mesh->GetSubMeshCount(), 2);
    std::vector<uint32_t> indices;
    mesh->GetTriangles(indices, 1);
    EXPECT_TRUE(indices.empty());
    EXPECT_TRUE(renderer->GetBones().empty());
    // Further frames run the batcher's update over its empty lists, and that must not throw
    // either.
    RunFrames(2);
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
}

TEST_F(ZonePlayerTest, AConePrefabWithoutAConeMeshLeavesThatZoneWithoutAVisual)
{
    Ref<Game::ColliderSetup> cone = Zone("Cone", Game::ColliderSetup::kConeZone, Vector3(0, 0, 0));
    Ref<ZelvoEngine::GameObject> disc = ZelvoEngine::GameObject::Create(Text("DiscPrefab"));
    disc->AddComponent<ZelvoEngine::MeshFilter>();
    disc->AddComponent<Game::ZoneDiscMesh>();
    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(Text("Batcher"));
    host->SetActive(false);
    Ref<Game::ZoneVisualBatcher> batcher = host->AddComponent<Game::ZoneVisualBatcher>();
    batcher->discPrefab = disc;
    // A prefab that exists but carries a disc mesh where a cone mesh is expected. The batcher has
    // to report it once and go on.
    batcher->conePrefab = disc;
    host->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(m_Log.CountContaining("carries no cone mesh"), 1u);
    // The cone's cap is not made either, although the disc prefab could supply it: the zone gets
    // both parts or neither.
    EXPECT_EQ(batcher->visuals->get_Count(), 0);
    EXPECT_FALSE(cone->visual);
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
}

// Zone settings come from level data: each that is not a number or out of range is replaced or
// clamped with one error before the visuals and the trigger spheres are made from it.
TEST_F(ZonePlayerTest, ZoneSettingsFromLevelDataAreCheckedBeforeTheVisualsAndSpheresUseThem)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Ref<Game::ColliderSetup> cone = Zone("Cone", Game::ColliderSetup::kConeZone, Vector3(0, 0, 0));
    cone->useColliders = true;
    // Values that are not numbers fall back to the defaults, size 1 and capSize 0.5. Negative ones
    // become 0, and an angle of 400 becomes 179, short of the 180 at which the cap cannot close.
    cone->size = nan;
    cone->outlineWidth = -1;
    cone->coneAngle = 400;
    cone->coneHeight = -2;
    cone->capSize = nan;
    cone->inactiveRadius = -0.5f;
    cone->segmentCount = 10000000;

    Ref<ZelvoEngine::GameObject> disc = ZelvoEngine::GameObject::Create(Text("DiscPrefab"));
    disc->AddComponent<ZelvoEngine::MeshFilter>();
    disc->AddComponent<Game::ZoneDiscMesh>();
    Ref<ZelvoEngine::GameObject> conePrefab = ZelvoEngine::GameObject::Create(Text("ConePrefab"));
    conePrefab->AddComponent<ZelvoEngine::MeshFilter>();
    conePrefab->AddComponent<Game::ZoneConeMesh>();
    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(Text("Batcher"));
    host->SetActive(false);
    Ref<Game::ZoneVisualBatcher> batcher = host->AddComponent<Game::ZoneVisualBatcher>();
    batcher->discPrefab = disc;
    batcher->conePrefab = conePrefab;
    host->SetActive(true);
    RunFrames(1);

    EXPECT_FLOAT_EQ(cone->size, 1.0f);
    EXPECT_FLOAT_EQ(cone->outlineWidth, 0);
    EXPECT_FLOAT_EQ(cone->coneAngle, 179);
    EXPECT_FLOAT_EQ(cone->coneHeight, 0);
    EXPECT_FLOAT_EQ(cone->capSize, 0.5f);
    EXPECT_FLOAT_EQ(cone->inactiveRadius, 0);
    // Each text has to turn up exactly once, so a setting used by both the visuals and the spheres
    // is not reported by each of them.
    for (const char* setting : {"size is not a number", "outlineWidth -1", "coneAngle 400", "coneHeight -2",
                                "capSize is not a number", "inactiveRadius -0.5"})
        EXPECT_EQ(m_Log.CountContaining(setting), 1u) << setting;
    ASSERT_EQ(batcher->visuals->get_Count(), 2);
    auto* renderer = static_cast<::SkinnedMeshRenderer*>(::Object::IDToPointer(batcher->skinnedRenderer->GetInstanceID()));
    ASSERT_NE(renderer->GetMesh(), nullptr);
    // Limits on single meshes would not be enough here. With n segments the cap has n + 1 vertices
    // and the cone 2n, and both are doubled by their outlines: 6n + 2. At the cone's own limit of
    // 32767 segments that would be 196604, so the count has to be held to 10922 or fewer for this
    // zone.
    EXPECT_LE(renderer->GetMesh()->GetVertexCount(), 65535u) << "the merged mesh stays within 16-bit indices";
    ASSERT_TRUE(cone->collider1 && cone->collider2 && cone->collider3);
    // The active radius is worked out from size, angle and width, three of the spoiled settings,
    // so a bad value let through would show up here.
    for (const Ref<ZelvoEngine::SphereCollider>& sphere : {cone->collider1, cone->collider2, cone->collider3})
        EXPECT_TRUE(std::isfinite(sphere->get_radius()) && sphere->get_radius() >= 0) << sphere->get_radius();
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
}
}  // namespace zoneplayertests
