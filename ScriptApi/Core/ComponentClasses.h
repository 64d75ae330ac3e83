#pragma once
// Component classes that the accessors of GameObject and Component return. They are declared here,
// registered under the engine's class names, so that the accessors are typed; the classes' own
// members come with the parts of the API that use them. The classes that the accessors return and
// that have members already, Rigidbody, Collider, Camera, AudioSource and ParticleSystem, live in
// their own files here.
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Rigidbody.h"

namespace ZelvoEngine
{
class Animation : public Behaviour
{
    MANAGED_CLASS(Animation, Behaviour)
};

class Renderer : public Component
{
    MANAGED_CLASS(Renderer, Component)
};

class GUIElement : public Behaviour
{
    MANAGED_CLASS(GUIElement, Behaviour)
};

class GUIText : public GUIElement
{
    MANAGED_CLASS(GUIText, GUIElement)
};

class GUITexture : public GUIElement
{
    MANAGED_CLASS(GUITexture, GUIElement)
};
}  // namespace ZelvoEngine
