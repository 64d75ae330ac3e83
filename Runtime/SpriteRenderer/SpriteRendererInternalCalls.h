#pragma once
// The engine side of the script-level SpriteRenderer: its sprite, read and set.
void RegisterSpriteRendererInternalCalls();
