#pragma once
// SaveFailureNotice: what the game says when one of its own files cannot be saved, a save folder
// made read-only for one. The game plays on with what it holds in memory and saves again at its
// next chance; the failure is told once, with its reason, and told again only after a save of the
// same file has gone through (which is told too), so a folder that stays read-only does not fill
// the log and one made writable again is seen to save. Main thread only.
#include <string>

namespace managed
{
class ManagedException;
}

namespace Game
{
class SaveFailureNotice
{
public:
    // What is saved, as the sentence names it: "the achievement progress".
    explicit SaveFailureNotice(std::string what) : m_What(std::move(what)) {}

    void Failed(const std::string& reason);
    // The exception's message is the reason.
    void Failed(const managed::ManagedException& failure);
    void Saved();
    bool Failing() const { return m_Failing; }

private:
    std::string m_What;
    bool m_Failing = false;
};
}  // namespace Game
