// The script-level Renderer: material slots, the first material made the renderer's own, sorting
// order wrapping, and bounds read through the game object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/MeshRenderer/Tests/MeshRendererTestStart.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Math/EngineValues.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"

namespace
{
using ScriptRenderer = ZelvoEngine::Renderer;
using ObjectRef = managed::Ref<ZelvoEngine::Object>;
using MaterialArray = managed::Array<ObjectRef>;

// Fixture for calling the script-level renderer while checking the engine's own component beside
// it. Game objects and materials go into m_Made, which cleans them up; anything a test creates
// another way has to be added there by its ID.
class RendererScriptTest : public ::testing::Test
{
protected:
    RendererScriptTest() { meshrenderertests::StartOnce(); }

    GameObject& Make(std::initializer_list<const char*> components) { return m_Made.Make(components); }

    // Finds any component derived from the renderer class, so it needs a game object that has one.
    // The wrapper is what script code would hold.
    managed::Ref<ScriptRenderer> RendererOf(GameObject& gameObject)
    {
        ::Object* renderer = gameObject.QueryComponentDerivedFrom(kRendererClassID);
        return managed::Cast<ScriptRenderer>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(renderer)));
    }

    Material& MakeMaterial(const char* name)
    {
        Material* material = Material::CreateFromCode();
        material->SetName(name);
        m_Made.push_back(material->GetInstanceID());
        return *material;
    }

    // Wrapping the same object again gives the same wrapper, which the tests rely on when they
    // compare with Get().
    static ObjectRef Wrap(::Object& object)
    {
        return managed::Cast<ZelvoEngine::Object>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(&object)));
    }

    LogMessageCapture m_Log;
    meshrenderertests::MadeObjects m_Made;  // destroyed while the log still captures
};

TEST_F(RendererScriptTest, MaterialSlots)
{
    GameObject& gameObject = Make({"Transform", "MeshRenderer"});
    auto renderer = RendererOf(gameObject);
    auto& native = *static_cast<MeshRenderer*>(gameObject.QueryComponentDerivedFrom(kRendererClassID));
    Material& first = MakeMaterial("First");
    Material& second = MakeMaterial("Second");

    // Without any slot the getter returns null and does not raise.
    EXPECT_EQ(renderer->get_sharedMaterial(), nullptr);
    renderer->set_material(Wrap(second));
    EXPECT_EQ(native.GetMaterialCount(), 1) << "a renderer without materials gets one slot";

    auto three = MaterialArray::New(3);
    (*three)[0] = Wrap(first);
    (*three)[1] = Wrap(first);
    (*three)[2] = Wrap(first);
    // Assigning the array sets the number of slots as well as their contents, so one slot becomes
    // three.
    renderer->set_sharedMaterials(three);
    // The single-material setter touches slot 0 only; slots 1 and 2 keep the first material.
    renderer->set_sharedMaterial(Wrap(second));
    ASSERT_EQ(native.GetMaterialCount(), 3);
    EXPECT_EQ(native.GetMaterial(0), second.GetInstanceID());
    EXPECT_EQ(native.GetMaterial(2), first.GetInstanceID());

    // A destroyed material leaves its slot empty.
    Material& gone = MakeMaterial("Gone");
    (*three)[1] = Wrap(gone);
    // The array still holds the wrapper of the destroyed material. It is stored as ID 0 and reads
    // back as null, while the slots around it keep their places.
    DestroySingleObject(&gone);
    renderer->set_sharedMaterials(three);
    auto read = renderer->get_sharedMaterials();
    ASSERT_EQ(read->GetLength(), 3);
    EXPECT_EQ((*read)[0].Get(), Wrap(first).Get());
    EXPECT_EQ((*read)[1], nullptr);
    EXPECT_EQ(native.GetMaterial(1), 0);

    // The call is made twice because one check looks at the message and the other at the exception
    // type. It throws before changing anything, so repeating it does no harm.
    EXPECT_EQ(testsupport::ThrownMessage([&] { renderer->set_materials({}); }), "material array is null");
    EXPECT_MANAGED_THROW(renderer->set_materials({}), managed::NullReferenceException);
    EXPECT_EQ(native.GetMaterialCount(), 3) << "nothing changed";
    // Unlike set_materials(), the shared setter takes a null array and removes all slots.
    renderer->set_sharedMaterials({});
    EXPECT_EQ(native.GetMaterialCount(), 0);
    EXPECT_EQ(renderer->get_material(), nullptr);
}

TEST_F(RendererScriptTest, TheFirstMaterialForModificationIsTheRenderersOwnCopy)
{
    GameObject& gameObject = Make({"Transform", "MeshRenderer"});
    auto renderer = RendererOf(gameObject);
    auto& native = *static_cast<MeshRenderer*>(gameObject.QueryComponentDerivedFrom(kRendererClassID));
    Material& shared = MakeMaterial("Paint");
    renderer->set_sharedMaterial(Wrap(shared));

    // The first read makes a copy of the shared material and puts it into slot 0, so this getter
    // changes the renderer.
    ObjectRef own = renderer->get_material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->GetInstanceID(), shared.GetInstanceID());
    // The renderer made this copy, not MakeMaterial(), so it is registered by hand for the
    // clean-up.
    m_Made.push_back(own->GetInstanceID());
    EXPECT_EQ(native.GetMaterial(0), own->GetInstanceID());
    EXPECT_EQ(std::string(::Object::IDToPointer(own->GetInstanceID())->GetName()), "Paint (Instance)");
    // A second read recognises the copy as the renderer's own and does not copy again.
    EXPECT_EQ(renderer->get_material().Get(), own.Get()) << "made once";
    // The shared getter now gives the copy too; the renderer no longer refers to "Paint".
    EXPECT_EQ(renderer->get_sharedMaterial().Get(), own.Get());
}

TEST_F(RendererScriptTest, SortingOrderWrapsInSixteenBits)
{
    auto renderer = RendererOf(Make({"Transform", "MeshRenderer"}));
    // Values are kept modulo 65536 and read as signed: 40000 - 65536 is -25536, and 65536 becomes
    // 0. The first entry spells out std::pair so that the list's type can be deduced; the others
    // convert to it.
    for (auto [set, read] : {std::pair{40000, -25536}, {-1, -1}, {32767, 32767}, {65536, 0}})
    {
        renderer->set_sortingOrder(set);
        EXPECT_EQ(renderer->get_sortingOrder(), read) << set;
    }
    renderer->set_enabled(false);
    EXPECT_FALSE(renderer->get_enabled());
}

TEST_F(RendererScriptTest, BoundsOfAnInactiveObjectAreItsMeshInWorldSpace)
{
    Mesh* mesh = CreateMeshObject();
    m_Made.push_back(mesh->GetInstanceID());
    const Vector3f corners[] = {Vector3f(-1, 0, 0), Vector3f(1, 2, 0), Vector3f(0, 0, 4)};
    mesh->SetVertices(corners, 3);
    // The box is worked out from the vertices, so this has to follow SetVertices(). It runs from
    // (-1,0,0) to (1,2,4): centre (0,1,2), extents (1,1,2).
    mesh->RecalculateBounds();
    GameObject& gameObject = Make({"Transform", "MeshFilter", "MeshRenderer"});
    static_cast<MeshFilter*>(gameObject.QueryComponentExactClass(kMeshFilterClassID))->SetSharedMesh(mesh);
    auto& transform = *static_cast<Transform*>(gameObject.QueryTransform());
    transform.SetPosition(Vector3f(10, 0, 0));
    // Scale applies before position: the centre (0,1,2) doubles to (0,2,4) and moves to (10,2,4),
    // and the extents double to (2,2,4).
    transform.SetLocalScale(Vector3f(2, 2, 2));
    auto renderer = RendererOf(gameObject);

    // The renderer is read while its object is inactive, then again after activation; both must
    // give the same centre.
    gameObject.SetActive(false);
    const AABB inactive = ZelvoEngine::ToEngine(renderer->get_bounds());
    EXPECT_EQ(inactive.center, Vector3f(10, 2, 4));
    EXPECT_EQ(inactive.extents, Vector3f(2, 2, 4));
    gameObject.SetActive(true);
    const AABB active = ZelvoEngine::ToEngine(renderer->get_bounds());
    EXPECT_EQ(active.center, Vector3f(10, 2, 4));

    // Neither mesh filter nor sprite: a zero box.
    GameObject& bare = Make({"Transform", "MeshRenderer"});
    // Inactive and with no mesh to take a box from, the renderer answers with a box of no size at
    // the origin and raises nothing.
    bare.SetActive(false);
    const AABB none = ZelvoEngine::ToEngine(RendererOf(bare)->get_bounds());
    EXPECT_EQ(none.extents, Vector3f(0, 0, 0));
    EXPECT_EQ(none.center, Vector3f(0, 0, 0));
}

TEST_F(RendererScriptTest, AGoneRendererRaises)
{
    GameObject& gameObject = Make({"Transform", "MeshRenderer"});
    auto renderer = RendererOf(gameObject);
    // Only the component is destroyed; the game object lives on, and so does the script wrapper,
    // which then has no renderer behind it.
    DestroyObjectHighLevel(gameObject.QueryComponentDerivedFrom(kRendererClassID), true);
    // Both a getter and a setter raise on the orphaned wrapper.
    EXPECT_MANAGED_THROW(renderer->get_sortingOrder(), managed::NullReferenceException);
    EXPECT_MANAGED_THROW(renderer->set_materials({}), managed::NullReferenceException);
}
}  // namespace
