// Physic materials: what reaches the kit, the default material, and the
// friction and bounce that two touching materials combine to.

#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"

using namespace physics3d;

namespace
{
// Physic materials made for one test and destroyed with it.
class MaterialFixture
{
public:
    // A test holds this as a member, so it runs after TearDown but before the base fixture is
    // destroyed. Materials made here must not be destroyed by the test itself, or they would be
    // destroyed twice.
    ~MaterialFixture()
    {
        for (PhysicMaterial* material : m_Materials)
            DestroySingleObject(material);
    }
    // The material comes back reset and named but not awoken. Tests that want its values in the
    // kit set them first and then call AwakeFromLoad. The name is a label, not a key: making a
    // second material of the same name gives a new object.
    PhysicMaterial& Make(const char* name)
    {
        PhysicMaterial* material = static_cast<PhysicMaterial*>(
            Object::CreateByClassID(kPhysicMaterialClassID, 0, kMemBaseObject, kCreateObjectDefault));
        material->Reset();
        material->SetName(name);
        m_Materials.push_back(material);
        return *material;
    }

private:
    std::vector<PhysicMaterial*> m_Materials;
};

// Reads the values back from the current scene through the material's index, so a test sees what
// the kit holds and not the object's own fields. The looked-up material is not checked for null,
// so the index must already be a real one.
MaterialDesc KitDesc(PhysicMaterial& material)
{
    MaterialDesc desc;
    GetPhysicsScene()->getMaterialFromIndex(material.GetMaterialIndex())->saveToDesc(desc);
    return desc;
}

class PhysicMaterialTest : public FakeKitTest
{
protected:
    MaterialFixture m_Materials;
};

TEST_F(PhysicMaterialTest, BouncinessIsClampedAndAnisotropyNeedsALongEnoughDirection)
{
    PhysicMaterial& material = m_Materials.Make("rubber");
    // NaN needs its own row because every comparison with it is false, so a clamp written as plain
    // comparisons could let it through. It must come out as 0.
    const struct
    {
        float bounciness;
        float restitution;
    } bounces[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}, {NAN, 0.0f}};
    for (const auto& c : bounces)
    {
        material.SetBounciness(c.bounciness);
        material.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_FLOAT_EQ(KitDesc(material).restitution, c.restitution) << c.bounciness;
    }
    // The direction is 0.05 long, which is too short to be used, so the anisotropic flag stays
    // off. At length 2 the flag is set, and the kit receives the direction scaled to length 1.
    material.SetFrictionDirection2(Vector3f(0, 0.05f, 0));
    material.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(KitDesc(material).flags & kMaterialAnisotropic, 0u);
    material.SetFrictionDirection2(Vector3f(0, 2, 0));
    material.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(KitDesc(material).flags & kMaterialAnisotropic, uint32_t(kMaterialAnisotropic));
    EXPECT_EQ(KitDesc(material).dirOfAnisotropy, Vec3(0, 1, 0));
}

TEST_F(PhysicMaterialTest, AwakingAgainKeepsTheIndexAndUnusableValuesAreReplaced)
{
    PhysicMaterial& material = m_Materials.Make("ice");
    material.AwakeFromLoad(kDefaultAwakeFromLoad);
    // Shapes refer to a material by its index, so awaking a second time has to update the entry in
    // place. A new index would leave existing shapes on the old values.
    const MaterialIndex index = material.GetMaterialIndex();
    // Both values are out of range: friction -1 reaches the kit as 0 and combine mode 9 as
    // average. Each replacement is logged, so neither passes unnoticed.
    material.SetDynamicFriction(-1.0f);
    material.SetFrictionCombine(9);
    material.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(material.GetMaterialIndex(), index);
    EXPECT_FLOAT_EQ(KitDesc(material).dynamicFriction, 0.0f);
    EXPECT_EQ(KitDesc(material).frictionCombineMode, kCombineAverage);
    EXPECT_TRUE(m_Log.Contains("is not a usable friction"));
    EXPECT_TRUE(m_Log.Contains("is not a combine mode"));
}

TEST_F(PhysicMaterialTest, ColliderCreatedBeforeItsMaterialWokeGetsARealIndex)
{
    PhysicMaterial& material = m_Materials.Make("grip"); // never awoken
    material.SetStaticFriction(0.9f);
    GameObject& gameObject = Create("box");
    BoxCollider& box = *static_cast<BoxCollider*>(AddComponentByName(gameObject, "BoxCollider", nullptr));
    // The material is assigned while the collider is disabled, so enabling it has to bring up a
    // shape for a material that has no awake behind it.
    box.SetEnabled(false);
    box.SetMaterial(&material);
    box.SetEnabled(true);
    ASSERT_NE(box.GetShape(), nullptr);
    const MaterialIndex index = box.GetShape()->getMaterial();
    // 0xFFFF is the index that must not reach the shape. The lookup below then shows that the
    // index leads to an existing kit material.
    EXPECT_NE(index, 0xFFFF);
    ASSERT_NE(GetPhysicsScene()->getMaterialFromIndex(index), nullptr);
    // KitDesc goes through the material's own index, so the material itself was registered with
    // its friction of 0.9, although the test never awoke it.
    EXPECT_FLOAT_EQ(KitDesc(material).staticFriction, 0.9f);
}

TEST_F(PhysicMaterialTest, DefaultMaterialReachesCollidersWithoutOne)
{
    PhysicMaterial& material = m_Materials.Make("default");
    material.SetDynamicFriction(0.15f);
    Manager().SetDefaultMaterial(&material);
    MaterialDesc defaults;
    // The default material lives at index 0 of the scene. Setting it copies its values there at
    // once, without an awake.
    GetPhysicsScene()->getMaterialFromIndex(0)->saveToDesc(defaults);
    EXPECT_FLOAT_EQ(defaults.dynamicFriction, 0.15f);
    material.SetDynamicFriction(0.25f);
    // Changing the value later takes an awake to reach the kit, and that awake has to refresh
    // index 0 as well: the 0.15 there becomes 0.25.
    material.AwakeFromLoad(kDefaultAwakeFromLoad);
    GetPhysicsScene()->getMaterialFromIndex(0)->saveToDesc(defaults);
    EXPECT_FLOAT_EQ(defaults.dynamicFriction, 0.25f);
}

TEST_F(PhysicMaterialTest, StoredFieldsRoundTripAndTheOldBounceNameIsKnown)
{
    PhysicMaterial& material = m_Materials.Make("stored");
    material.SetDynamicFriction(0.3f);
    material.SetBounciness(0.7f);
    material.SetBounceCombine(kCombineMax);
    material.SetFrictionDirection2(Vector3f(1, 2, 3));
    std::vector<uint8_t> stored = WriteObject(material);
    PhysicMaterial& copy = m_Materials.Make("copy");
    // Reading overwrites everything the copy had, its name included, so "copy" turns into
    // "stored".
    ReadObject(copy, stored);
    EXPECT_STREQ(copy.GetName(), "stored");
    EXPECT_FLOAT_EQ(copy.GetDynamicFriction(), 0.3f);
    EXPECT_FLOAT_EQ(copy.GetBounciness(), 0.7f);
    EXPECT_EQ(copy.GetBounceCombine(), kCombineMax);
    EXPECT_EQ(copy.GetFrictionDirection2(), Vector3f(1, 2, 3));
    // The lookup takes the class name and the current field name. Exactly one old spelling is
    // expected, and it has to match letter for letter.
    std::vector<const char*> oldNames = GetRenamedFieldOldNames("PhysicMaterial", "bounciness");
    ASSERT_EQ(oldNames.size(), 1u);
    EXPECT_STREQ(oldNames[0], "bouncyness");
}

TEST_F(PhysicMaterialTest, SceneResetKeepsMaterialValues)
{
    PhysicMaterial& material = m_Materials.Make("kept");
    material.SetDynamicFriction(0.35f);
    material.AwakeFromLoad(kDefaultAwakeFromLoad);
    // Another scene name after the reset proves that the scene was really replaced. Otherwise the
    // material checks below could pass on the old one.
    const std::string before = FakeMainScene().Name();
    Manager().ResetSceneAfterUnload();
    EXPECT_NE(FakeMainScene().Name(), before);
    ASSERT_NE(material.GetKitMaterial(), nullptr);
    EXPECT_FLOAT_EQ(KitDesc(material).dynamicFriction, 0.35f);
    // The new scene needs the contact report set again, as it starts out without what the old one
    // was given.
    EXPECT_NE(GetPhysicsScene()->getUserContactReport(), nullptr);
}

// ---- friction and bounce in the simulation ----

class MaterialSimulationTest : public BulletKitTest
{
protected:
    MaterialFixture m_Materials;

    // A wide floor of friction 0.2 (average combine) and restitution 0.
    GameObject& Floor()
    {
        // The floor is 1 thick and centred on the origin, so its top is at 0.5. Static and dynamic
        // friction are equal, so a body meets the same 0.2 whether it sticks or slides.
        PhysicMaterial& floorMaterial = m_Materials.Make("floor");
        floorMaterial.SetDynamicFriction(0.2f);
        floorMaterial.SetStaticFriction(0.2f);
        floorMaterial.AwakeFromLoad(kDefaultAwakeFromLoad);
        GameObject& floor = Create("floor", {"BoxCollider"});
        Get<BoxCollider>(floor).SetSize(Vector3f(200, 1, 200));
        Get<BoxCollider>(floor).SetMaterial(&floorMaterial);
        return floor;
    }

    // Sets bounce only; the friction stays as Reset left it. Every call makes another material, so
    // two of them can differ in bounciness and mode within one drop.
    PhysicMaterial& Bouncy(float bounciness, int combine)
    {
        PhysicMaterial& material = m_Materials.Make("bouncy");
        material.SetBounciness(bounciness);
        material.SetBounceCombine(combine);
        material.AwakeFromLoad(kDefaultAwakeFromLoad);
        return material;
    }

    struct Drop
    {
        // It stays 0 if the ball never moves upwards. That is below the resting height of 1, so a
        // missing bounce fails the height checks instead of slipping through.
        float highestAfterBounce = 0.0f; // centre height
        float lowest = 1e9f;
        float last = 0.0f;
    };

    // A ball of radius 0.5 dropped from 4 m above the top of a floor at 0.5,
    // so that it rests with its centre at 1.
    Drop DropBall(PhysicMaterial& ballMaterial, PhysicMaterial& floorMaterial, float fixedStep, int detection,
                  float seconds)
    {
        // This builds its own floor in the same place as Floor(), so a test uses one or the other;
        // together the two would overlap.
        GameObject& floor = Create("floor", {"BoxCollider"});
        Get<BoxCollider>(floor).SetSize(Vector3f(200, 1, 200));
        Get<BoxCollider>(floor).SetMaterial(&floorMaterial);
        GameObject& ball = Create("ball", {"Rigidbody", "SphereCollider"});
        TransformOf(ball).SetPosition(Vector3f(0, 5, 0));
        Get<SphereCollider>(ball).SetMaterial(&ballMaterial);
        Get<Rigidbody>(ball).SetCollisionDetectionMode(detection);
        Drop drop;
        bool bounced = false;
        for (int i = 0; i < int(seconds / fixedStep); ++i)
        {
            Step(1, fixedStep);
            const float y = TransformOf(ball).GetPosition().y;
            // Once set, this stays set. Without it the start of the fall, near 5, would count as
            // the peak, and every bounciness would seem to return the full 4 m.
            bounced = bounced || Get<Rigidbody>(ball).GetVelocity().y > 0.0f;
            if (bounced)
                drop.highestAfterBounce = std::max(drop.highestAfterBounce, y);
            drop.lowest = std::min(drop.lowest, y);
            drop.last = y;
        }
        // Ball and floor go after each run so that the next drop starts in an empty world. The
        // materials belong to the fixture and can serve several drops.
        DestroyGameObjectHierarchy(ball);
        DestroyGameObjectHierarchy(floor);
        return drop;
    }
};

TEST_F(MaterialSimulationTest, SlidingBodyFollowsEachFrictionCombineMode)
{
    // The floor keeps average, the mode that gives way to the others, so the slider's mode decides
    // in each case: average gives (0.8 + 0.2) / 2 = 0.5 and multiply gives 0.8 x 0.2 = 0.16.
    Floor();
    // A box of friction 0.8 sliding at 5 m/s: the floor's 0.2 combines to the
    // friction that slows it by friction x g.
    const struct
    {
        int mode;
        float friction;
    } cases[] = {{kCombineAverage, 0.5f}, {kCombineMin, 0.2f}, {kCombineMultiply, 0.16f}, {kCombineMax, 0.8f}};
    float z = -60.0f;
    for (const auto& c : cases)
    {
        PhysicMaterial& material = m_Materials.Make("slider");
        material.SetDynamicFriction(0.8f);
        material.SetStaticFriction(0.8f);
        material.SetFrictionCombine(c.mode);
        material.AwakeFromLoad(kDefaultAwakeFromLoad);
        GameObject& slider = Create("slider", {"Rigidbody", "BoxCollider"});
        // z is raised before it is used, so the boxes stand at -30, 0, 30 and 60. Earlier sliders
        // stay in the world, and the 30 m between the lanes keeps them apart.
        TransformOf(slider).SetPosition(Vector3f(0, 1.0f, z += 30.0f));
        Get<BoxCollider>(slider).SetMaterial(&material);
        Rigidbody& body = Get<Rigidbody>(slider);
        Step(10); // settle on the floor
        // The speed is given only once the box rests on the floor, so friction acts over all ten
        // steps measured.
        body.SetVelocity(Vector3f(5, 0, 0));
        Step(10);
        const float slowedBy = 5.0f - body.GetVelocity().x;
        // Ten steps last 0.2 s. At friction 0.5 the box loses 0.5 x 9.81 x 0.2 = 0.98 m/s, and at
        // 0.8 about 1.57, so it is still sliding when measured and the loss is not cut short by
        // stopping.
        const float expected = c.friction * 9.81f * 0.2f;
        EXPECT_NEAR(slowedBy, expected, expected * 0.1f) << "combine mode " << c.mode;
    }
}

TEST_F(MaterialSimulationTest, BouncingBodyKeepsItsSpeedOnlyWithBounce)
{
    Floor();
    PhysicMaterial& bouncy = m_Materials.Make("bouncy");
    bouncy.SetBounciness(1.0f);
    // The floor has restitution 0, so an average would halve the bounce. Max keeps the full 1.0 of
    // the ball.
    bouncy.SetBounceCombine(kCombineMax);
    bouncy.AwakeFromLoad(kDefaultAwakeFromLoad);
    GameObject& ball = Create("ball", {"Rigidbody", "SphereCollider"});
    // This ball gets no material and so shows how the default one behaves on the same floor. It
    // falls 5 m to the side, where the two can't touch.
    GameObject& dull = Create("dull", {"Rigidbody", "SphereCollider"});
    TransformOf(ball).SetPosition(Vector3f(0, 3, 0));
    TransformOf(dull).SetPosition(Vector3f(5, 3, 0));
    Get<SphereCollider>(ball).SetMaterial(&bouncy);
    float highestBounce = 0.0f, dullBounce = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        Step();
        // Only upward speed is kept, starting from 0, so the speed of the fall never counts as a
        // bounce.
        if (Get<Rigidbody>(ball).GetVelocity().y > highestBounce)
            highestBounce = Get<Rigidbody>(ball).GetVelocity().y;
        if (Get<Rigidbody>(dull).GetVelocity().y > dullBounce)
            dullBounce = Get<Rigidbody>(dull).GetVelocity().y;
    }
    // Dropped from 2.5 m above contact: it hits at about 7 m/s.
    EXPECT_GT(highestBounce, 6.0f);
    EXPECT_LT(dullBounce, 0.5f);
}

TEST_F(MaterialSimulationTest, BounceReturnsRestitutionSquaredOfTheDropAtEveryFixedStep)
{
    for (float bounciness : {1.0f, 0.5f})
    {
        // One material serves both ball and floor, so averaging gives back its own bounciness and
        // the eight runs made with it differ only in detection mode and step.
        PhysicMaterial& material = Bouncy(bounciness, kCombineAverage);
        for (int detection : {int(Rigidbody::kDiscrete), int(Rigidbody::kContinuous)})
            for (float fixedStep : {0.005f, 0.01f, 0.0125f, 0.02f})
            {
                SCOPED_TRACE(testing::Message() << "bounciness " << bounciness << ", detection " << detection
                                                << ", fixed step " << fixedStep);
                const Drop drop = DropBall(material, material, fixedStep, detection, 4.0f);
                // The ball leaves at bounciness times its impact speed, and height grows with the
                // square of speed. From 4 m, bounciness 0.5 returns 0.25 x 4 = 1 m, and 1.0
                // returns all 4 m.
                const float rise = bounciness * bounciness * 4.0f;
                EXPECT_LT(drop.highestAfterBounce - 1.0f, rise * 1.03f);
                EXPECT_GT(drop.highestAfterBounce - 1.0f, rise * 0.97f);
                // Discrete steps may overlap the floor by one step's fall at
                // the impact speed (8.86 m/s), never more.
                EXPECT_GT(drop.lowest, 1.0f - 8.86f * fixedStep);
                // With bounciness 1 the ball keeps bouncing, so it has no final height. With 0.5
                // the fall takes 0.9 s and all the bounces together about 1.8 s, so it is at rest
                // before the 4 s are over.
                if (bounciness < 1.0f)
                {
                    EXPECT_NEAR(drop.last, 1.0f, 0.01f) << "comes to rest on the floor";
                }
            }
    }
}

TEST_F(MaterialSimulationTest, BounceFollowsEachCombineModeAndTheLargerModeWins)
{
    // A ball of bounciness 0.9 on a floor of 0.6.
    const struct
    {
        int ballMode, floorMode;
        float bounce;
    } cases[] = {{kCombineAverage, kCombineAverage, 0.75f},
                 {kCombineMin, kCombineAverage, 0.6f},
                 {kCombineMultiply, kCombineAverage, 0.54f},
                 {kCombineMax, kCombineAverage, 0.9f},
                 {kCombineMin, kCombineMultiply, 0.54f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "modes " << c.ballMode << " on " << c.floorMode);
        // Three seconds are enough for the first peak, the only one needed: the fall takes 0.9 s
        // and the highest rise, at bounce 0.9, about 0.8 s.
        const Drop drop = DropBall(Bouncy(0.9f, c.ballMode), Bouncy(0.6f, c.floorMode), 0.02f, Rigidbody::kDiscrete,
                                   3.0f);
        // Average gives 0.75 x 0.75 x 4 = 2.25 m. In the last case min would give 1.44 m and
        // multiply 1.17 m, so the 3 percent margin is narrow enough to show that multiply won.
        EXPECT_NEAR(drop.highestAfterBounce - 1.0f, c.bounce * c.bounce * 4.0f, c.bounce * c.bounce * 4.0f * 0.03f);
    }
}

TEST_F(MaterialSimulationTest, FastContinuousBallBouncesOffAThinFloorWithItsRestitution)
{
    // Thrown at 400 m/s at a floor 0.2 thick: 2 m or 8 m a step, so only the
    // continuous sweep keeps it above the floor; it leaves at half its speed.
    PhysicMaterial& material = Bouncy(0.5f, kCombineAverage);
    GameObject& floor = Create("floor", {"BoxCollider"});
    Get<BoxCollider>(floor).SetSize(Vector3f(200, 0.2f, 200));
    Get<BoxCollider>(floor).SetMaterial(&material);
    // Half the thickness down puts the top of the floor at 0, so a ball of radius 0.5 touches it
    // with its centre at 0.5.
    TransformOf(floor).SetPosition(Vector3f(0, -0.1f, 0));
    for (float fixedStep : {0.02f, 0.005f})
    {
        SCOPED_TRACE(testing::Message() << "fixed step " << fixedStep);
        GameObject& ball = Create("ball", {"Rigidbody", "SphereCollider"});
        Get<SphereCollider>(ball).SetMaterial(&material);
        TransformOf(ball).SetPosition(Vector3f(0, 20.6f, 0));
        Rigidbody& body = Get<Rigidbody>(ball);
        body.SetCollisionDetectionMode(Rigidbody::kContinuous);
        body.SetVelocity(Vector3f(0, -400, 0));
        float impactSpeed = 0.0f, leavingSpeed = 0.0f, lowest = 1e9f;
        // Both step sizes cover 0.2 s, 10 or 40 steps. The ball has about 20 m to go and needs
        // some 0.05 s for it, so impact and rebound both fall within that time.
        for (int i = 0; i < int(0.2f / fixedStep); ++i)
        {
            Step(1, fixedStep);
            // The impact speed is measured because gravity adds to the 400 m/s on the way down.
            // Comparing the two speeds as a ratio keeps that gain out of the result.
            impactSpeed = std::max(impactSpeed, -body.GetVelocity().y);
            leavingSpeed = std::max(leavingSpeed, body.GetVelocity().y);
            lowest = std::min(lowest, TransformOf(ball).GetPosition().y);
        }
        // A ball that passed through the floor would go on to heights far below 0, so this check
        // also catches a missed contact.
        EXPECT_GT(lowest, 0.0f) << "never sinks more than half into the floor";
        EXPECT_GT(leavingSpeed, impactSpeed * 0.5f * 0.97f);
        EXPECT_LT(leavingSpeed, impactSpeed * 0.5f * 1.03f);
        // The floor stays for the second step size, but the ball must go, or the next one would
        // meet it on its way.
        DestroyGameObjectHierarchy(ball);
    }
}
}
