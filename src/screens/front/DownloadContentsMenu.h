#pragma once

#include "app/task/StepSequence.h"
#include "foundation/text/String.h"

#include <cstdint>

class CLayoutDialog;
class CMenuDownloadList;

// The downloadable items' list of UI flag 90: opens the layout whose list
// widget does the work, routes the pad to it and shows the picture of the
// item in its detail view. Choices go to the download sequence through UI
// values 88 to 90; the screen lives until that sequence clears the flag.
class CDownloadContentsMenu : public CStepSequence<CDownloadContentsMenu>
{
public:
    static constexpr int32_t kFlag = 90, kWidgetValue = 106;
    static constexpr const char* kLayoutName = "Layout_Download_contents";

    CDownloadContentsMenu();
    void OnRemove() override;

    CMenuDownloadList* GetList() const { return m_list; }
    const char* GetPictureName() const { return m_picture.Data(); }

private:
    void StepOpen(float dt);
    void StepRun(float dt);
    void DrawPicture();

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    CLayoutDialog* m_layout = nullptr;
    CMenuDownloadList* m_list = nullptr;
    CSizedString<256> m_picture;
};
