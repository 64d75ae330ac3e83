#pragma once
// Component classes that the accessors of GameObject and Component return. They are declared here,
// registered under the engine's class names, so that the accessors are typed; the classes' own
// members come with the parts of the API that use them. The classes that the accessors return and
// that have members already, Rigidbody, Collider, Camera, Renderer, the GUI elements, AudioSource and
// ParticleSystem, Animation, live in their own files here.
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GUIElements.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Rigidbody.h"

