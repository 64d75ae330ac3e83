#pragma once
// Opening the asset bundle of a finished download: the stream's files become
// memory files of the persistent manager (read from the stream's blocks, never
// copied), the bundle object is loaded (or made) from the first file, and the
// bundle must pass its compatibility checks. Main thread only.

#include <string>

class AssetBundle;
class StreamDownload;
class WWW;

// Null while the request or its stream download is still running (so the
// main thread never waits for a download); then the bundle of its download,
// named after the request's URL in messages, with the checks on.
AssetBundle* GetAssetBundleFromWebRequest(WWW& request);
// Null, with an error logged, for a stream that is not a bundle, whose files
// are open already, cannot be opened, or were written to the download cache.
// Asking again for the same download gives the same bundle.
AssetBundle* LoadAssetBundleFromDownload(StreamDownload* download, const std::string& bundleName,
                                         bool checkCompatibility);
// The bundle object of local ID 1 or 2 in the main file, or a new one that
// fails the runtime check; a bundle that fails its checks is unloaded with
// everything loaded from it.
AssetBundle* CreateAssetBundleForFiles(const std::string& bundleName, const std::string& mainFilePath,
                                       StreamDownload* download, bool checkCompatibility);

extern const char kNotAnAssetBundleError[];   // "The zelvo3d file is not a valid asset bundle."
