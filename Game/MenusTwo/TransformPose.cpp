/*
 * Registers the pose's three fields by name; the type holds data only.
 */
#include "Game/MenusTwo/TransformPose.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::TransformPose, Game::kGameImage, "", "TransformPose")
{
    MANAGED_FIELD(localPosition);
    MANAGED_FIELD(localRotation);
    MANAGED_FIELD(localScale);
}
