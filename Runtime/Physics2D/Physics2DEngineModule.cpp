/*
 * Hands out one function-local static record, built on the first call and shared by later ones.
 */
#include "Runtime/Physics2D/Physics2DEngineModule.h"

#include "Runtime/Physics2D/Physics2DInternalCalls.h"
#include "Runtime/Physics2D/Physics2DModule.h"

const EngineModule& GetPhysics2DEngineModule()
{
    static const EngineModule s_Module{"Physics2D", &RegisterPhysics2DClasses, &RegisterPhysics2DInternalCalls};
    return s_Module;
}
