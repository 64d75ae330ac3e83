#pragma once
// ScrollList: stand-in for the menus' scrolling list (the list itself comes with the menus): it
// keeps the rows added to it, under its own object, and destroys them when cleared.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ScrollList : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ScrollList, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> rows;

    void Construct();
    void Add(managed::Ref<ZelvoEngine::GameObject> row);
    void Clear();
    int32_t get_Count() const { return rows->get_Count(); }
};
}  // namespace Game
