#pragma once
// Shared fixture of the transform tests: game objects with transforms built through the
// object model, and a recorder component that logs every transform message it receives as
// "<game object>:<message>[:<flags>]".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

enum TransformTestClassIDs
{
    kTransformRecorderClassID = 22,
};

class TransformTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new game object with a reset transform under father (none for a root).
    Transform& MakeNode(const char* name, Transform* father = nullptr);
    // Adds the message recorder to the transform's game object.
    void Record(Transform& transform);
    static std::vector<std::string>& Received();

    std::vector<GameObject*> m_GameObjects;
};
