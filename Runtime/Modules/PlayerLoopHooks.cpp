/*
 * Holds the single hook table, built on the first call with its slots null.
 */
#include "Runtime/Modules/PlayerLoopHooks.h"

PlayerLoopHooks& GetPlayerLoopHooks()
{
    static PlayerLoopHooks hooks;
    return hooks;
}
