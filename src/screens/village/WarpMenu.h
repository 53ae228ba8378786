#pragma once

#include "app/task/StepSequence.h"
#include "foundation/text/String.h"
#include "menu/MenuCursors.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// One reachable area of the warp list.
struct WarpDestination
{
    int32_t mapId = 0;
    int32_t variant = 0;
    int32_t descriptionId = 0;
    CString32 name;
    uint8_t blocked = 0;
};

struct WarpDestinationList
{
    static constexpr int32_t kCapacity = 21;
    WarpDestination entries[kCapacity];
    int32_t count = 0;
};

// One row of the destination table, in the warp list's order.
struct WarpAreaRow
{
    int32_t mapId;
    int32_t nameId;
    int32_t descriptionBase;
    int32_t maxVariant;
};
inline constexpr int32_t kWarpAreaCount = 21;
extern const WarpAreaRow kWarpAreas[kWarpAreaCount];

// The picture and text variant of an area as the current village shows it;
// capped at the row's largest variant. 0 without game data.
int32_t WarpAreaVariant(int32_t mapId, bool capped);
// The areas the player can warp to from where they stand, in table order.
void BuildWarpList(WarpDestinationList& list);
// The village menu's looser test for its warp plate: a table map is open in
// the village and is not the current area.
bool AnyWarpAreaOpen();

// The area picture of the warp list: the chosen (map, variant) is loaded
// through the menu texture loader and put into the "Thumbnail" item's
// texture slot of the "Village" set once it has loaded.
class CWarpThumbnail
{
public:
    ~CWarpThumbnail() { Release(); }
    // The item whose shape's texture slot takes the picture (null: none).
    void Bind(CLayoutControl* item);
    // Hides the picture; the load starts at the next poll.
    void Choose(int32_t mapId, int32_t variant);
    void Poll();
    bool IsLoaded() const;
    void Release();
    int32_t GetRequest() const { return m_request; }

private:
    int32_t m_pendingMap = -1;
    int32_t m_pendingVariant = 0;
    int32_t m_textureSlot = -1;
    uint8_t m_waiting = 0;
    uint8_t m_applied = 0;
    int32_t m_request = -1;
    CLayoutControl* m_item = nullptr;
};

// The warp menu (UI flag 41): the reachable areas seven a page on
// "Layout_Motion_Expression_Menu" with a picture and a description; decide
// keeps the HUD, waits two seconds and asks the scene for the chosen area at
// its warp entry point (map × 10 + 9).
class CWarpMenu : public CStepSequence<CWarpMenu>
{
public:
    static constexpr int32_t kFlag = 41;
    static constexpr int32_t kPageSize = 7;
    static constexpr float kWarpDelay = 2.0f;

    CWarpMenu();
    void OnRemove() override;

    const WarpDestinationList& GetList() const { return m_list; }
    const CListCursor& GetCursor() const { return m_cursor; }
    const CWarpThumbnail& GetThumbnail() const { return m_thumbnail; }

private:
    void StepOpen(float dt);
    void StepRun(float dt);
    void StepWarp(float dt);
    void StepClose(float dt);
    void DrawNothing() {}
    void FillRows();
    void ColourRows();
    void ShowCursorEntry();
    CLayoutDialog* MenuSet() const;

    static const StepFn kSteps[4];
    static const DrawFn kDraws[1];

    CWarpThumbnail m_thumbnail;
    CListCursor m_cursor;
    float m_timer = 0.0f;
    WarpDestinationList m_list;
    int32_t m_chosen = -1;
};

// Loads the area pictures one after another while the village menu is
// open, so that they are at hand when the warp menu opens.
class CWarpPreloader
{
public:
    void Start();
    void Step();
    int32_t GetNext() const { return m_next; }
    int32_t GetCount() const { return m_list.count; }

private:
    void RequestNext();

    WarpDestinationList m_list;
    CWarpThumbnail m_thumbnail;
    int32_t m_next = 0;
};

// The one preloader, made in the game-resource heap on first use.
CWarpPreloader* WarpPreloaderGet();
void WarpPreloaderStart();
void WarpPreloaderStep();
void WarpPreloaderDestroy();
