#pragma once

#include "foundation/text/String.h"
#include "menu/MenuCursors.h"
#include "menu/MenuPageFlow.h"

#include <cstdint>

class CLayoutDialog;

// The village menu's list of the culture shocks met, five a page on
// "Layout_ShockList", with the description and points of the one under the
// cursor and a preview of the player. Decide plays the shock's emotion on the
// preview and marks it seen (its new mark goes); triangle replays the
// shock's banner of "Layout_Culture_Shock".
class CCultureShockListPage : public CMenuPage
{
public:
    static constexpr int32_t kPageSize = 5;
    static constexpr int32_t kMaxEntries = 512;
    static constexpr int32_t kIdleMotion = 5000;

    struct Entry
    {
        int32_t table = 0;
        int32_t id = 0;
    };

    explicit CCultureShockListPage(CMenuPageFlow* flow) : CMenuPage(flow) {}
    ~CCultureShockListPage() override;
    void Update(float dt) override;

    // The entries the record has met, the first 512 in table and id order,
    // sorted by their rows' order. Public for the benchmark.
    static int32_t BuildEntries(Entry (&entries)[kMaxEntries]);

    int32_t GetCount() const { return m_count; }
    const Entry& GetEntry(int32_t i) const { return m_entries[i]; }
    int32_t GetBannerPhase() const { return m_bannerPhase; }
    const CListCursor& GetCursor() const { return m_cursor; }
    int32_t GetPreview() const { return m_preview; }
    bool IsInitialised() const { return m_initialised != 0; }

private:
    bool Initialise();
    void FillPage();
    void Highlight();
    void RightPanel();
    void ShowContent();
    void UpdateBanner(float dt);
    void UpdatePreviewIdle();
    bool OnEntry() const;
    const Entry* CursorEntry() const;

    CLayoutDialog* m_banner = nullptr;
    CLayoutDialog* m_specialBanner = nullptr;
    CLayoutDialog* m_content = nullptr;
    int32_t m_bannerPhase = 0;
    float m_phaseTimer = 0.0f;
    uint8_t m_specialShown = 0;
    uint8_t m_specialSoundPlayed = 0;
    int32_t m_helpTextId = 3000;
    int32_t m_keyTextId = 3000;
    CListCursor m_cursor;
    int32_t m_preview = -1;
    uint8_t m_initialised = 0;
    uint8_t m_failed = 0;
    Entry m_entries[kMaxEntries];
    int32_t m_count = 0;
    CString256 m_contentText;
};
