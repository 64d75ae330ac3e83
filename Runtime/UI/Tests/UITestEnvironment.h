#pragma once
// The object model started once with the canvas classes, a recorder component that notes the
// canvas-related messages its game object receives, and a stand-in sprite renderer; a fixture
// that creates game objects and destroys them afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/Component.h"
#include "TestSupport/Log/LogMessageCapture.h"

class Canvas;
class CanvasGroup;
class CanvasRenderer;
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
    // A rect-transform object with a canvas of that render mode.
    Canvas& CreateCanvas(const char* name, int renderMode, Transform* parent = nullptr);
    // A rect-transform object with a canvas renderer holding one quad over the rect.
    CanvasRenderer& CreateRenderer(const char* name, Transform* parent, int materialID = 1, int textureID = 0);
    CanvasGroup& AddGroup(GameObject& gameObject, float alpha);
    static RectTransform& RectOf(GameObject& gameObject);
    static RectTransform& RectOf(Component& component);
    static void SetQuad(CanvasRenderer& renderer, float x, float y, float width, float height);
    static Transform& TransformOf(GameObject& gameObject);
    std::vector<std::string>& Received() { return UIMessageRecorder::Received(); }

    LogMessageCapture m_Log;

private:
    GameObject& Create(const char* name, const char* transformClass, Transform* parent, bool recorder);
    std::vector<int> m_GameObjects;
};
