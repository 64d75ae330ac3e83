#pragma once
// A stretch of a constant block, in bytes from its start.

struct MetalBlockRange
{
    int offset;
    int size;
};
