#pragma once

#include "menu/InfoWindow.h"
#include "menu/MenuPagedList.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// The downloadable-content screen's list: a page of up to six categories,
// then the chosen category's items six to a page with their description
// and thumbnail, received items grey. A choice sets UI values 88 := 1,
// 89 := item, 90 := category; leaving sets 88 := 2. Replacing a current
// selection of category 1 is asked first.
class CMenuDownloadList : public CMenuPagedList
{
public:
    static constexpr int32_t kPlates = 6;
    static constexpr int32_t kMaxItems = 594;
    static constexpr int32_t kResultValue = 88, kItemValue = 89, kCategoryValue = 90, kPageValue = 91;
    static constexpr int32_t kThumbnailNameCapacity = 16;

    ~CMenuDownloadList() override;

    void SetDescriptionDialog(CLayoutDialog* dialog) { m_description = dialog; }
    void SetPageElement(CLayoutControl* element);
    void SetKeyHelpDialog(CLayoutDialog* dialog);
    // The owning screen's frame step, before the list gets the pad (the
    // dialog's own Update is the layout's): 1 while a question takes the
    // frame's input, else 0.
    int32_t UpdateList(float dt);
    void Back();
    // The thumbnail's name ("DLC_IMAGE_%04d") or null; installs the
    // texture into the layout's "BG" once it exists.
    const char* UpdateThumbnail(CLayoutDialog* layout);

    void OnOpen() override;
    bool GetItemName(char (&name)[32], int32_t row) const override;
    void SetUpCursor(int32_t total, int32_t pageSize) override;
    void OnDecide(int32_t entry, int32_t indexOnPage) override;
    void OnFocusMoved(int32_t entry, int32_t oldEntry) override;
    void OnPageShown(int32_t page, int32_t oldPage) override;

    bool IsItemMode() const { return m_itemMode != 0; }
    int32_t GetCategory() const { return m_category; }
    int32_t GetShownImage() const { return m_shownImage; }
    bool IsAsking() const { return m_confirmation.IsOpen(); }

private:
    CLayoutDialog* Plate(int32_t plate);
    void Highlight(int32_t plate, bool on);
    void ShowCategoryPage();
    void EnterCategory(int32_t category);
    void FillPage(int32_t page);
    void ShowItemColours(int32_t plate, int32_t item);
    void ShowItemDescription(int32_t item);
    void Report(int32_t item);
    bool IsReceived(int32_t item) const;
    int32_t ItemCount() const;
    void KeyHelp(int32_t id);

    int32_t m_category = 0;
    int32_t m_focused = 0;
    int32_t m_page = 0;
    CLayoutDialog* m_description = nullptr;
    CLayoutControl* m_pageElement = nullptr;
    CLayoutDialog* m_keyHelp = nullptr;
    CNoticeHandle m_notice;
    uint8_t m_itemMode = 0;
    int32_t m_shownImage = -1;
    CInfoWindow m_confirmation;
    char m_thumbnailName[kThumbnailNameCapacity] = {};
};
