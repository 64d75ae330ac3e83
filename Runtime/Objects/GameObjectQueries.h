#pragma once
// Engine-wide queries over game objects: broadcasting to every active game
// object, finding game objects by tag and the main camera, collecting
// components in a hierarchy, and the display names of objects.

#include <string>
#include <vector>

class Component;
class GameObject;
class Object;
class Transform;
struct ComponentMessage;
struct MessageData;

// To every game object active in the hierarchy, in ascending instance-ID
// order; game objects destroyed or deactivated by an earlier receiver are
// skipped, ones created during the broadcast are not visited.
void SendMessageToEveryone(const ComponentMessage& message, MessageData& data);

// The game object's Transform or RectTransform, null without one.
Transform* GetTransformOf(const GameObject& gameObject);

// In the order the game objects entered the list of active tagged game objects.
GameObject* FindGameObjectWithTag(int tag);
void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& output);
// The enabled Camera of the first "MainCamera"-tagged game object that has one.
Component* FindMainCamera();

// The first component deriving from classID; for script components
// (MonoBehaviour) the first whose script class is or derives from the script
// object's class, null without a script object or class.
Component* FindComponentOfType(GameObject& gameObject, int classID, Object* scriptObject);

// Components whose class is or derives from classID: the game object's own
// (unless it is inactive and includeInactive is off), then each child's, depth first.
void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                 std::vector<Component*>& output);
// Components of exactly classID in the whole hierarchy, without activity test.
void CollectComponentsOfExactClassInHierarchy(GameObject& gameObject, int classID, std::vector<Component*>& output);
// The first component of exactly classID on the game object or its ancestors.
Component* FindComponentInSelfOrParents(GameObject& gameObject, int classID);

// "null", or "<name> (<type name>)" with "ZelvoEngine.<class name>" as the
// type of engine objects and the full script class name for script components.
std::string ObjectDescription(Object* object);
// "<script class> (Script)" for script components, else the class name.
std::string ComponentDisplayName(Object* object);
