#pragma once
// The object model started once with the canvas classes, a recorder component that notes the
// canvas-related messages its game object receives, and a stand-in sprite renderer; a fixture
// that creates game objects and destroys them afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/Component.h"
#include "TestSupport/Log/LogMessageCapture.h"

class GameObject;
class RectTransform;
class Sprite;
class Transform;

enum TestUIClassIDs
{
    kUIMessageRecorderClassID = 10,
};

class UIMessageRecorder : public Component
{
public:
    static constexpr int kClassID = kUIMessageRecorderClassID;
    explicit UIMessageRecorder(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }

    // "<game object>:<message>" and, for "OnTransformChanged", "<game object>:flags=<hex>".
    static std::vector<std::string>& Received();
};

// Stands in for the sprite renderer (its class ID), which this build does not have.
class UITestSpriteRenderer : public Component
{
public:
    static constexpr int kClassID = kSpriteRendererClassID;
    explicit UITestSpriteRenderer(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    Sprite* sprite = nullptr;
};

void StartUIForTests();

class UITest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a rect transform (or a plain one) under the parent.
    GameObject& CreateRect(const char* name, Transform* parent = nullptr, bool recorder = false);
    GameObject& CreatePlain(const char* name, Transform* parent = nullptr, bool recorder = false);
    static RectTransform& RectOf(GameObject& gameObject);
    static Transform& TransformOf(GameObject& gameObject);
    std::vector<std::string>& Received() { return UIMessageRecorder::Received(); }

    LogMessageCapture m_Log;

private:
    GameObject& Create(const char* name, const char* transformClass, Transform* parent, bool recorder);
    std::vector<int> m_GameObjects;
};
