/*
 * Keeps one process-wide pointer, null until set; replacing it neither locks nor deletes the
 * previous source.
 */
#include "Runtime/GfxDevice/CurrentCameraSource.h"

namespace currentcamerasource_detail
{
CurrentCameraSource* g_Source = nullptr;
}

void SetCurrentCameraSource(CurrentCameraSource* source)
{
    currentcamerasource_detail::g_Source = source;
}

CurrentCameraSource* GetCurrentCameraSource()
{
    return currentcamerasource_detail::g_Source;
}
