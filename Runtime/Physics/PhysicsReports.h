#pragma once
// The report objects installed in the main scene. Inside the step they only
// copy what the kit says into the physics manager's record lists; no engine
// code runs from them except that a broken joint forgets its kit joint, which
// the kit releases.

#include <vector>

#include "Platform/Physics3D/Reports.h"
#include "Runtime/Physics/CollisionRecord.h"

class TriggerMessage : public physics3d::UserTriggerReport
{
public:
    explicit TriggerMessage(std::vector<TriggerRecord>& records) : m_Records(records) {}
    void onTrigger(physics3d::Shape& triggerShape, physics3d::Shape& otherShape, uint32_t status) override;

private:
    std::vector<TriggerRecord>& m_Records;
};

class ContactMessage : public physics3d::UserContactReport
{
public:
    explicit ContactMessage(std::vector<CollisionRecord>& records) : m_Records(records) {}
    void onContactNotify(physics3d::ContactPair& pair, uint32_t events) override;

private:
    std::vector<CollisionRecord>& m_Records;
};

class BrokenJointMessage : public physics3d::UserNotify
{
public:
    explicit BrokenJointMessage(std::vector<JointBreakRecord>& records) : m_Records(records) {}
    bool onJointBreak(float breakingForce, physics3d::Joint& brokenJoint) override;
    void onWake(physics3d::Actor**, uint32_t) override {}
    void onSleep(physics3d::Actor**, uint32_t) override {}

private:
    std::vector<JointBreakRecord>& m_Records;
};
