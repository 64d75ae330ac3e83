#pragma once
// Test stand-ins for the engine's Component::InternalGetTransform and
// InternalGetGameObject, registered under their real names only while no engine
// function holds them, so that the real ones take over once they are built.
namespace scriptphysicstest
{
void RegisterComponentCallsWhereMissing();
}
