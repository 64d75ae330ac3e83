// Masks and maskable graphics on real canvases: stencil depths, the shared stencil copies and their
// counts, the mask's own colour-mask copy, the notices a mask sends below it and its raycast filter.
#include <gtest/gtest.h>

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/Mask.h"
#include "ScriptApi/UI/MaskableGraphic.h"
#include "ScriptApi/UI/StencilMaterial.h"
#include "ScriptApi/UI/Tests/UIAssetFixture.h"

namespace uitest
{
// A maskable graphic that counts the mask notices it hears.
class MaskableQuad : public ZelvoEngine::UI::MaskableGraphic
{
    MANAGED_CLASS(MaskableQuad, ZelvoEngine::UI::MaskableGraphic)
public:
    // Nothing resets this count during a test, so checks compare it with zero or with an earlier
    // reading.
    int32_t m_Notices = 0;
    void ParentMaskStateChanged() override
    {
        // Counting comes first, then the base handler still runs. Without that call the quad would
        // hear the notice but would not mark its material for recalculation.
        ++m_Notices;
        MaskableGraphic::ParentMaskStateChanged();
    }
};
}  // namespace uitest

MANAGED_REGISTER(uitest::MaskableQuad, uitest::kTestScriptAssembly, "", "MaskableQuad")
{
    MANAGED_FIELD(m_Notices);
    MANAGED_METHOD(ParentMaskStateChanged).Virtual();
}

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Material;
using ZelvoEngine::Vector2;
using ZelvoEngine::UI::Mask;
using ZelvoEngine::UI::MatEntry;
using ZelvoEngine::UI::StencilMaterial;

// Reads the value from the native material behind the managed object. There is no null check, so
// the material must still be alive; tests assert that first where it is in doubt.
float Property(const Ref<Material>& material, const char* name)
{
    return static_cast<::Material*>(material->cachedPtr)->GetFloat(Tintforge::GetPropertyID(name));
}

// A destroyed material can still be referenced from script, so a null check on the reference is
// not enough; the engine's own conversion to bool tells the two apart.
bool Alive(const Ref<Material>& material) { return ZelvoEngine::Object::op_Implicit(material.Get()); }

// Finds the shared list's entry by the identity of its copy, not by equal settings. The result is
// empty when no entry holds that material, so callers may read its count only where an entry must
// exist.
Ref<MatEntry> EntryOf(const Ref<Material>& custom)
{
    for (int32_t i = 0; i < StencilMaterial::m_List->get_Count(); ++i)
        if (StencilMaterial::m_List->get_Item(i)->customMat.Get() == custom.Get())
            return StencilMaterial::m_List->get_Item(i);
    return {};
}

class MaskTest : public UIAssetTest
{
protected:
    void SetUp() override
    {
        UIAssetTest::SetUp();
        MaskableQuad::StaticClass();
        m_Base = UIMaterial();
        m_Canvas = MakeCanvas("canvas", 0);
    }
    void TearDown() override
    {
        // The objects go first, so that a graphic or mask giving up its copy can still find the
        // entry. The list is static and outlives the fixture; clearing it lets the next test count
        // from zero.
        DestroyMade();
        StencilMaterial::m_List->Clear();
        UIAssetTest::TearDown();
    }
    // A maskable quad (with a mask when asked) under the parent, drawn with the base material.
    Ref<MaskableQuad> Quad(const char* name, const Ref<GameObject>& parent, bool withMask = false, Vector2 size = Vector2(100, 100))
    {
        Ref<MaskableQuad> quad = MakeGraphicOf<MaskableQuad>(name, parent, Vector2(0, 0), size);
        quad->set_material(m_Base);
        // The mask sits on the quad's own object, which makes the quad the mask's own graphic and
        // not one of those below it.
        if (withMask)
            Add<Mask>(quad->get_gameObject());
        return quad;
    }
    static Ref<GameObject> Of(const Ref<MaskableQuad>& quad) { return quad->get_gameObject(); }

    Ref<Material> m_Base;
    Ref<GameObject> m_Canvas;
};

TEST_F(MaskTest, AGraphicWithoutMasksAboveKeepsItsOwnMaterial)
{
    Ref<MaskableQuad> quad = Quad("plain", m_Canvas);
    RunCanvasUpdate();
    // Compares identity: with no mask above, the graphic hands out the very material it was given,
    // not an equal copy.
    EXPECT_EQ(quad->get_material().Get(), m_Base.Get());
    EXPECT_FALSE(quad->m_IncludeForMasking);
    EXPECT_EQ(StencilMaterial::m_List->get_Count(), 0);
}

TEST_F(MaskTest, GraphicsBelowTwoMasksShareOneCountedStencilCopy)
{
    Ref<MaskableQuad> outer = Quad("outer", m_Canvas, true);
    Ref<MaskableQuad> inner = Quad("inner", Of(outer), true);
    Ref<MaskableQuad> a = Quad("a", Of(inner));
    Ref<MaskableQuad> b = Quad("b", Of(inner));
    RunCanvasUpdate();

    Ref<Material> copy = a->get_material();
    ASSERT_TRUE(Alive(copy));
    EXPECT_NE(copy.Get(), m_Base.Get());
    EXPECT_EQ(b->get_material().Get(), copy.Get());
    // Two masks above give depth 2 and the value (1 << 2) - 1 = 3, one bit for each mask.
    EXPECT_EQ(Property(copy, "_Stencil"), 3.0f);
    // The same number as above for another reason: this one selects the comparison and does not
    // grow with depth.
    EXPECT_EQ(Property(copy, "_StencilCompare"), 3.0f);  // equal
    EXPECT_EQ(Property(m_Base, "_Stencil"), 0.0f);       // the base is untouched
    // The count follows the graphics using the copy, not the calls: reading the materials again
    // above added nothing.
    EXPECT_EQ(EntryOf(copy)->count, 2);
    EXPECT_EQ(int(copy->get_hideFlags()), 13);
    // The inner mask's own graphic sits below one mask only.
    EXPECT_EQ(Property(inner->get_material(), "_Stencil"), 1.0f);

    a->set_enabled(false);
    EXPECT_EQ(EntryOf(copy)->count, 1);
    EXPECT_TRUE(Alive(copy));
    // The last user leaves, so the count falls from 1 to 0 and the entry goes at once. The
    // material itself lives until the delayed calls run, hence the separate check after them.
    b->set_enabled(false);
    EXPECT_TRUE(EntryOf(copy).IsNull());
    RunDelayedCalls();  // a playing player destroys at the end of the frame
    EXPECT_FALSE(Alive(copy));
}

TEST_F(MaskTest, DepthCountsEachAncestorOnceAndStopsAtEightBits)
{
    Ref<MaskableQuad> doubled = Quad("doubled", m_Canvas, true);
    // A second mask on the same object adds no depth, so the graphic below still gets depth 1 and
    // value 1.
    Add<Mask>(Of(doubled));
    Ref<MaskableQuad> below = Quad("below", Of(doubled));
    EXPECT_EQ(below->GetStencilForGraphic(), 1);
    EXPECT_EQ(Property(below->get_material(), "_Stencil"), 1.0f);

    // Starts again from the canvas, so the doubled mask is not among the ancestors of this chain.
    Ref<GameObject> parent = m_Canvas;
    for (int i = 0; i < 10; ++i)
        parent = Of(Quad("nested", parent, true));
    Ref<MaskableQuad> deepest = Quad("deepest", parent);
    // Ten masks stand above, but the depth stops at 8, whose value (1 << 8) - 1 = 255 fills an
    // eight-bit stencil.
    EXPECT_EQ(deepest->GetStencilForGraphic(), 8);
    EXPECT_EQ(Property(deepest->get_material(), "_Stencil"), 255.0f);

    Ref<MaskableQuad> unmaskable = Quad("unmaskable", parent);
    unmaskable->set_maskable(false);
    EXPECT_EQ(unmaskable->get_material().Get(), m_Base.Get());
}

TEST_F(MaskTest, OnlyDisabledMasksAboveLeaveThePlainMaterial)
{
    Ref<MaskableQuad> holder = Quad("holder", m_Canvas, true);
    // Disabled before the child exists, so the child never sees an enabled mask.
    holder->get_gameObject()->GetComponent<Mask>()->set_enabled(false);
    Ref<MaskableQuad> below = Quad("below", Of(holder));
    EXPECT_EQ(below->get_material().Get(), m_Base.Get());
    // The flag is set by a mask above even when it is disabled, unlike under the bare canvas; only
    // the depth, here 0, decides whether a copy is made.
    EXPECT_TRUE(below->m_IncludeForMasking);
    EXPECT_EQ(StencilMaterial::m_List->get_Count(), 0);
}

TEST_F(MaskTest, AddAndRemoveAnswerForBadRequestsAndCountRepeats)
{
    // Stencil value 0 and a missing base both yield null and leave no entry, which the count of 2
    // further down confirms.
    EXPECT_TRUE(StencilMaterial::Add(m_Base, 0).IsNull());
    EXPECT_TRUE(StencilMaterial::Add(nullptr, 1).IsNull());
    Ref<Material> first = StencilMaterial::Add(m_Base, 1);
    // The same base and value give the same object back and raise its count, so each Add needs its
    // own Remove.
    Ref<Material> second = StencilMaterial::Add(m_Base, 1);
    ASSERT_TRUE(Alive(first));
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(EntryOf(first)->count, 2);
    Ref<Material> other = StencilMaterial::Add(m_Base, 7);
    EXPECT_NE(other.Get(), first.Get());
    EXPECT_EQ(Property(other, "_Stencil"), 7.0f);

    StencilMaterial::Remove(nullptr);
    StencilMaterial::Remove(m_Base);  // not a copy: nothing
    EXPECT_EQ(StencilMaterial::m_List->get_Count(), 2);
    StencilMaterial::Remove(first);
    StencilMaterial::Remove(first);
    RunDelayedCalls();
    EXPECT_FALSE(Alive(first));
    EXPECT_TRUE(Alive(other));
}

TEST_F(MaskTest, AHiddenMaskGraphicWritesNoColourAndTogglingMakesANewCopy)
{
    Ref<MaskableQuad> holder = Quad("holder", m_Canvas, true);
    Ref<Mask> mask = holder->get_gameObject()->GetComponent<Mask>();
    RunCanvasUpdate();
    EXPECT_TRUE(static_cast<::CanvasRenderer*>(holder->get_canvasRenderer()->cachedPtr)->GetIsMask());
    Ref<Material> shown = holder->get_materialForRendering();
    EXPECT_EQ(Property(shown, "_ColorMask"), 15.0f);

    mask->set_showMaskGraphic(false);
    // Toggling only marks the material dirty; the copy is replaced when the rendering material is
    // next asked for.
    EXPECT_TRUE(holder->IsMaterialDirty());
    Ref<Material> hidden = holder->get_materialForRendering();
    EXPECT_EQ(Property(hidden, "_ColorMask"), 0.0f);
    RunDelayedCalls();
    EXPECT_FALSE(Alive(shown));  // each call replaces the copy before
    EXPECT_NE(hidden.Get(), m_Base.Get());

    // Disabling the mask gives up its copy and clears the renderer's mask flag, so the graphic
    // draws with its base material again.
    mask->set_enabled(false);
    RunDelayedCalls();
    EXPECT_FALSE(Alive(hidden));
    EXPECT_FALSE(static_cast<::CanvasRenderer*>(holder->get_canvasRenderer()->cachedPtr)->GetIsMask());
    EXPECT_EQ(holder->get_materialForRendering().Get(), m_Base.Get());
}

TEST_F(MaskTest, DisablingAMaskTellsTheGraphicsBelowButNotItsOwn)
{
    Ref<MaskableQuad> holder = Quad("holder", m_Canvas, true);
    Ref<MaskableQuad> child = Quad("child", Of(holder));
    Ref<MaskableQuad> grandchild = Quad("grandchild", Of(child));
    Ref<MaskableQuad> inactive = Quad("inactive", Of(holder));
    inactive->get_gameObject()->SetActive(false);
    // One reading serves for child and grandchild, which must therefore have heard equally many
    // notices during setup.
    const int32_t before = child->m_Notices;
    holder->get_gameObject()->GetComponent<Mask>()->set_enabled(false);
    // Zero and not a difference: adding the mask did not notify its own graphic either.
    EXPECT_EQ(holder->m_Notices, 0);
    EXPECT_EQ(child->m_Notices, before + 1);
    EXPECT_EQ(grandchild->m_Notices, before + 1);
    EXPECT_EQ(inactive->m_Notices, 0);
    EXPECT_TRUE(child->m_ShouldRecalculate);
}

TEST_F(MaskTest, AMaskRefusesHitsOutsideItsRectangle)
{
    // The overlay canvas spans the 1024 x 768 screen; the mask is 100 x 100 at its centre.
    Ref<MaskableQuad> holder = Quad("holder", m_Canvas, true);
    Ref<MaskableQuad> wide = Quad("wide", Of(holder), false, Vector2(400, 400));
    RunCanvasUpdate();
    EXPECT_TRUE(wide->Raycast(Vector2(512 + 40, 384), nullptr));
    // The wide quad reaches 200 from the centre and the mask only 50. A point 150 away is inside
    // the quad, so the refusal can come only from the mask; the point 40 away is inside both.
    EXPECT_FALSE(wide->Raycast(Vector2(512 + 150, 384), nullptr));
}
}  // namespace
}  // namespace uitest
