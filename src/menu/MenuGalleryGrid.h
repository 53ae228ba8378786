#pragma once

#include "menu/MenuPagedList.h"

#include <cstdint>

class CLayoutDialog;
class CTextureResource;

// The menu texture loader as the gallery grid uses it: request a picture,
// drop a request, ask whether it loaded and for its texture. The UI system
// installs the menu texture loader's; without hooks no thumbnail is ever
// requested.
struct GalleryThumbnailHooks
{
    int32_t (*request)(const char* path, int32_t loadParameter, int32_t loadFlag) = nullptr;
    int32_t (*remove)(int32_t handle) = nullptr;
    bool (*isLoaded)(int32_t handle) = nullptr;
    CTextureResource* (*getTexture)(int32_t handle) = nullptr;
};
void SetGalleryThumbnailHooks(const GalleryThumbnailHooks& hooks);
const GalleryThumbnailHooks& GetGalleryThumbnailHooks();

// The gallery screen's list: a page of up to six picture groups, then the
// pictures of the chosen group six to a page with their titles, the
// focused picture's description and its thumbnail. Locked pictures show
// the locked title and cannot be chosen. The chosen picture's row id goes
// to UI value 107; cancel on the group page sets value 108 := 1.
class CMenuGalleryGrid : public CMenuPagedList
{
public:
    static constexpr int32_t kPlates = 6;
    static constexpr int32_t kTable = 79, kTextSlot = 17;
    static constexpr int32_t kThumbnailKey = 32000;
    static constexpr int32_t kChosenValue = 107, kLeaveValue = 108;

    ~CMenuGalleryGrid() override;

    void OnOpen() override;
    void OnDecide(int32_t entry, int32_t indexOnPage) override;
    void OnFocusMoved(int32_t entry, int32_t oldEntry) override;
    void OnPageShown(int32_t page, int32_t oldPage) override;

    void SetKeyHelpDialog(CLayoutDialog* dialog) { m_keyHelp = dialog; }
    void SetDescriptionDialog(CLayoutDialog* dialog) { m_description = dialog; }
    void SetThumbnailFrame(CLayoutDialog* dialog) { m_thumbnailFrame = dialog; }

    // -1: the group page; 1..6 a group's pictures.
    void ShowGroup(int32_t group);
    void UpdateThumbnail(float dt);
    void Back();
    void OnSideButton() {}

    // Of the k-th picture of the shown group; -1 on the group page, for a
    // negative k or when there is no such row.
    int32_t GetPictureRowId(int32_t k) const;
    int32_t GetPictureNumber(int32_t k) const;
    int32_t GetThumbnailNumber(int32_t k) const;
    // The loaded thumbnail's texture, else null.
    CTextureResource* GetThumbnailTexture() const;

    int32_t GetGroup() const { return m_group; }
    int32_t GetFocused() const { return m_focused; }
    int32_t GetPictureCount() const { return m_pictureCount; }
    int32_t GetThumbnailPicture() const { return m_thumbnailPicture; }
    int32_t GetThumbnailRequest() const { return m_thumbnailRequest; }
    int32_t GetPending() const { return m_pending; }
    bool IsThumbnailInstalled() const { return m_installed != 0; }

private:
    CLayoutDialog* Plate(int32_t plate);
    void Highlight(int32_t plate, bool on);
    void FillPictures(int32_t page);
    void ShowDescription(int32_t k);
    void ReleaseThumbnail();
    // Table index of the k-th row of the shown group, -1 when none.
    int32_t PictureIndex(int32_t k) const;
    bool IsUnlocked(int32_t rowId) const;

    int32_t m_group = -1;
    int32_t m_focused = -1;
    int32_t m_pictureCount = -1;
    CLayoutDialog* m_keyHelp = nullptr;
    CLayoutDialog* m_description = nullptr;
    CLayoutDialog* m_thumbnailFrame = nullptr;
    int32_t m_thumbnailPicture = -1;
    int32_t m_thumbnailRequest = -1;
    int32_t m_installed = 0;
    int32_t m_pending = -1;
};
