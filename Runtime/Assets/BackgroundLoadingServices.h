#pragma once
// The main-thread work of other subsystems that every preload service step
// runs: uploading the pixels of textures the loading thread read, and the
// procedural-material queue. The texture subsystem installs it; while it is
// absent there is nothing to upload and no procedural work.

class BackgroundLoadingServices
{
public:
    virtual ~BackgroundLoadingServices() = default;
    virtual void UploadTexturesLoadedInBackground() = 0;
    // The procedural-material queue exists and has unfinished work.
    virtual bool HasProceduralMaterialWork() = 0;
    virtual void UpdateProceduralMaterials(bool force) = 0;
};

// Null uninstalls. Not owned.
void SetBackgroundLoadingServices(BackgroundLoadingServices* services);
BackgroundLoadingServices* GetBackgroundLoadingServices();
