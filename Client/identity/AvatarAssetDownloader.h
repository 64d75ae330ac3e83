#pragma once
// Makes a profile's avatar images available as local files in
// "avatarAssets/" of the application-data folder, downloading each image once
// per content hash: the hash last downloaded under a file name is kept in the
// cloud registry ("avatarAsset#" + file name) and written only after a
// download of the stated size. Each local file is recorded in the profile by
// its pixel size. A warm start reads only the registry and the files' lengths.
//
// Failures, which end the walk: "Unable to load resource <url> : " (code: the
// status), "Incorrect filesize", "Unable to save file to device" (also for a
// file name that is not a plain name inside the folder).

#include "Client/identity/UserProfile.h"

namespace svc {

class AvatarAssetDownloader
{
public:
    static void fetch(UserProfile& profile);
};

}
