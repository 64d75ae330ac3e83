// Text meshes: defaults, regeneration only on change, the placement of the
// block by anchor and alignment, the hand-over to the mesh renderer, inactive
// objects, and stored values out of range.

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/IMGUI/TextMesh.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Settings/BuildSettings.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace texttest
{
class TextMeshTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        StartTextScriptingOnce();
        DestroyRendererScene();
        CreateRendererScene();
        font = BoxFont(33, 94, 10, 8, 12);
        font->GetCharacterRects()[' '].width = 5;
        font->SetPixelScale(0.5f);
        font->RebuildCharacterLookup();
    }

    void TearDown() override
    {
        DestroyTextMeshObjects(made);
        TextTest::TearDown();
    }

    TextMesh& MakeText(bool active = true)
    {
        GameObject& gameObject = CreateGameObjectWithComponents("label", {"Transform"});
        made.push_back(&gameObject);
        if (!active)
            gameObject.SetActive(false);
        std::string error;
        auto* text = static_cast<TextMesh*>(AddComponent(gameObject, kTextMeshClassID, nullptr, &error));
        EXPECT_NE(text, nullptr) << error;
        text->SetFont(font);
        return *text;
    }

    static MeshRenderer* RendererOf(TextMesh& text)
    {
        return static_cast<MeshRenderer*>(text.GetGameObject().QueryComponentExactClass(kMeshRendererClassID));
    }

    Font* font = nullptr;
    std::vector<GameObject*> made;
};

TEST_F(TextMeshTest, NewTextMeshesHaveTheirDefaults)
{
    TextMesh& text = MakeText();
    EXPECT_EQ(text.GetCharacterSize(), 1);
    EXPECT_EQ(text.GetLineSpacing(), 1);
    EXPECT_EQ(text.GetTabSize(), 4);
    EXPECT_EQ(text.GetAnchor(), 0);
    EXPECT_EQ(text.GetAlignment(), 0);
    EXPECT_TRUE(text.GetRichText());
    EXPECT_EQ(text.GetColor().a, 255);
    EXPECT_EQ(text.GetText(), "");
    // The renderer the requirement table added holds the text's own mesh.
    ASSERT_NE(RendererOf(text), nullptr);
    EXPECT_EQ(RendererOf(text)->GetSharedMeshID(), text.GetMesh()->GetInstanceID());
}

TEST_F(TextMeshTest, OnlyChangedValuesRegenerate)
{
    TextMesh& text = MakeText();
    text.SetText("AB");
    Mesh* mesh = text.GetMesh();
    const size_t entries = TextMeshCache::GetEntryCount();
    EXPECT_EQ(mesh->GetVertexCount(), 12u);
    text.SetText("AB");
    text.SetCharacterSize(1);
    EXPECT_EQ(TextMeshCache::GetEntryCount(), entries);
    text.SetText("ABC");
    EXPECT_EQ(TextMeshCache::GetEntryCount(), entries + 1);
    EXPECT_EQ(mesh->GetVertexCount(), 16u);
}

TEST_F(TextMeshTest, AnchorsAndAlignmentsPlaceTheBlock)
{
    TextMesh& text = MakeText();
    text.SetText("AB");
    // Upper left at the origin: x from 0 to 20 font pixels, y downward from 0, times 0.5.
    AABB bounds = text.GetMesh()->GetBounds();
    EXPECT_EQ(bounds.GetMin(), Vector3f(0, -6, 0));
    EXPECT_EQ(bounds.GetMax(), Vector3f(10, 0, 0));

    // Middle centre: centred on the origin.
    text.SetLayoutFields(4, 0, 4, 0, 0, true);
    text.ApplyToMesh();
    bounds = text.GetMesh()->GetBounds();
    EXPECT_EQ(bounds.GetMin(), Vector3f(-5, -3, 0));
    EXPECT_EQ(bounds.GetMax(), Vector3f(5, 3, 0));

    // Right-aligned lines inside a block whose left edge stays at the origin.
    text.SetLayoutFields(0, 2, 4, 0, 0, true);
    text.SetText("AB\nA");
    bounds = text.GetMesh()->GetBounds();
    EXPECT_EQ(bounds.GetMin().x, 0);
    EXPECT_EQ(bounds.GetMax().x, 10);
    std::vector<Vector3f> positions;
    text.GetMesh()->GetVertices(positions);
    // The second line's 'A' ends at the block's right edge.
    EXPECT_EQ(positions[4 * 3 + 1].x, 10);
    EXPECT_EQ(positions[4 * 3 + 0].x, 5);

    // A tab size of 4.7 lays out as 4: the tab stop is at 20 font pixels.
    text.SetLayoutFields(0, 0, 4.7f, 0, 0, true);
    text.SetText("A\tB");
    text.GetMesh()->GetVertices(positions);
    EXPECT_EQ(positions[4 * 2].x, 10);
}

TEST_F(TextMeshTest, InactiveObjectsGenerateOnTheFirstChange)
{
    TextMesh& text = MakeText(false);
    text.SetText("AB");
    EXPECT_EQ(text.GetMesh()->GetVertexCount(), 12u);

    // Loading an inactive text mesh generates nothing.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(text, bytes, kCloneTransferFlag));
    TextMesh& loaded = MakeText(false);
    ASSERT_TRUE(ReadObjectFromVector(loaded, bytes, kCloneTransferFlag));
    const size_t entries = TextMeshCache::GetEntryCount();
    loaded.AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    EXPECT_EQ(TextMeshCache::GetEntryCount(), entries);
}

TEST_F(TextMeshTest, StoredValuesOutOfRangeAreClamped)
{
    TextMesh& text = MakeText();
    text.SetText("A");
    text.SetLayoutFields(40, -3, std::nanf(""), 99999, 7, false);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(text, bytes, kCloneTransferFlag));
    TextMesh& loaded = MakeText();
    ASSERT_TRUE(ReadObjectFromVector(loaded, bytes, kCloneTransferFlag));
    EXPECT_EQ(loaded.GetText(), "A");
    EXPECT_EQ(loaded.GetAnchor(), 8);
    EXPECT_EQ(loaded.GetAlignment(), 0);
    EXPECT_EQ(loaded.GetTabSize(), 4);
    EXPECT_EQ(loaded.GetFontSize(), 1000);
    EXPECT_EQ(loaded.GetFontStyle(), 3);
    EXPECT_FALSE(loaded.GetRichText());
}
}
