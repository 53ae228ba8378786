#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CLayoutDialog;
class CMenuGalleryGrid;
class CMovieTask;
class CStaffRollSequence;

// The gallery of UI flag 91: the unlocked entries of GalleryParam in the
// download list's layout (its grid widget), and the chosen entry played: a
// picture in a viewer stepping with L and R, a movie or a staff roll. The
// grid reports through UI values 107 (the chosen id, -1 none) and 108 (1:
// leave).
class CGalleryMenu : public CStepSequence<CGalleryMenu>
{
public:
    static constexpr int32_t kFlag = 91, kWidgetValue = 106, kChosenValue = 107, kLeaveValue = 108;
    static constexpr int32_t kPictureKey = 32001, kMenuMusic = 24;
    static constexpr const char* kLayoutName = "Layout_Download_contents";
    static constexpr const char* kViewerName = "Layout_Gallery";

    CGalleryMenu();
    ~CGalleryMenu() override;
    void OnRemove() override;

    CMenuGalleryGrid* GetGrid() const { return m_grid; }
    CMovieTask* GetMovie() const { return m_movie; }
    CStaffRollSequence* GetStaffRoll() const { return m_staffRoll; }
    int32_t GetPictureNumber() const { return m_pictureNumber; }
    bool IsPictureApplied() const { return m_pictureApplied != 0; }
    bool IsViewing() const { return m_step == kStepView; }

private:
    enum : int8_t { kStepOpen = 0, kStepGrid, kStepView };

    void StepOpen(float dt);
    void StepGrid(float dt);
    void StepView(float dt);
    void DrawThumbnail();
    void Common(float dt);
    void ReleasePicture();
    void RequestPicture(int32_t number);
    void ShowEntryText(int32_t rowId, int32_t index);
    void StepPicture(int32_t delta);
    void PlacePicture();

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    CLayoutDialog* m_layout = nullptr;
    CMenuGalleryGrid* m_grid = nullptr;
    CMovieTask* m_movie = nullptr;
    CStaffRollSequence* m_staffRoll = nullptr;
    int32_t m_pictureNumber = -1;
    int32_t m_pictureRequest = -1;
    uint8_t m_pictureApplied = 0;
};
