#pragma once

// Stands in for the camera manager until the world's cameras are built: the
// scenes create and destroy it, and the frame flushes the cameras removed
// during it. It owns no cameras yet.
class CCameraManager
{
public:
    // Deletes the cameras removed since the last flush; the frame calls it
    // after drawing.
    void FlushDeletedCameras();
};

// Makes the singleton on the game-resource heap (g_cameraManager; null when
// the heap has no room). Nothing when one exists.
void CreateCameraManager();
void DestroyCameraManager();

extern CCameraManager* g_cameraManager;
