/*
 * Fills this object with copies of a template's children. CapturePositions records where the
 * present children stand, and Rebuild, run at start, puts new copies at those places by index. The
 * child order therefore links the two.
 */
#include "Game/Utility/ChildTemplateLayout.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::ChildTemplateLayout, Game::kGameImage, "", "ChildTemplateLayout")
{
    // Registered by hand because "template" is a C++ keyword and cannot name the member.
    builder.Field("template", offsetof(Self, templateObject), ::managed::FieldTypeOf<decltype(Self::templateObject)>(),
                  sizeof(Self::templateObject), alignof(decltype(Self::templateObject)));
    MANAGED_FIELD(positions);
    MANAGED_METHOD(OnStartHook).Virtual();
    MANAGED_METHOD(Rebuild);
    MANAGED_METHOD(DestroyChildren);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(CapturePositions);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;

void ChildTemplateLayout::Construct()
{
    HookBehaviour::Construct();
    positions = managed::New<managed::List<ZelvoEngine::Vector3>>();
}

void ChildTemplateLayout::OnStartHook() { Rebuild(); }

void ChildTemplateLayout::CapturePositions()
{
    Ref<Transform> own = get_transform();
    positions = managed::New<managed::List<ZelvoEngine::Vector3>>();
    for (int32_t i = 0; i < own->get_childCount(); ++i)
        positions->Add(own->GetChild(i)->get_localPosition());
}

void ChildTemplateLayout::DestroyChildren()
{
    Ref<Transform> own = get_transform();
    // Counts down because DestroyImmediate removes the child at once, which would shift the
    // indexes still to come.
    for (int32_t i = own->get_childCount() - 1; i >= 0; --i)
        ZelvoEngine::Object::DestroyImmediate(own->GetChild(i)->get_gameObject().Get());
}

void ChildTemplateLayout::Clear()
{
    if (get_transform()->get_childCount() > 0)
        DestroyChildren();
}

void ChildTemplateLayout::Rebuild()
{
    if (!templateObject)
    {
        ReportSettingProblem(this, "the layout has no template to copy; nothing is rebuilt");
        return;
    }
    Ref<Transform> own = get_transform();
    Ref<Transform> source = templateObject->get_transform();
    const int32_t count = source->get_childCount();
    // Only the numbers are compared, not the children themselves.
    if (own->get_childCount() == count)
        return;
    // The positions count only if they cover each template child: 3 positions for 4 children are
    // ignored altogether.
    const bool placed = positions && positions->get_Count() >= count;
    for (int32_t i = 0; i < count; ++i)
    {
        Ref<ZelvoEngine::GameObject> copy =
            managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(source->GetChild(i)->get_gameObject().Get()));
        if (!copy)
            continue;
        copy->get_transform()->set_parent(own);
        // Set after the parent, since a local position is relative to it.
        if (placed)
            copy->get_transform()->set_localPosition(positions->get_Item(i));
    }
}
}  // namespace Game
