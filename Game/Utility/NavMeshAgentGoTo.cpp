/*
 * Turns the agent's remaining distance into a single arrival message: Start hands over the
 * destination, and Update polls the distance, moving through two flags, first walking, then
 * arrived. Without an agent on the object both methods do nothing.
 */
#include "Game/Utility/NavMeshAgentGoTo.h"

#include <string>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Navigation/NavMeshAgent.h"

MANAGED_REGISTER(Game::NavMeshAgentGoTo, Game::kGameImage, "", "NavMeshAgentGoTo")
{
    builder.Sealed();
    MANAGED_FIELD(destination);
    MANAGED_FIELD(walking).Private();
    MANAGED_FIELD(arrived).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
void NavMeshAgentGoTo::Start()
{
    if (managed::Ref<ZelvoEngine::NavMeshAgent> agent = get_gameObject()->GetComponent<ZelvoEngine::NavMeshAgent>())
        agent->SetDestination(destination);
}

void NavMeshAgentGoTo::Update()
{
    managed::Ref<ZelvoEngine::NavMeshAgent> agent = get_gameObject()->GetComponent<ZelvoEngine::NavMeshAgent>();
    if (!agent || arrived)
        return;
    const float remaining = agent->get_remainingDistance();
    if (remaining > 0.0f)
    {
        walking = true;
        return;
    }
    // A 0 read before any positive distance is not an arrival: the readings 0, 4.2, 0 log only at
    // the third.
    if (!walking || remaining != 0.0f)
        return;
    arrived = true;
    ZelvoEngine::Debug::Log(managed::String::FromUtf8(
        get_gameObject()->get_name()->ToUtf8() + " arrived in frame " +
        std::to_string(ZelvoEngine::Time::get_frameCount()) + ", remaining distance 0"));
}
}  // namespace Game
