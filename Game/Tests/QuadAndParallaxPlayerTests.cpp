// Level decorations in the player: the atlas and grid quads, the parallax layers that follow the
// view, and the cut-out frame sequences.
#include <gtest/gtest.h>

#include <string>

#include "Game/Contraption/LevelObjects/AtlasQuad.h"
#include "Game/Contraption/LevelObjects/FrameSequencePlayer.h"
#include "Game/Contraption/LevelObjects/GridQuad.h"
#include "Game/Contraption/LevelObjects/ParallaxLayers.h"
#include "Game/Framework/GameTags.h"
#include "Game/Services/TransformSnapshot.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/MeshFilter.h"

namespace quadandparallaxplayertests
{
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

class DecorationPlayerTest : public gametest::GamePlayerTest
{
protected:
    // The scene holds just a plain object; the tests create their own decorations at run time. The
    // scripts they add, and the snapshot that the parallax layers attach, have to be in this list.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"AtlasQuad", "GridQuad", "ParallaxLayers", "FrameSequencePlayer", "TransformSnapshot"},
            R"({"name": "Ground", "components": [{"class": "Transform"}]})")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }

    // The tag is set before the object is returned, so it is in place when a test later adds the
    // ParallaxLayers that looks for it. Without a tag the object keeps its default one.
    Ref<ZelvoEngine::GameObject> Object(const char* name, Vector3 at, const char* tag = nullptr)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text(name));
        object->get_transform()->set_position(at);
        if (tag != nullptr)
            object->set_tag(Text(tag));
        return object;
    }
    template <class T>
    Ref<T> WithFilter(const char* name)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text(name));
        // The filter goes on before the decoration, so the decoration finds it when it builds its
        // mesh. The caller can still set fields before running the first frame.
        object->AddComponent<ZelvoEngine::MeshFilter>();
        return object->AddComponent<T>();
    }
    static float X(const Ref<ZelvoEngine::GameObject>& object) { return object->get_transform()->get_position().x; }
    static float Y(const Ref<ZelvoEngine::GameObject>& object) { return object->get_transform()->get_position().y; }
};

// A sequence of frames, each showing one of the targets and hiding the others.
Ref<Game::FrameSequenceFrame> ShowOnly(const std::vector<Ref<ZelvoEngine::GameObject>>& targets, size_t shown,
                                        float duration)
{
    Ref<Game::FrameSequenceFrame> frame = managed::New<Game::FrameSequenceFrame>();
    frame->duration = duration;
    for (size_t i = 0; i < targets.size(); ++i)
    {
        Ref<Game::FrameSequenceEntry> entry = managed::New<Game::FrameSequenceEntry>();
        entry->target = targets[i]->get_transform();
        entry->visible = i == shown;
        // Every entry of a frame carries x equal to the index of the shown target and y 2, so a
        // target's position tells that a frame was applied to it.
        entry->x = static_cast<float>(shown);
        entry->y = 2;
        frame->entries->Add(entry);
    }
    return frame;
}
}  // namespace quadandparallaxplayertests

namespace quadandparallaxplayertests
{

TEST_F(DecorationPlayerTest, AnAtlasQuadIsPlacedFromItsReferencePixelsAndInsetByHalfATexel)
{
    Ref<Game::AtlasQuad> quad = WithFilter<Game::AtlasQuad>("Quad");
    // Set before the first frame runs, because the mesh is built from these values then.
    quad->rectWidth = quad->rectHeight = quad->quadWidth = quad->quadHeight = 64;
    quad->referenceWidth = quad->referenceHeight = 1024;
    RunFrames(1);
    Ref<ZelvoEngine::Mesh> mesh = quad->GetMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(quad->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh(), mesh);
    Ref<managed::Array<Vector3>> corners = mesh->get_vertices();
    ASSERT_EQ(corners->GetLength(), 4);
    // One reference pixel is 20/768 world units, and the origin is the middle of the 1024 pixel
    // reference. The left edge is at pixel -512, which gives -13.33, and the right edge at -448,
    // which gives -11.67.
    EXPECT_FLOAT_EQ(corners->Data()[0].x, -10240.0f / 768);
    EXPECT_FLOAT_EQ(corners->Data()[0].y, -10240.0f / 768);
    EXPECT_FLOAT_EQ(corners->Data()[2].x, -8960.0f / 768);
    EXPECT_FLOAT_EQ(corners->Data()[1].y, -8960.0f / 768);
    EXPECT_FLOAT_EQ(corners->Data()[3].x, -8960.0f / 768);
    EXPECT_EQ(mesh->get_triangles()->GetLength(), 6);
    Ref<managed::Array<Vector2>> uvs = mesh->get_uv();
    // Half a texel of a 1024 texture is 1/2048. The 64 pixel rectangle ends at 128/2048, so the
    // inset leaves 1/2048 to 127/2048, a width of 126/2048.
    EXPECT_FLOAT_EQ(uvs->Data()[0].x, 1.0f / 2048);
    EXPECT_FLOAT_EQ(uvs->Data()[0].y, 1.0f / 2048);
    EXPECT_FLOAT_EQ(uvs->Data()[2].x, 127.0f / 2048);
    EXPECT_FLOAT_EQ(uvs->Data()[2].y, 127.0f / 2048);
    EXPECT_FLOAT_EQ(uvs->Data()[1].y, 127.0f / 2048);
    EXPECT_FLOAT_EQ(quad->uvRect.x, 1.0f / 2048);
    EXPECT_FLOAT_EQ(quad->uvRect.width, 126.0f / 2048);
    const Vector2 size = quad->GetWorldSize();
    EXPECT_FLOAT_EQ(size.x, 64.0f / 768 * 20);

    // A filter that already has a mesh keeps it.
    Ref<Game::AtlasQuad> second = WithFilter<Game::AtlasQuad>("Second");
    // The mesh is assigned before the component's first frame. The quad then builds none of its
    // own, so GetMesh gives null while the filter keeps the assigned one.
    second->GetComponent<ZelvoEngine::MeshFilter>()->set_sharedMesh(mesh);
    RunFrames(1);
    EXPECT_FALSE(second->GetMesh());
    EXPECT_EQ(second->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh(), mesh);
}

TEST_F(DecorationPlayerTest, ReferenceSizesAndGridsOutsideOneTo1024AreClampedWithAnError)
{
    // None of the sizes are set here, so both reference sizes are below the range and each is
    // raised to 1 with a message of its own.
    Ref<Game::AtlasQuad> quad = WithFilter<Game::AtlasQuad>("Unset");
    RunFrames(1);
    EXPECT_EQ(quad->referenceWidth, 1) << "the unset default would divide by zero";
    EXPECT_EQ(m_Log.CountContaining("Unset: referenceWidth"), 1u);
    EXPECT_EQ(m_Log.CountContaining("Unset: referenceHeight"), 1u);
    // The texture coordinates are divided by the reference size, so a finite value shows that the
    // clamp came before the mesh was built.
    Ref<managed::Array<Vector2>> uvs = quad->GetMesh()->get_uv();
    EXPECT_TRUE(std::isfinite(uvs->Data()[2].x));

    Ref<Game::GridQuad> grid = WithFilter<Game::GridQuad>("Grid");
    // The upper end of the range: 5000 is lowered to 1024 and the field itself is changed.
    grid->gridSize = 5000;
    RunFrames(1);
    EXPECT_EQ(grid->gridSize, 1024);
    EXPECT_EQ(m_Log.CountContaining("Grid: gridSize"), 1u);
}

TEST_F(DecorationPlayerTest, AGridQuadOfTheDefaultsShowsTheFirstCellOfAnEightByEightGrid)
{
    Ref<Game::GridQuad> grid = WithFilter<Game::GridQuad>("Grid");
    RunFrames(1);
    Ref<ZelvoEngine::Mesh> mesh = grid->GetMesh();
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(grid->built);
    Ref<managed::Array<Vector3>> corners = mesh->get_vertices();
    EXPECT_FLOAT_EQ(corners->Data()[0].x, -1);
    EXPECT_FLOAT_EQ(corners->Data()[2].y, 1);
    Ref<managed::Array<Vector2>> uvs = mesh->get_uv();
    EXPECT_FLOAT_EQ(uvs->Data()[0].x, 1.0f / 2048);
    EXPECT_FLOAT_EQ(uvs->Data()[0].y, 1.0f / 2048);
    // One cell of eight is 0.125 wide, and the half texel inset is taken from its far edge as well
    // as its near one.
    EXPECT_FLOAT_EQ(uvs->Data()[2].x, 0.125f - 1.0f / 2048);
    EXPECT_FLOAT_EQ(uvs->Data()[2].y, 0.125f - 1.0f / 2048);
    // Column 3, row 1, two cells wide and one high: u runs from 3/8 to 5/8 and v ends at 2/8, each
    // less the inset. No frame runs before the check, so the existing mesh has to change at once.
    grid->SetCells(3, 1, 2, 1);
    uvs = mesh->get_uv();
    EXPECT_FLOAT_EQ(uvs->Data()[0].x, 3.0f / 8 + 1.0f / 2048);
    EXPECT_FLOAT_EQ(uvs->Data()[2].x, 5.0f / 8 - 1.0f / 2048);
    EXPECT_FLOAT_EQ(uvs->Data()[2].y, 2.0f / 8 - 1.0f / 2048);
}

TEST_F(DecorationPlayerTest, LayersFollowTheirShareOfTheViewsTravelAndComeHomeWithIt)
{
    Ref<ZelvoEngine::GameObject> hill = Object("Hill", Vector3(3, 1, 20), Game::kParallaxLayerATag);
    Ref<ZelvoEngine::GameObject> cloud = Object("Cloud", Vector3(-2, 8, 40), Game::kParallaxSkyTag);
    Ref<ZelvoEngine::GameObject> bush = Object("Bush", Vector3(5, -3, -2), Game::kParallaxForegroundTag);
    Ref<ZelvoEngine::GameObject> far = Object("Far", Vector3(1, 0, 60), Game::kParallaxLayerCTag);
    Ref<ZelvoEngine::GameObject> view = Object("View", Vector3(0, 0, -10));
    Ref<Game::ParallaxLayers> layers = view->AddComponent<Game::ParallaxLayers>();
    Ref<ZelvoEngine::GameObject> extra = Object("Extra", Vector3(-7, 0, 30));
    // An object can also join without a tag, with its share given directly. It is added before the
    // first frame, while the view is still at its start.
    layers->AddLayerObject(extra, 0.25f);
    RunFrames(1);
    ASSERT_TRUE(hill->GetComponent<Game::TransformSnapshot>()) << "each layer object records its home";

    // The view travels 10 units, so each offset below shows the layer's share: 0.7 for the hill, 1
    // for the sky, -0.4 for the foreground, 0.4 for the far layer and 0.25 for the extra object.
    view->get_transform()->set_position(Vector3(10, 0, -10));
    RunFrames(1);
    EXPECT_FLOAT_EQ(X(hill), 3 + 7);
    EXPECT_FLOAT_EQ(X(cloud), -2 + 10);
    EXPECT_FLOAT_EQ(X(bush), 5 - 4);
    EXPECT_FLOAT_EQ(X(far), 1 + 4);
    EXPECT_FLOAT_EQ(X(extra), -7 + 2.5f);
    EXPECT_FLOAT_EQ(hill->get_transform()->get_position().z, 20) << "y and z kept";
    EXPECT_FLOAT_EQ(Y(hill), 1);

    // With the view back at its start every layer must be at its recorded x again, so no offset
    // may build up from one move to the next.
    view->get_transform()->set_position(Vector3(0, 0, -10));
    RunFrames(1);
    for (const auto& [object, home] : {std::pair{hill, 3.0f}, {cloud, -2.0f}, {bush, 5.0f}, {far, 1.0f}, {extra, -7.0f}})
        EXPECT_FLOAT_EQ(X(object), home) << object->get_name()->ToUtf8();
}

TEST_F(DecorationPlayerTest, TheForegroundMovesAgainstTheViewsRiseButNeverAboveItsBase)
{
    Ref<ZelvoEngine::GameObject> bush = Object("Bush", Vector3(5, -3, -2), Game::kParallaxForegroundTag);
    Ref<ZelvoEngine::GameObject> view = Object("View", Vector3(0, 0, -10));
    view->AddComponent<Game::ParallaxLayers>();
    RunFrames(1);
    // The steps run on the same two objects, so each starts from the state the last one left and
    // their order matters. The first raises the view by 5 and lowers the bush by a fifth of that,
    // from -3 to -4.
    const struct
    {
        float viewY;
        float bushY;
    } steps[] = {{5, -4}, {0, -3}, {-5, -2}, {-4, -3}, {-4, -3}};
    for (const auto& step : steps)
    {
        view->get_transform()->set_position(Vector3(0, step.viewY, -10));
        RunFrames(1);
        EXPECT_FLOAT_EQ(Y(bush), step.bushY) << "view at " << step.viewY;
    }
}

TEST_F(DecorationPlayerTest, AOneFrameSequenceOfNoDurationShowsItsFrameOncePerEngineFrame)
{
    Ref<ZelvoEngine::GameObject> target = Object("Target", Vector3(0, 0, 3));
    Ref<ZelvoEngine::GameObject> host = Object("Host", Vector3(0, 0, 0));
    // The host stays inactive while the frames are added, so that the player starts with its list
    // filled. Activating it starts the play, and the first frame is applied before any engine
    // frame runs.
    host->SetActive(false);
    Ref<Game::FrameSequencePlayer> player = host->AddComponent<Game::FrameSequencePlayer>();
    player->frames->Add(ShowOnly({target}, 0, 0));
    host->SetActive(true);
    EXPECT_FLOAT_EQ(target->get_transform()->get_localPosition().y, 2) << "the first frame shows at once";
    EXPECT_FLOAT_EQ(target->get_transform()->get_localPosition().z, 3) << "z kept";
    for (int frame = 0; frame < 5; ++frame)
    {
        // Moves the target away before each engine frame. Its x can return to 0 only if the player
        // applies the frame again, so a sequence that showed its frame just once would fail.
        target->get_transform()->set_localPosition(Vector3(9, 9, 3));
        RunFrames(1);
        EXPECT_FLOAT_EQ(target->get_transform()->get_localPosition().x, 0) << "frame " << frame;
    }
}

TEST_F(DecorationPlayerTest, StoppingDuringTheSecondOfThreeFramesStillPlaysTheThird)
{
    std::vector<Ref<ZelvoEngine::GameObject>> targets = {Object("A", Vector3()), Object("B", Vector3()), Object("C", Vector3())};
    Ref<ZelvoEngine::GameObject> host = Object("Host", Vector3());
    host->SetActive(false);
    Ref<Game::FrameSequencePlayer> player = host->AddComponent<Game::FrameSequencePlayer>();
    // Three frames of 0.1 seconds each, every one showing a different target, so the active target
    // tells which frame is playing.
    for (size_t i = 0; i < 3; ++i)
        player->frames->Add(ShowOnly(targets, i, 0.1f));
    host->SetActive(true);
    EXPECT_TRUE(targets[0]->get_activeSelf());
    EXPECT_FALSE(targets[1]->get_activeSelf());
    // At sixty engine frames a second this is about 0.13 seconds, past the first frame and inside
    // the second.
    RunFrames(8);
    ASSERT_TRUE(targets[1]->get_activeSelf()) << "in frame 2";
    player->Stop();
    RunFrames(5);
    EXPECT_TRUE(targets[2]->get_activeSelf()) << "frame 3 plays";
    EXPECT_FALSE(targets[1]->get_activeSelf());
    // About half a second, longer than a whole pass of 0.3 seconds, so a sequence that started
    // over would have changed the shown target.
    RunFrames(30);
    EXPECT_TRUE(targets[2]->get_activeSelf()) << "no pass after the stop";
    EXPECT_FALSE(targets[0]->get_activeSelf());

    // Play applies the first frame within the call; no engine frame runs before the check.
    player->Play();
    EXPECT_TRUE(targets[0]->get_activeSelf()) << "played again from the first frame";
}

TEST_F(DecorationPlayerTest, ASequenceWithoutFramesWaitsAFramePerPassAndBadDurationsAreClamped)
{
    Ref<Game::FrameSequencePlayer> player = Object("Empty", Vector3())->AddComponent<Game::FrameSequencePlayer>();
    // With no frames there is no duration to wait for. That these calls return shows that an empty
    // pass still gives control back to the engine.
    RunFrames(3);
    EXPECT_TRUE(player->playing);

    Ref<ZelvoEngine::GameObject> target = Object("Target", Vector3());
    // The frames are added while the player is running, so a later pass has to pick them up. The
    // null one is in the list as well, and the checks below must hold with it there.
    player->frames->Add(ShowOnly({target}, 0, -4));
    player->frames->Add(nullptr);
    RunFrames(2);
    // The clamped duration is written back to the frame, so later passes find a valid value and
    // the message appears once.
    EXPECT_FLOAT_EQ(player->frames->get_Item(0)->duration, 0);
    EXPECT_EQ(m_Log.CountContaining("Empty: frame duration"), 1u);
    EXPECT_FLOAT_EQ(target->get_transform()->get_localPosition().y, 2);
}
}  // namespace quadandparallaxplayertests
