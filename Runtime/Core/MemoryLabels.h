/*
 * Numbers the allocation categories from 0 to 86 without gaps, because the memory manager uses a
 * label directly as an index into its table of allocators. The range check guards that index, and
 * a name lookup serves the printed reports. A new label has to keep the numbering dense and raise
 * the count with it.
 */
#pragma once
// Memory labels: the allocation category every engine allocation names.
// The names are what the memory overview and the out-of-memory report print.

#include <cstdint>

// Signed, so a negative value is representable and has to be rejected by the range check.
typedef int32_t MemoryLabel;

// Also takes over temporary requests that the thread's stack cannot serve: the manager switches
// such a call to this label and carries on.
inline constexpr MemoryLabel kMemDefault = 0;
inline constexpr MemoryLabel kMemPermanent = 1;
// Used by the global new and delete operators; the manager gives it an allocator of its own.
inline constexpr MemoryLabel kMemNewDelete = 2;
inline constexpr MemoryLabel kMemMallocFree = 3;
inline constexpr MemoryLabel kMemThread = 4;
inline constexpr MemoryLabel kMemPVS = 5;
// The manager allocates each thread's temporary stack object under this label.
inline constexpr MemoryLabel kMemManager = 6;
// Labels 7 to 11 and kMemTexture share one graphics allocator after set-up.
inline constexpr MemoryLabel kMemDynamicGeometry = 7;
inline constexpr MemoryLabel kMemVertexData = 8;
inline constexpr MemoryLabel kMemImmediateGeometry = 9;
inline constexpr MemoryLabel kMemGeometry = 10;
inline constexpr MemoryLabel kMemBatchedGeometry = 11;
inline constexpr MemoryLabel kMemParticles = 12;
inline constexpr MemoryLabel kMemTexture = 13;
inline constexpr MemoryLabel kMemShader = 14;
inline constexpr MemoryLabel kMemTextureCache = 15;
inline constexpr MemoryLabel kMemGfxDevice = 16;
inline constexpr MemoryLabel kMemGfxThread = 17;
inline constexpr MemoryLabel kMemAnimation = 18;
inline constexpr MemoryLabel kMemAudio = 19;
inline constexpr MemoryLabel kMemAudioData = 20;
inline constexpr MemoryLabel kMemAudioProcessing = 21;
inline constexpr MemoryLabel kMemFMOD = 22;
inline constexpr MemoryLabel kMemFMODStream = 23;
inline constexpr MemoryLabel kMemFMODSample = 24;
inline constexpr MemoryLabel kMemFMODExtraDSP = 25;
inline constexpr MemoryLabel kMemFont = 26;
inline constexpr MemoryLabel kMemPhysics = 27;
inline constexpr MemoryLabel kMemSerialization = 28;
inline constexpr MemoryLabel kMemInput = 29;
inline constexpr MemoryLabel kMemIO = 30;
inline constexpr MemoryLabel kMemIO2 = 31;
inline constexpr MemoryLabel kMemThreadStack = 32;
inline constexpr MemoryLabel kMemTextAsset = 33;
inline constexpr MemoryLabel kMemGarbageCollector = 34;
inline constexpr MemoryLabel kMemGLib = 35;
inline constexpr MemoryLabel kMemGLibImage = 36;
inline constexpr MemoryLabel kMemMono = 37;
inline constexpr MemoryLabel kMemMonoCode = 38;
inline constexpr MemoryLabel kMemScriptingNativeRuntime = 39;
inline constexpr MemoryLabel kMemBaseObject = 40;
inline constexpr MemoryLabel kMemResource = 41;
inline constexpr MemoryLabel kMemRenderer = 42;
inline constexpr MemoryLabel kMemTransform = 43;
inline constexpr MemoryLabel kMemFile = 44;
inline constexpr MemoryLabel kMemTempOverflow = 45;
inline constexpr MemoryLabel kMemNetwork = 46;
inline constexpr MemoryLabel kMemWebCam = 47;
// Labels 48 to 50 share the profiler allocator after set-up.
inline constexpr MemoryLabel kMemProfiler = 48;
// Carries the nodes of the register of externally tracked allocations.
inline constexpr MemoryLabel kMemMemoryProfiler = 49;
inline constexpr MemoryLabel kMemMemoryProfilerString = 50;
inline constexpr MemoryLabel kMemCulling = 51;
inline constexpr MemoryLabel kMemSkinning = 52;
inline constexpr MemoryLabel kMemTerrain = 53;
inline constexpr MemoryLabel kMemShadow = 54;
inline constexpr MemoryLabel kMemSTL = 55;
inline constexpr MemoryLabel kMemString = 56;
// Stays on the fallback heap even after set-up, unlike the labels around it.
inline constexpr MemoryLabel kMemStaticString = 57;
inline constexpr MemoryLabel kMemDynamicArray = 58;
inline constexpr MemoryLabel kMemUTF16String = 59;
inline constexpr MemoryLabel kMemUtility = 60;
inline constexpr MemoryLabel kMemCurl = 61;
inline constexpr MemoryLabel kMemPoolAlloc = 62;
inline constexpr MemoryLabel kMemNavigation = 63;
inline constexpr MemoryLabel kMemAssetServerCache = 64;
inline constexpr MemoryLabel kMemTypeTree = 65;
inline constexpr MemoryLabel kMemScriptManager = 66;
inline constexpr MemoryLabel kMemSubstance = 67;
inline constexpr MemoryLabel kMemSprites = 68;
inline constexpr MemoryLabel kMemClusterRenderer = 69;
inline constexpr MemoryLabel kMemEditorGui = 70;
inline constexpr MemoryLabel kMemEditorUtility = 71;
inline constexpr MemoryLabel kMemVersionControl = 72;
inline constexpr MemoryLabel kMemUndoBuffer = 73;
inline constexpr MemoryLabel kMemUndo = 74;
inline constexpr MemoryLabel kMemAssetDatabase = 75;
inline constexpr MemoryLabel kMemPreviewImage = 76;
inline constexpr MemoryLabel kMemAssetImporter = 77;
inline constexpr MemoryLabel kMemFBXImporter = 78;
// Routed to the calling thread's stack allocator, not to a heap. Both the inline functions and the
// manager test for this label first, because a miss there is retried under kMemDefault.
inline constexpr MemoryLabel kMemTempAlloc = 79;
inline constexpr MemoryLabel kMemPS3VideoMemory = 80;
inline constexpr MemoryLabel kMemPS3RingBuffers = 81;
inline constexpr MemoryLabel kMemPS3RSXBuffers = 82;
inline constexpr MemoryLabel kMemPS3DelayedRelease = 83;
inline constexpr MemoryLabel kMemPSP2GXMBuffers = 84;
inline constexpr MemoryLabel kMemPSP2GXMVertexData = 85;
// The last label: the count below is this value plus one, and the manager's table has exactly that
// many entries.
inline constexpr MemoryLabel kMemWinRTTLS = 86;

// Labels 0 .. kMemLabelCount - 1 may be passed to the allocation functions.
inline constexpr int kMemLabelCount = 87;

// Run this before indexing a table by label. Both ends are tested: 0 and 86 pass, while -1 and 87
// fail.
inline bool IsValidMemoryLabel(MemoryLabel label)
{
    return label >= 0 && label < kMemLabelCount;
}

// The label's name; "Custom" for a label outside the table.
const char* GetMemoryLabelName(MemoryLabel label);
