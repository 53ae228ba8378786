#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// What the effects need of the world above them: the quest stage's view
// test (culling mode 0) and the kind of the active camera. The game installs
// its implementation at start-up; this base answers as a game without a
// stage or cameras: no stage, every point in its view, no camera kind (-1).
class CSfxServices
{
public:
    virtual ~CSfxServices() = default;

    virtual bool HasStage() const { return false; }
    // The point lies in the stage camera control's view.
    virtual bool IsInStageView(const Vector4&) const { return true; }
    virtual int32_t GetActiveCameraKind() const { return -1; }
};

// The installed services; the base's answers when none is installed.
const CSfxServices& GetSfxServices();
// Installs services (null: back to the base). The object must outlive its use.
void SetSfxServices(const CSfxServices* services);
