#pragma once
// The progress of a loading batch: each loaded (or skipped) item is one step,
// and the operation's progress value moves from 0 to scale as done reaches total.

struct LoadProgress
{
    // The operation's progress value; may be null.
    float* target = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;

    void AddItems(float count) { total += count; }
    void Step();
};
