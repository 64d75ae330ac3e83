#include "Game/Utility/SaveFailureNotice.h"

#include "Platform/Managed/Exception.h"
#include "Runtime/Core/Log.h"

namespace Game
{
void SaveFailureNotice::Failed(const std::string& reason)
{
    if (m_Failing)
        return;
    m_Failing = true;
    // The reasons of file errors often end their own sentence.
    const bool ended = !reason.empty() && reason.back() == '.';
    // The engine's own log: a save may fail where no script runtime is bound (a tool, a test).
    WarningString("Cannot save " + m_What + ": " + reason + (ended ? " " : ". ") + "The game plays on and saves it again once it can.");
}

void SaveFailureNotice::Failed(const managed::ManagedException& failure)
{
    const managed::Ref<managed::String> message = failure.GetException() ? failure.GetException()->get_Message() : nullptr;
    Failed(message ? message->ToUtf8() : std::string("the file cannot be written"));
}

void SaveFailureNotice::Saved()
{
    if (!m_Failing)
        return;
    m_Failing = false;
    LogString("Saved " + m_What + " again.");
}
}  // namespace Game
