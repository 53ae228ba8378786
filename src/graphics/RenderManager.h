#pragma once

class CCamera;

// The render buckets' manager. What the graphics system needs of it: a frame
// opened with the current camera (handed to the draw system) and flushed at
// frame end. The buckets themselves come with the model renderer.
class CRenderManager
{
public:
    // Hands the camera (when set) to the draw system and opens the frame.
    void BeginFrame(CCamera* camera);
    // Draws the buckets and closes the frame; nothing when it is not open.
    void Flush();
    bool IsFrameOpen() const { return m_frameOpen; }

private:
    bool m_frameOpen = false;
};

// The manager made at graphics start-up (system heap); returns the existing
// one when there is one, null when the allocation fails. The graphics
// shutdown keeps it; DestroyRenderManager deletes it (before its heap goes).
CRenderManager* CreateRenderManager();
void DestroyRenderManager();
CRenderManager* GetRenderManager();
