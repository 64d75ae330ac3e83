/*
 * Collects the managed classes of 2D physics in one list, and by naming each class here keeps its
 * registration in the link.
 */
#include "ScriptApi/Physics/Physics2DScriptClasses.h"

#include "ScriptApi/Physics/Collider2D.h"
#include "ScriptApi/Physics/Collision2D.h"
#include "ScriptApi/Physics/ContactPoint2D.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Physics/RaycastHit2D.h"
#include "ScriptApi/Physics/Rigidbody2D.h"

const std::vector<managed::Class*>& RegisterPhysics2DScriptClasses()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. Value
    // types go through ClassOf, object types through StaticClass.
    static const std::vector<managed::Class*> s_Classes = {
        ZelvoEngine::Collider2D::StaticClass(),
        ZelvoEngine::Rigidbody2D::StaticClass(),
        managed::ClassOf<ZelvoEngine::RaycastHit2D>(),
        managed::ClassOf<ZelvoEngine::ContactPoint2D>(),
        ZelvoEngine::Collision2D::StaticClass(),
        ZelvoEngine::Physics2D::StaticClass(),
    };
    return s_Classes;
}
