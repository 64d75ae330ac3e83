#pragma once
// How many display refreshes (of 60 per second) one frame takes for a target
// frame rate: 60 / rate in single precision, truncated.

// At start-up, for a rate already clamped to 1..60.
int FrameIntervalForStartup(int clampedRate);
// When scripts change the rate: below 1 (none set) every refresh, else at least 1.
int FrameIntervalForRateChange(int rate);
