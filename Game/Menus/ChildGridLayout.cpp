/*
 * Sets the local positions of all children in child order when the component starts or Arrange is
 * called. Inactive children take up a place too.
 */
#include "Game/Menus/ChildGridLayout.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::ChildGridLayout, Game::kGameImage, "", "ChildGridLayout")
{
    MANAGED_FIELD(mode);
    MANAGED_FIELD(perLine);
    MANAGED_FIELD(spacingX);
    MANAGED_FIELD(spacingY);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Arrange);
}

namespace Game
{
void ChildGridLayout::Arrange()
{
    if (mode != 0 && mode != 1)
        return;
    managed::Ref<ZelvoEngine::Transform> transform = get_transform();
    const int32_t count = transform->get_childCount();
    int32_t line = 0, column = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // perLine 0 never starts a line; -1 starts one at every child.
        if (i > 0 && perLine != 0 && i % perLine == 0)
        {
            ++line;
            column = 0;
        }
        const float along = static_cast<float>(column), across = static_cast<float>(line);
        const ZelvoEngine::Vector3 position = mode == 0 ? ZelvoEngine::Vector3(along * spacingX, -across * spacingY, 0)
                                                        : ZelvoEngine::Vector3(across * spacingX, -along * spacingY, 0);
        // The whole local position is replaced, so a child's own z becomes 0.
        transform->GetChild(i)->set_localPosition(position);
        ++column;
    }
}
}  // namespace Game
