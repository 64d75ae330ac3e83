/*
 * Bakes the meshes at and below a root into one new mesh and hands it to the root's mesh filter.
 * The source meshes are gathered before that filter is given its new mesh, because the root's own
 * filter can be one of the sources. A null root is ignored, and a root without a filter is
 * reported and left unchanged.
 */
#include "Game/Utility/MeshCombiner.h"

#include <algorithm>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/CombineInstance.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"

MANAGED_REGISTER(Game::MeshCombiner, Game::kGameImage, "", "MeshCombiner")
{
    MANAGED_METHOD(CombineChildren);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::MeshFilter;

void MeshCombiner::CombineChildren(Ref<ZelvoEngine::Component> root)
{
    if (!root)
        return;
    Ref<MeshFilter> target = root->GetComponent<MeshFilter>();
    if (!target)
    {
        ReportSettingProblem(root.Get(), "mesh combining needs a mesh filter on the root; nothing is combined");
        return;
    }
    auto filters = root->GetComponentsInChildren<MeshFilter>();
    const int32_t count = filters ? filters->GetLength() : 0;
    // A filter without a mesh (the root's own, as a rule) has nothing to give.
    std::vector<ZelvoEngine::CombineInstance> inputs;
    for (int32_t i = 0; i < count; ++i)
    {
        const Ref<MeshFilter>& filter = filters->Data()[i];
        // Set before the mesh test, so objects whose filter is empty become static too.
        filter->get_gameObject()->set_isStatic(true);
        // After one run the root's filter holds the combined mesh, so a second run on the same
        // root would take it in as one more input.
        Ref<ZelvoEngine::Mesh> mesh = filter->get_sharedMesh();
        if (!mesh)
            continue;
        ZelvoEngine::CombineInstance input;
        input.set_mesh(mesh);
        // Puts the vertices in world space: a vertex at x = 1 in an unrotated, unscaled child at x
        // = 5 lands at x = 6.
        input.set_transform(filter->get_transform()->get_localToWorldMatrix());
        inputs.push_back(input);
    }
    // Sized by the meshes found, not by the filters: five filters with two empty ones give three
    // elements.
    auto combine = managed::Array<ZelvoEngine::CombineInstance>::New(static_cast<int32_t>(inputs.size()));
    std::copy(inputs.begin(), inputs.end(), combine->Data());
    Ref<ZelvoEngine::Mesh> combined = managed::New<ZelvoEngine::Mesh>();
    combined->set_name(managed::String::FromUtf8(kCombinedMeshName));
    target->set_mesh(combined);
    combined->CombineMeshes(combine);
    Ref<ZelvoEngine::GameObject> object = root->get_gameObject();
    object->SetActive(true);
    if (Ref<ZelvoEngine::Renderer> renderer = object->get_renderer())
        renderer->set_enabled(false);
    object->set_isStatic(true);
}
}  // namespace Game
