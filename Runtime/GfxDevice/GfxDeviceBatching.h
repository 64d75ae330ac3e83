#pragma once
// The batching records' own memory, which the device base frees when a device goes.

void FreeBatchingBuffers();
