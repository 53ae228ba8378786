#pragma once

#include "app/task/StepSequence.h"
#include "foundation/text/String.h"

#include <cstdint>

class CLayoutDialog;

// The tutorial book of UI flag 6: the run of consecutive rows from the id in
// UI value 29, one page each (at most ten), turned with decide and cancel.
// UI value 30 is 1 while the village tutorial list opened it: cancel on the
// first page then closes the book.
class CTutorialMenu : public CStepSequence<CTutorialMenu>
{
public:
    static constexpr int32_t kFlag = 6, kFirstIdValue = 29, kFromListValue = 30;
    static constexpr int32_t kMaxPages = 10;
    static constexpr int32_t kPictureOnlyTop = 30;
    static constexpr const char* kLayoutName = "Layout_Tutorial_menu";

    CTutorialMenu();
    void OnRemove() override;

    int32_t GetPage() const { return m_page; }
    int32_t GetPageCount() const { return m_pageCount; }
    bool IsPictureOnly() const { return m_pictureOnly != 0; }
    const char* GetPictureName(int32_t page) const;
    const char* GetTitleText() const { return m_title.Data(); }
    const char* GetBodyText() const { return m_body.Data(); }
    // Where the current page's picture is drawn; false when nothing is.
    bool GetPictureRect(float (&rect)[4]) const;

private:
    enum : int8_t { kStepOpen = 0, kStepPage, kStepInput, kStepClose };

    void StepOpen(float dt);
    void StepPage(float dt);
    void StepInput(float dt);
    void StepClose(float dt);
    void DrawPicture();

    static const StepFn kSteps[4];
    static const DrawFn kDraws[1];

    int32_t m_page = 0;
    int32_t m_pageCount = 0;
    CLayoutDialog* m_layout = nullptr;
    CSizedString<128> m_pictures[kMaxPages];
    CSizedString<256> m_title;
    CSizedString<256> m_body;
    uint8_t m_pictureOnly = 0;
};
