/*
 * Keeps one controller framework for the process and remembers that it looked, so a failed SDL2
 * start answers null from then on instead of being tried again.
 */
#include "Platform/GameController/ControllerFramework.h"

#include "Platform/GameController/SDLControllerFramework.h"

namespace gamecontroller
{
namespace
{
std::unique_ptr<ControllerFramework> g_Framework;
bool g_Looked = false;
}  // namespace

ControllerFramework* LoadControllerFramework()
{
    if (!g_Looked)
    {
        g_Looked = true;
        g_Framework = SDLControllerFramework::Start();
    }
    return g_Framework.get();
}

void SetControllerFrameworkForTesting(std::unique_ptr<ControllerFramework> framework)
{
    // Null clears the flag, so the next load starts SDL2's again.
    g_Looked = framework != nullptr;
    g_Framework = std::move(framework);
}
}  // namespace gamecontroller
