#pragma once
// Adds the members of ZelvoEngine.Animation to the class the core classes registered (once).
void RegisterScriptAnimationMembers();
