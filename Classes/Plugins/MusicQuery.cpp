#include "Classes/Plugins/MusicQuery.h"

#include "Runtime/Core/Log.h"

bool IsMusicPlaying()
{
    LogString("Music is off.");
    return false;
}
