/*
 * Keeps one global pointer to the installed clock and forwards both queries to it, answering zero
 * while none is installed.
 */
#include "Runtime/Objects/GameTimeSource.h"

namespace gametimesource_detail
{
GameTimeSource* g_Source = nullptr;
}

void SetGameTimeSource(GameTimeSource* source) { gametimesource_detail::g_Source = source; }

double GetCurrentGameTime()
{
    return gametimesource_detail::g_Source != nullptr ? gametimesource_detail::g_Source->GetCurTime() : 0.0;
}

int GetCurrentFrameCount()
{
    return gametimesource_detail::g_Source != nullptr ? gametimesource_detail::g_Source->GetFrameCount() : 0;
}
