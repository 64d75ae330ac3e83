#pragma once
// CreditsLine: marks a text line that a credits section made, so it can be cleared again; a title
// line carries a CreditsTitle too.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class CreditsLine : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CreditsLine, ZelvoEngine::MonoBehaviour)
};

class CreditsTitle : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CreditsTitle, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
