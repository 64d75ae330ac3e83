/*
 * Resolves a stored type name by appending an image name and asking the runtime, for the game
 * image first.
 */
#include "Game/Utility/TypeReference.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Image.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::TypeReference, Game::kGameImage, "", "TypeReference")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(typeName);
    MANAGED_METHOD(Resolve);
}

namespace Game
{
managed::Object* TypeReference::Resolve()
{
    // The null test has to come first, because ToUtf8 is called through the name.
    if (managed::IsNullOrEmpty(typeName) || typeName->ToUtf8() == kNone)
        return nullptr;
    // On a clash of names, the game's class wins.
    if (managed::Object* own = managed::GetTypeByName(typeName + MANAGED_STR(", ") + managed::String::FromUtf8(kGameImage)))
        return own;
    return managed::GetTypeByName(typeName + MANAGED_STR(", ") + managed::String::FromUtf8(managed::kCorlibImageName));
}
}  // namespace Game
