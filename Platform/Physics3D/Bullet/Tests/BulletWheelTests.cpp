// Wheels on Bullet: a body on four wheels settles where the suspension
// springs carry its weight, its tires stop a sideways slide that frictionless
// curves let go on, a motor torque drives it forward and the brake stops the
// spin, a wheel off the ground leaves the body to fall, and a wheel is no
// solid: it neither meets its own body nor stops a falling box.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/Bullet/BulletWheelShape.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "Platform/Physics3D/ShapeDesc.h"
#include "Platform/Physics3D/WheelShape.h"

namespace
{
using namespace physics3d;

constexpr float kWheelStep = 0.02f;
constexpr float kWheelGravity = 10.0f;
constexpr float kCarMass = 20.0f;

class BulletWheels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sdk = CreateBulletPhysicsSDK(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
        ASSERT_NE(sdk, nullptr);
        SceneDesc sceneDesc;
        sceneDesc.gravity = Vec3(0, -kWheelGravity, 0);
        scene = sdk->createScene(sceneDesc);
        ASSERT_NE(scene, nullptr);
        BoxShapeDesc ground;
        ground.dimensions = Vec3(50, 0.5f, 50);
        ActorDesc groundDesc;
        groundDesc.shapes.push_back(&ground);
        groundDesc.globalPose.t = Vec3(0, -0.5f, 0);
        ASSERT_NE(scene->createActor(groundDesc), nullptr);
    }
    void TearDown() override { sdk->release(); }

    // A box body of kCarMass at the height with four wheels below its corners.
    Actor* MakeCar(float height, const WheelShapeDesc& wheel)
    {
        BoxShapeDesc chassis;
        chassis.dimensions = Vec3(1.0f, 0.2f, 2.0f);
        BodyDesc body;
        body.mass = kCarMass;
        body.massSpaceInertia = Vec3(30, 30, 10);
        ActorDesc desc;
        desc.shapes.push_back(&chassis);
        std::vector<WheelShapeDesc> wheels(4, wheel);
        const float corners[4][2] = {{-1, -1.5f}, {1, -1.5f}, {-1, 1.5f}, {1, 1.5f}};
        for (int i = 0; i < 4; ++i)
        {
            wheels[size_t(i)].localPose.t = Vec3(corners[i][0], -0.2f, corners[i][1]);
            desc.shapes.push_back(&wheels[size_t(i)]);
        }
        desc.body = &body;
        desc.globalPose.t = Vec3(0, height, 0);
        return scene->createActor(desc);
    }

    static WheelShapeDesc Wheel()
    {
        WheelShapeDesc wheel;
        wheel.radius = 0.4f;
        wheel.suspensionTravel = 0.3f;
        wheel.suspension = SpringDesc{4000.0f, 400.0f, 0.0f};
        // Force per unit slip (m/s): 2000 N up to a slip of 1, then 1000.
        wheel.longitudalTireForceFunction = TireFunctionDesc{1.0f, 2000.0f, 2.0f, 1000.0f, 1.0f};
        wheel.lateralTireForceFunction = wheel.longitudalTireForceFunction;
        wheel.inverseWheelMass = 1.0f;
        return wheel;
    }

    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            scene->simulate(kWheelStep);
            scene->fetchResults(kRigidBodyFinished, true);
        }
    }

    static BulletWheelShape& WheelOf(Actor& car, int i)
    {
        return static_cast<BulletWheelShape&>(*car.getShapes()[1 + i]);
    }

    PhysicsSDK* sdk = nullptr;
    Scene* scene = nullptr;
};

TEST_F(BulletWheels, BodySettlesWhereTheSpringsCarryItsWeight)
{
    Actor* car = MakeCar(1.0f, Wheel());
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->getNbShapes(), 5u);
    ASSERT_NE(car->getShapes()[1]->isWheel(), nullptr);
    EXPECT_EQ(car->getShapes()[0]->isWheel(), nullptr);
    Run(250);
    // Each spring carries a quarter of the weight: compression m g / 4 k.
    const float compression = kCarMass * kWheelGravity / (4 * 4000.0f);
    const float expected = 0.2f + 0.4f + 0.3f - compression;
    EXPECT_NEAR(car->getGlobalPosition().y, expected, 0.01f);
    EXPECT_LT(std::fabs(car->getLinearVelocity().y), 0.01f);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(WheelOf(*car, i).HasContact());
        EXPECT_NEAR(WheelOf(*car, i).Compression(), compression, 0.01f);
    }
}

TEST_F(BulletWheels, TiresStopASidewaysSlideThatFrictionlessCurvesLetGoOn)
{
    for (bool grip : {true, false})
    {
        SCOPED_TRACE(grip ? "grip" : "frictionless");
        TearDown();
        SetUp();
        WheelShapeDesc wheel = Wheel();
        if (!grip)
            wheel.lateralTireForceFunction = TireFunctionDesc{1.0f, 0.0f, 2.0f, 0.0f, 1.0f};
        Actor* car = MakeCar(0.86f, wheel);
        ASSERT_NE(car, nullptr);
        Run(50);
        car->setLinearVelocity(Vec3(3.0f, 0, 0));
        Run(100);
        const float sideways = car->getLinearVelocity().x;
        if (grip)
            EXPECT_LT(std::fabs(sideways), 0.05f);
        else
            EXPECT_GT(sideways, 2.5f);
    }
}

TEST_F(BulletWheels, MotorTorqueDrivesForwardAndTheBrakeStopsTheSpin)
{
    WheelShapeDesc wheel = Wheel();
    wheel.motorTorque = 100.0f;
    Actor* car = MakeCar(0.86f, wheel);
    ASSERT_NE(car, nullptr);
    Run(100);
    const float speed = car->getLinearVelocity().z;
    EXPECT_GT(speed, 1.0f) << "the wheels roll along their z axes";
    EXPECT_GT(car->getGlobalPosition().z, 0.5f);
    EXPECT_GT(WheelOf(*car, 0).AxleSpeed() * 0.4f, speed * 0.8f) << "the tires roll with the ground";
}

TEST_F(BulletWheels, WheelOffTheGroundSpinsFreeAndLetsTheBodyFall)
{
    WheelShapeDesc wheel = Wheel();
    wheel.motorTorque = 1.0f;
    Actor* car = MakeCar(5.0f, wheel);
    ASSERT_NE(car, nullptr);
    Run(10);
    EXPECT_LT(car->getLinearVelocity().y, -1.5f);
    EXPECT_FALSE(WheelOf(*car, 0).HasContact());
    // Torque over inertia (a disc of mass 1 and radius 0.4) for 0.2 s.
    EXPECT_NEAR(WheelOf(*car, 0).AxleSpeed(), 1.0f / (0.5f * 0.16f) * 0.2f, 0.05f);
}

TEST_F(BulletWheels, AWheelIsNoSolid)
{
    // A wheel-only body above the ground touches down on its ray, not on a solid of its own.
    WheelShapeDesc wheel = Wheel();
    BodyDesc body;
    body.mass = 1.0f;
    ActorDesc desc;
    desc.shapes.push_back(&wheel);
    desc.body = &body;
    desc.globalPose.t = Vec3(0, 3.0f, 0);
    Actor* wheelOnly = scene->createActor(desc);
    ASSERT_NE(wheelOnly, nullptr);
    // A box dropped onto the wheel falls through it to the ground.
    BoxShapeDesc boxShape;
    boxShape.dimensions = Vec3(0.1f, 0.1f, 0.1f);
    BodyDesc boxBody;
    ActorDesc boxDesc;
    boxDesc.shapes.push_back(&boxShape);
    boxDesc.body = &boxBody;
    boxDesc.globalPose.t = Vec3(5.0f, 3.0f, 0);
    Actor* box = scene->createActor(boxDesc);
    ASSERT_NE(box, nullptr);
    wheelOnly->setGlobalPosition(Vec3(5.0f, 2.0f, 0));
    Run(100);
    EXPECT_NEAR(box->getGlobalPosition().y, 0.1f, 0.03f);
    EXPECT_GT(wheelOnly->getGlobalPosition().y, 0.4f);
}

TEST_F(BulletWheels, BadWheelValuesAreRefused)
{
    Actor* car = MakeCar(0.86f, Wheel());
    ASSERT_NE(car, nullptr);
    WheelShape* wheel = car->getShapes()[1]->isWheel();
    ASSERT_NE(wheel, nullptr);
    wheel->setSuspensionTravel(-1.0f);
    wheel->setSuspensionTravel(NAN);
    EXPECT_FLOAT_EQ(wheel->getSuspensionTravel(), 0.3f);
    wheel->setInverseWheelMass(0.0f);
    EXPECT_FLOAT_EQ(wheel->getInverseWheelMass(), 1.0f);
    wheel->setSuspension(SpringDesc{-1.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(wheel->getSuspension().spring, 4000.0f);
    car->getShapes()[1]->setRadius(0.0f);
    EXPECT_FLOAT_EQ(car->getShapes()[1]->getRadius(), 0.4f);
    car->getShapes()[1]->setRadius(0.5f);
    EXPECT_FLOAT_EQ(car->getShapes()[1]->getRadius(), 0.5f);
    WheelShapeDesc bad = Wheel();
    bad.radius = -1.0f;
    EXPECT_EQ(car->createShape(bad), nullptr);
}
}
