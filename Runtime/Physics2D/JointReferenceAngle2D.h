#pragma once
// What a hinge or slider keeps across rebuilds: the reference angle of the
// last Box2D joint it released, so the angle its bodies had when it was first
// made stays the zero of its limits until a deactivation forgets it.

class b2Body;

struct JointReferenceAngle2D
{
    bool hasSaved = false;
    float saved = 0.0f; // radians

    // The saved angle, else body B's angle minus body A's (0 without both bodies).
    float Get(const b2Body* bodyA, const b2Body* bodyB) const;
    void Save(float referenceAngle)
    {
        saved = referenceAngle;
        hasSaved = true;
    }
    void Forget() { hasSaved = false; }
};
