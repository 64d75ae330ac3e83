/*
 * Holds the one PlayerState, built on first use and shared by reference.
 */
#include "Runtime/Player/PlayerState.h"

PlayerState& GetPlayerState()
{
    static PlayerState state;
    return state;
}
