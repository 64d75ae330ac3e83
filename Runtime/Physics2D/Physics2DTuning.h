#pragma once
// The solver tuning values that the 2D settings write. The packaged Box2D
// fixes its own tuning constants when it is built, so only two of these
// reach the simulation: the linear slop, which is the skin radius of the
// polygon and edge shapes the colliders build, and the velocity threshold,
// which every fixture carries as its restitution threshold. The others are
// kept here for readers, with no effect on the solver.

struct Physics2DTuning
{
    float linearSlop = 0.01f;
    float velocityThreshold = 1.0f;
    float maxLinearCorrection = 0.2f;
    float maxAngularCorrection = 8.0f * 0.017453292f;
    float maxTranslation = 100.0f;
    float maxTranslationSquared = 100.0f * 100.0f;
    float maxRotation = 360.0f * 0.017453292f;
    float maxRotationSquared = (360.0f * 0.017453292f) * (360.0f * 0.017453292f);
    float baumgarte = 0.2f;
    float toiBaumgarte = 0.75f;
    float timeToSleep = 0.5f;
    float linearSleepTolerance = 0.01f;
    float angularSleepTolerance = 2.0f * 0.017453292f;
};

Physics2DTuning& GetPhysics2DTuning();
