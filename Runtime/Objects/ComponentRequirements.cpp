#include "Runtime/Objects/ComponentRequirements.h"

#include <algorithm>
#include <map>
#include <set>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"

namespace componentrequirements_detail
{
struct Rules
{
    bool built = false;
    std::map<int, std::vector<int>> requirements;
    std::map<int, std::vector<int>> conflicts;
    std::set<int> multipleAllowed;
};

Rules& GetRules()
{
    static Rules* rules = new Rules();
    return *rules;
}

void InsertSorted(std::vector<int>& classes, int classID)
{
    auto position = std::lower_bound(classes.begin(), classes.end(), classID);
    if (position == classes.end() || *position != classID)
        classes.insert(position, classID);
}

// Enters B for A and every class derived from A; rows naming unregistered classes do nothing.
void AddRow(std::map<int, std::vector<int>>& table, const char* className, const char* otherName)
{
    int classID = Object::StringToClassID(className);
    int otherID = Object::StringToClassID(otherName);
    if (classID == kNoClassID || otherID == kNoClassID)
        return;
    std::vector<int> derived;
    Object::FindAllDerivedClasses(classID, derived, false);
    for (int derivedID : derived)
        InsertSorted(table[derivedID], otherID);
}

void AllowMultiple(Rules& rules, const char* className)
{
    int classID = Object::StringToClassID(className);
    if (classID != kNoClassID)
        rules.multipleAllowed.insert(classID);
}

void Require(Rules& rules, const char* className, const char* requiredName)
{
    AddRow(rules.requirements, className, requiredName);
}

void Conflict(Rules& rules, const char* className, const char* otherName)
{
    AddRow(rules.conflicts, className, otherName);
}

const char* const k3DPhysics[] = {"Rigidbody", "Collider", "Joint", "ConstantForce"};
const char* const k2DPhysics[] = {"Rigidbody2D", "Collider2D", "Joint2D"};

void BuildRules(Rules& rules)
{
    rules.requirements.clear();
    rules.conflicts.clear();
    rules.multipleAllowed.clear();

    for (const char* name : {"Renderer", "MeshFilter", "ParticleAnimator", "EllipsoidParticleEmitter",
                             "WorldParticleCollider", "ParticleSystem", "ParticleSystemRenderer", "Camera", "Light",
                             "SpriteRenderer"})
        Require(rules, name, "Transform");

    Conflict(rules, "MeshFilter", "SpriteRenderer");
    Conflict(rules, "MeshRenderer", "SpriteRenderer");
    Conflict(rules, "SpriteRenderer", "MeshFilter");
    Conflict(rules, "SpriteRenderer", "MeshRenderer");

    Require(rules, "Rigidbody", "Transform");

    for (const char* physics3D : k3DPhysics)
        for (const char* physics2D : k2DPhysics)
            Conflict(rules, physics3D, physics2D);

    Require(rules, "Rigidbody2D", "Transform");
    Require(rules, "Collider2D", "Transform");
    Require(rules, "Joint2D", "Transform");

    for (const char* name : {"SpringJoint2D", "DistanceJoint2D", "HingeJoint2D", "SliderJoint2D", "WheelJoint2D"})
        AllowMultiple(rules, name);

    Require(rules, "Joint2D", "Rigidbody2D");

    for (const char* physics2D : k2DPhysics)
        for (const char* physics3D : k3DPhysics)
            Conflict(rules, physics2D, physics3D);

    Require(rules, "GUIElement", "Transform");
    Require(rules, "AudioSource", "Transform");
    Require(rules, "AudioListener", "Transform");
    Require(rules, "AudioReverbZone", "Transform");
    for (const char* filter : {"AudioLowPassFilter", "AudioEchoFilter", "AudioDistortionFilter", "AudioReverbFilter",
                               "AudioHighPassFilter", "AudioChorusFilter"})
        Require(rules, filter, "AudioBehaviour");
    Require(rules, "TextMesh", "Transform");
    Require(rules, "TextMesh", "MeshRenderer");
    Require(rules, "Collider", "Transform");
    Require(rules, "Joint", "Rigidbody");
    Require(rules, "ConstantForce", "Rigidbody");
    Require(rules, "FlareLayer", "Camera");
    Require(rules, "GUILayer", "Camera");
    Require(rules, "Halo", "Transform");
    Require(rules, "Canvas", "RectTransform");
    Require(rules, "Cloth", "Transform");
    Require(rules, "ClothRenderer", "InteractiveCloth");
    Require(rules, "SkinnedCloth", "SkinnedMeshRenderer");

    for (const char* name : {"HingeJoint", "FixedJoint", "CharacterJoint", "ConfigurableJoint", "SpringJoint",
                             "AudioSource", "OffMeshLink", "Skybox", "MonoBehaviour", "NetworkView", "BoxCollider",
                             "SphereCollider", "CapsuleCollider", "MeshCollider", "CircleCollider2D", "BoxCollider2D",
                             "EdgeCollider2D", "PolygonCollider2D"})
        AllowMultiple(rules, name);

    rules.built = true;
}

Rules& GetBuiltRules()
{
    Rules& rules = GetRules();
    if (!rules.built)
        BuildRules(rules);
    return rules;
}
}

using namespace componentrequirements_detail;

const std::vector<int>& GetRequiredComponentClasses(int classID)
{
    return GetBuiltRules().requirements[classID];
}

const std::vector<int>& GetConflictingComponentClasses(int classID)
{
    return GetBuiltRules().conflicts[classID];
}

bool AllowsMultipleComponents(int classID)
{
    return GetBuiltRules().multipleAllowed.count(classID) != 0;
}

bool CanAddComponent(const GameObject& gameObject, int classID)
{
    if (gameObject.CountDerivedComponents(classID) > 0 && !AllowsMultipleComponents(classID))
        return false;
    return gameObject.FindConflictingComponent(classID) == nullptr;
}

bool CanAddRequiredComponent(const GameObject& gameObject, int classID, std::string* error)
{
    const TypeRecord* record = Object::GetTypeRecord(classID);
    if (record != nullptr && !record->isAbstract)
        return true;
    if (error != nullptr)
    {
        std::vector<int> concrete;
        Object::FindAllDerivedClasses(classID, concrete, true);
        std::string names;
        for (size_t i = 0; i < concrete.size(); ++i)
        {
            if (i > 0)
                names += " or ";
            names += "'" + Object::ClassIDToString(concrete[i]) + "'";
        }
        *error = FormatString("Adding component failed. Add required component of type %s to the game object '%s' "
                              "first.",
                              names.c_str(), gameObject.GetName());
    }
    return false;
}
