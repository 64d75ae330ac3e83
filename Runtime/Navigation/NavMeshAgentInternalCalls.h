#pragma once
// The internal calls behind the script-level ZelvoEngine.NavMeshAgent: destinations, the remaining
// distance, stopping and resuming.

void RegisterNavMeshAgentInternalCalls();
