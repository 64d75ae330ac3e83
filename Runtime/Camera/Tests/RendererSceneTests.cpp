/*
 * Checks how the renderer scene keeps its nodes and handles consistent while callbacks, locks and
 * several cameras are at work. Some tests run whole frames; others call the steps of a pass one by
 * one to look at the scene between them. Removing a renderer during a pass or under a lock only
 * marks its node, and EndCameraRender then removes it by moving the last node into the gap and
 * updating that renderer's handle.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Tests/CameraTestEnvironment.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace rendererscenetests
{
using namespace cameratest;

class RendererSceneTest : public CameraTest
{
protected:
    int CountEvents(const std::string& event) const
    {
        // Compares whole strings of the form "object.event", so a script's entry with its
        // "(script)" ending is counted separately.
        return static_cast<int>(std::count(Events().begin(), Events().end(), event));
    }
};

TEST_F(RendererSceneTest, TwoCamerasGiveOneBecameVisibleAndInvisibilityComesOneFrameLate)
{
    MakeCamera("left");
    MakeCamera("right");
    GameObject& box = Make("box", Vector3f(0, 0, 10));
    AddRenderer(box);
    AddRecorder(box);
    Frame();  // frame N: both cameras see the box
    EXPECT_EQ(CountEvents("box.OnBecameVisible"), 1);
    TransformOf(box).SetPosition(Vector3f(0, 0, -10));
    Frame();  // frame N + 1: nobody sees it
    EXPECT_EQ(CountEvents("box.OnBecameInvisible"), 0);
    // Whether nobody saw the box is known only after the last camera of a frame has culled, so the
    // message waits for the next frame's start. That step is called directly here, without running
    // another frame.
    GetRendererScene()->NotifyInvisible();  // the start of frame N + 2
    EXPECT_EQ(CountEvents("box.OnBecameInvisible"), 1);
}

TEST_F(RendererSceneTest, ARendererDestroyedInOnBecameVisibleKeepsItsNodeUntilThePassEnds)
{
    Camera& camera = MakeCamera("eye");
    GameObject& doomed = Make("doomed", Vector3f(0, 0, 10));
    AddRenderer(doomed);
    AddScript(doomed, RendererScript::StaticClass());
    GameObject& other = Make("other", Vector3f(0, 0, 20));
    AddRenderer(other);
    RendererScript::s_DestroyRendererOn = "OnBecameVisible";
    // No Frame call does the registration here, so it has to happen before the pass begins.
    GetCameraManager()->UpdateRendererRegistrations();
    RendererScene& scene = *GetRendererScene();
    CameraCullOutput output;
    scene.BeginCameraRender();
    camera.Cull(output);
    // The culling is walking the node array when the callback destroys the renderer. Removing the
    // node at once would move "other" from 1 to 0 under that walk, so it is only marked.
    EXPECT_EQ(scene.GetNodeCount(), 2);
    EXPECT_EQ(scene.GetPendingRemovalCount(), 1);
    EXPECT_TRUE(scene.GetNode(0).removalPending);
    EXPECT_EQ(NamesOf(output), std::vector<std::string>{"other"});
    // A second culling in the same pass skips the node.
    CameraCullOutput again;
    camera.Cull(again);
    EXPECT_EQ(NamesOf(again), std::vector<std::string>{"other"});
    scene.EndCameraRender();
    EXPECT_EQ(scene.GetNodeCount(), 1);
    // The move into the gap has now taken place, and the moved renderer's handle went from 1 to 0
    // with it.
    EXPECT_EQ(static_cast<Renderer*>(scene.GetNode(0).renderer)->GetSceneHandle(), 0);
}

TEST_F(RendererSceneTest, ARendererDestroyedInOnWillRenderObjectIsRemovedAfterThePass)
{
    MakeCamera("eye");
    GameObject& doomed = Make("doomed", Vector3f(0, 0, 10));
    AddRenderer(doomed);
    AddScript(doomed, RendererScript::StaticClass());
    RendererScript::s_DestroyRendererOn = "OnWillRenderObject";
    Frame();
    EXPECT_EQ(CountEvents("doomed.OnWillRenderObject(script)"), 1);
    // Frame has ended the camera pass, so the node has been dropped and the queue emptied.
    EXPECT_EQ(GetRendererScene()->GetNodeCount(), 0);
    EXPECT_EQ(GetRendererScene()->GetPendingRemovalCount(), 0);
}

TEST_F(RendererSceneTest, DeferredRemovalsRunFromTheLargestHandleDown)
{
    std::vector<TestRenderer*> renderers;
    for (int i = 0; i < 8; ++i)
        renderers.push_back(&AddRenderer(Make(("node" + std::to_string(i)).c_str())));
    Renderer::ProcessPendingRegistrations();
    RendererScene& scene = *GetRendererScene();
    ASSERT_EQ(scene.GetNodeCount(), 8);
    // Element 6 counted from zero, which will be the last node once 7 has gone.
    TestRenderer* sixth = renderers[6];
    scene.SetLocked(true);
    renderers[3]->SetEnabled(false);
    renderers[7]->SetEnabled(false);
    scene.SetLocked(false);
    // Unlocking does not carry out the removals; the end of the pass does.
    EXPECT_EQ(scene.GetNodeCount(), 8);
    scene.EndCameraRender();
    EXPECT_EQ(scene.GetNodeCount(), 6);
    // Handle 7 goes first, as the last node and without a move. Then 3 is filled by the node that
    // is now last, number 6. In rising order node 7 would move into slot 3, and its own queued
    // removal would still say 7.
    EXPECT_EQ(sixth->GetSceneHandle(), 3);
    EXPECT_EQ(scene.GetNode(3).renderer, static_cast<BaseRenderer*>(sixth));
    for (int i = 0; i < scene.GetNodeCount(); ++i)
        EXPECT_EQ(static_cast<Renderer*>(scene.GetNode(i).renderer)->GetSceneHandle(), i);
    // Removing the last node moves nothing.
    renderers[5]->SetEnabled(false);
    // Six nodes remain, so handle 5 is the last and node 4 stays where it was.
    EXPECT_EQ(renderers[4]->GetSceneHandle(), 4);
    EXPECT_EQ(scene.GetNodeCount(), 5);
}

TEST_F(RendererSceneTest, AdditionsAreRefusedAndInvalidHandlesReportedWhileLocked)
{
    TestRenderer& renderer = AddRenderer(Make("late"));
    RendererScene& scene = *GetRendererScene();
    scene.SetLocked(true);
    Renderer::ProcessPendingRegistrations();
    // The renderer was queued, but the locked scene gave it no node.
    EXPECT_EQ(renderer.GetSceneHandle(), -1);
    scene.SetLocked(false);
    // No node has this handle: the call logs and returns null instead of reading past the nodes.
    EXPECT_EQ(scene.RemoveRenderer(4), nullptr);
    EXPECT_TRUE(m_Log.Contains("Invalid SceneHandle"));
}
}  // namespace rendererscenetests
