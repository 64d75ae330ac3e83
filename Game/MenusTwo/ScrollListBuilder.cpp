/*
 * Lays items out from a running position, NextPos, which AddItem uses and then moves on. The same
 * call updates the scroller's snap points and limit and the collider, until Clear starts the list
 * over. Awake has to run first, since both need the scroller it fetches; the collider may be
 * absent.
 */
#include "Game/MenusTwo/ScrollListBuilder.h"

#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/DragScroller.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"

MANAGED_REGISTER(Game::ScrollListBuilder, Game::kGameImage, "", "ScrollListBuilder")
{
    MANAGED_FIELD(Items);
    MANAGED_FIELD(Origin);
    MANAGED_FIELD(NextPos);
    MANAGED_FIELD(Scroller);
    MANAGED_FIELD(Bounds);
    MANAGED_FIELD(StepY);
    MANAGED_FIELD(StepX);
    MANAGED_FIELD(ViewLength);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(AddItem);
    MANAGED_METHOD(Clear);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void ScrollListBuilder::Awake()
{
    Scroller = get_gameObject()->GetComponent<DragScroller>();
    Bounds = get_gameObject()->GetComponent<ZelvoEngine::BoxCollider>();
}

void ScrollListBuilder::AddItem(Ref<ZelvoEngine::GameObject> item)
{
    item->get_transform()->set_localPosition(NextPos);
    Items->Add(item);
    Scroller->AddSnapPoint(Vector3() - NextPos - Vector3(StepY, StepY * 0.5f, 0));
    Vector3 size = Bounds ? Bounds->get_size() : Vector3();
    Vector3 centre = Bounds ? Bounds->get_center() : Vector3();
    if (Scroller->Axis == 2)
    {
        NextPos.y -= StepY;
        size.y = NextPos.y;
        // Centres the collider on the items placed so far: from a start at 0 with StepY 2, the
        // third item leaves NextPos.y at -6, so the centre is -3 + 1 = -2, the middle of the items
        // at 0, -2 and -4.
        centre.y = NextPos.y * 0.5f + StepY * 0.5f;
    }
    else if (Scroller->Axis == 1)
    {
        NextPos.x += StepX;
        size.x = NextPos.x;
        centre.x = NextPos.x * 0.5f + StepX * 0.5f;
        NextPos = NextPos + Vector3(-StepY, StepX, 0);
    }
    else
        NextPos = NextPos + Vector3(-StepY, StepX, 0);
    // With StepY 2 and ViewLength 5, two items (length 4) leave the maximum alone and a third
    // (length 6) sets it to 1.
    const float length = static_cast<float>(Items->get_Count()) * StepY;
    if (length > ViewLength)
        Scroller->MaxPos.y = length - ViewLength;
    // Keeps the maximum from falling below the minimum.
    if (Scroller->MaxPos.y < Scroller->MinPos.y)
        Scroller->MaxPos.y = Scroller->MinPos.y;
    if (Bounds)
    {
        Bounds->set_size(size);
        Bounds->set_center(centre);
    }
}

void ScrollListBuilder::Clear()
{
    for (int32_t i = 0; i < Items->get_Count(); ++i)
        if (const Ref<ZelvoEngine::GameObject>& item = Items->get_Item(i))
            ZelvoEngine::Object::Destroy(item.Get());
    Items->Clear();
    Origin = NextPos = Vector3();
    Scroller->ResetToStart();
}
}  // namespace Game
