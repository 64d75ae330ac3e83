#include "Platform/Location/LocationSource.h"

namespace location
{
void ScriptedLocationSource::DeliverFix(const Location& location)
{
    const Location previous = m_Previous;
    m_Previous = location;
    if (m_Delegate != nullptr)
        m_Delegate->DidUpdateToLocation(location, previous);
}

void ScriptedLocationSource::DeliverHeading(const Heading& heading)
{
    if (m_Delegate != nullptr)
        m_Delegate->DidUpdateHeading(heading);
}

void ScriptedLocationSource::DeliverFailure(int errorCode)
{
    if (m_Delegate != nullptr)
        m_Delegate->DidFailWithError(errorCode);
}

bool ScriptedLocationSource::AskForCalibration()
{
    return m_Delegate != nullptr && m_Delegate->ShouldDisplayHeadingCalibration();
}
}  // namespace location
