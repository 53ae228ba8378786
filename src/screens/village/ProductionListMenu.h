#pragma once

#include "app/task/StepSequence.h"
#include "foundation/text/String.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"
#include "menu/ProductionPanel.h"

#include <cstdint>

// The frame of the kitchen and the cat shop on "Layout_Item_Production": a
// list without quantities, the details or picture page, a yes/no question,
// then the screen closes. Members answer the hooks.
class CProductionListMenu : public CStepSequence<CProductionListMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    enum Step : int8_t { kStepOpen = 0, kStepList, kStepConfirm, kStepClose };

    explicit CProductionListMenu(int32_t flag);
    ~CProductionListMenu() override = default;
    void OnRemove() override;

    int32_t GetStep() const { return m_step; }
    const CListCursor& GetCursor() const { return m_cursor; }
    int32_t GetViewMode() const { return m_viewMode; }

protected:
    struct Look
    {
        int32_t title, heading, keyHelp, pageSize;
        uint8_t hidesListItems;  // "L_key" .. "object2" hidden
    };
    virtual Look GetLook() const = 0;
    virtual void BuildList() = 0;
    virtual int32_t GetEntryCount() const = 0;
    virtual const char* GetEntryName(int32_t index) const = 0;
    virtual bool IsEntryAvailable(int32_t index) const = 0;
    // Fills the details of the cursor's entry (index -1: off the list).
    virtual void FillEntryDetails(int32_t index, ProductionDetails& details) = 0;
    // The picture path of the entry, or false for none.
    virtual bool GetPicturePath(int32_t index, char* path, int32_t size, int32_t* option1, int32_t* option2) = 0;
    virtual bool RequestsPictureInBothViews() const { return false; }
    // Decide on an entry: true when the question opened.
    virtual bool OnDecide(int32_t index) = 0;
    virtual void OnConfirm(int32_t index) = 0;
    virtual bool RefusesOffTheList() const { return true; }

    void RefreshList();
    void DrawView();
    int32_t CursorEntry() const { return m_cursor.IsOnItem() ? m_cursor.GetIndex() : -1; }
    void OpenQuestion(int32_t messageId);

    CListCursor m_cursor;
    CInfoWindow m_window;
    ProductionRows m_rows;
    CShopPicture m_picture;
    CString256 m_text;
    int32_t m_flag;
    int32_t m_viewMode = 0;

private:
    void StepOpen(float dt);
    void StepList(float dt);
    void StepConfirm(float dt);
    void StepClose(float dt);
    void DrawNothing() {}
    void UpdatePicture();

    static const StepFn kSteps[4];
    static const DrawFn kDraws[1];
};
