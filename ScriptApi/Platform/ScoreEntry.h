/*
 * Holds a single score together with the text to show for it, and offers it to boards and
 * callbacks through IScoreEntry. The full factory takes every field from its caller, as when a
 * loaded score is turned into an entry, while the short one suits a score that has no rank yet.
 */
#pragma once
// ZelvoEngine.SocialPlatforms.ScoreEntry: one score on a board; rank -1 when the service gave none.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Platform/SocialInterfaces.h"

namespace ZelvoEngine::SocialPlatforms
{
class ScoreEntry final : public managed::Object, public IScoreEntry
{
    MANAGED_CLASS(ScoreEntry, managed::Object)
public:
    managed::DateTime date;
    managed::Ref<managed::String> formattedValue;
    managed::Ref<managed::String> playerId;
    // This initial 0 is not the "no rank" mark; that is -1, which the short factory sets.
    int32_t rank = 0;
    managed::Ref<managed::String> category;
    int64_t value = 0;

    static managed::Ref<ScoreEntry> New(managed::Ref<managed::String> category, int64_t value,
                                        managed::Ref<managed::String> playerId, managed::DateTime date,
                                        managed::Ref<managed::String> formattedValue, int32_t rank);
    // The default player identifier, now (local time), no formatted value and rank -1.
    static managed::Ref<ScoreEntry> New(managed::Ref<managed::String> category, int64_t value);

    managed::Ref<managed::String> get_category() override { return category; }
    void set_category(managed::Ref<managed::String> text) override { category = std::move(text); }
    int64_t get_value() override { return value; }
    // The parameter is called score because value is the field; a parameter of that name would
    // hide it and the assignment would change nothing.
    void set_value(int64_t score) override { value = score; }
    managed::Ref<managed::String> get_formattedValue() override { return formattedValue; }
    int32_t get_rank() override { return rank; }
    // The player and the date are not part of IScoreEntry, so code holding only the interface must
    // get to the ScoreEntry itself to read them.
    managed::Ref<managed::String> get_playerId() { return playerId; }
    managed::DateTime get_date() { return date; }

    managed::Ref<managed::String> ToString() override;
};
}  // namespace ZelvoEngine::SocialPlatforms
