/*
 * Runs the gallery: a grid of entries, and a player for the entry chosen there. Grid and screen
 * talk through two UI values, the chosen id (-1 for none) and the leave request. StepOpen resets
 * both, StepGrid prepares the chosen entry according to its kind, and StepView plays it until the
 * chosen id is -1 again, which leads back to the grid. Pictures load in the background, so both
 * steps call Common to pick up a finished request. The screen owns its movie and staff roll tasks
 * and deletes them itself.
 */
#include "screens/front/GalleryMenu.h"

#include "app/core/MovieTask.h"
#include "app/core/TaskManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "graphics/FadeSet.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuGalleryGrid.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/MenuTextureLoader.h"
#include "menu/UiSystem.h"
#include "resource/GalleryRow.h"
#include "resource/MessageBank.h"
#include "resource/TextureResource.h"
#include "graphics/TextureImage.h"
#include "graphics/TextureImageHolder.h"
#include "screens/front/StaffRollSequence.h"
#include "sound/GameSound.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr int32_t kGridHelp = 3220, kViewerHelp = 3230;
constexpr int32_t kTextSlot = 17;
constexpr uint32_t kSquare = 0x80;
constexpr int32_t kPicture = 0, kMovie = 1, kStaffRoll = 2;

// One gallery row unpacked. The defaults describe an id without a row: ShowEntryText relies on
// text being negative then, and the other users test valid first.
struct Entry
{
    bool valid = false;
    int32_t number = -1;
    int32_t text = -1;
    int32_t kind = -1;
};

Entry EntryOf(int32_t id)
{
    Entry entry;
    if (id < 0)
        return entry;
    const CGalleryRow row(id);
    if (!row.IsValid())
        return entry;
    entry.valid = true;
    entry.number = row.GetRow().S32(4);
    entry.text = row.GetRow().S32(12);
    entry.kind = row.GetRow().U8(20);
    return entry;
}

// The decoded picture's size; 0 x 0 before it is decoded.
void TextureSize(const CTextureResource* texture, int32_t* width, int32_t* height)
{
    const CTextureImageHolder* holder = texture != nullptr ? texture->GetTexture() : nullptr;
    const CTextureImage* image = holder != nullptr ? holder->GetImage() : nullptr;
    *width = image != nullptr ? image->texture.width : 0;
    *height = image != nullptr ? image->texture.height : 0;
}

// Looks the viewer up at each use instead of keeping a pointer, because StepView closes that
// layout while the screen lives on.
CLayoutDialog* Viewer()
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(CGalleryMenu::kViewerName) : nullptr;
}

// Switches the gallery layout and "TITLE2" together; StepView hides them for a movie and brings
// them back after it.
void ShowTitle(bool on)
{
    if (g_menuManager == nullptr)
        return;
    LayoutSetVisible(g_menuManager->FindLayout(CGalleryMenu::kLayoutName), on);
    LayoutSetVisible(g_menuManager->FindLayout("TITLE2"), on);
}

}  // namespace

const CGalleryMenu::StepFn CGalleryMenu::kSteps[3] = {&CGalleryMenu::StepOpen, &CGalleryMenu::StepGrid,
                                                      &CGalleryMenu::StepView};
const CGalleryMenu::DrawFn CGalleryMenu::kDraws[1] = {&CGalleryMenu::DrawThumbnail};

CGalleryMenu::CGalleryMenu() : CStepSequence(127, kSteps, kDraws) {}

CGalleryMenu::~CGalleryMenu()
{
    // A movie or roll still playing goes with the screen.
    for (CSequence* task : {static_cast<CSequence*>(m_movie), static_cast<CSequence*>(m_staffRoll)}) {
        if (task == nullptr)
            continue;
        // A task still running is taken out of the task manager before its memory goes, so the
        // manager does not keep a pointer to a deleted task.
        if (!task->IsDone() && g_taskManager != nullptr)
            g_taskManager->RemoveNow(task);
        DeleteInHeap(task);
    }
    m_movie = nullptr;
    m_staffRoll = nullptr;
}

void CGalleryMenu::OnRemove()
{
    UiFlagSet(kFlag, 0);
    // Also needed here because the screen can be removed while a picture is requested or on show.
    ReleasePicture();
    if (g_menuManager != nullptr) {
        g_menuManager->CloseLayout(kViewerName, 1, true);
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    }
    m_layout = nullptr;
    m_grid = nullptr;
    StopMenuBgm();
}

// Drops the load request and the texture set under kPictureKey, then resets the three picture
// fields so that Common and PlacePicture find no request. Calling it with no picture requested is
// fine: the loader is left alone when the handle is negative.
void CGalleryMenu::ReleasePicture()
{
    if (m_pictureRequest >= 0)
        if (CMenuTextureLoader* loader = GetMenuTextureLoader())
            loader->Remove(m_pictureRequest);
    if (g_menuManager != nullptr)
        g_menuManager->TakeSetTexture("Title", kPictureKey, nullptr, nullptr);
    m_pictureNumber = -1;
    m_pictureRequest = -1;
    m_pictureApplied = 0;
}

// Starts loading a picture; number 7 asks for "g0007.gim". The handle overwrites the previous one,
// so an earlier request must have gone through ReleasePicture first. If the loader returns a
// negative handle, m_pictureNumber keeps its old value, which is -1 after a release.
void CGalleryMenu::RequestPicture(int32_t number)
{
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    if (loader == nullptr)
        return;
    char path[64];
    std::snprintf(path, sizeof path, "game:/menu/TexBnd/gallery/g%04d.gim", number);
    m_pictureRequest = loader->Request(path, -1, 1);
    if (m_pictureRequest >= 0)
        m_pictureNumber = number;
}

// Polls the picture request, since loading ends some frames after RequestPicture. m_pictureApplied
// makes sure the texture is handed to the "Title" set once per request; ReleasePicture rearms it.
void CGalleryMenu::Common(float dt)
{
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    CMenuTextureRequest* request =
        loader != nullptr && m_pictureRequest >= 0 ? loader->Lookup(m_pictureRequest) : nullptr;
    if (request != nullptr && request->IsLoaded() && m_pictureApplied == 0 && g_menuManager != nullptr) {
        g_menuManager->SetSetTexture("Title", kPictureKey, request->GetTexture(), nullptr);
        m_pictureApplied = 1;
    }
    if (m_grid != nullptr)
        m_grid->UpdateThumbnail(dt);
}

void CGalleryMenu::StepOpen(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Title");
        // The layout engine builds the gallery grid, not the download list.
        UiValueSet(kWidgetValue, 0);
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
        m_layout = g_menuManager->FindLayout(kLayoutName);
    }
    LayoutSetVisible(m_layout, true);
    // The cast gives null if the layout holds another kind of widget; the steps then run without a
    // grid.
    m_grid = dynamic_cast<CMenuGalleryGrid*>(DialogFindSubDialog(m_layout, "Download_contents_menu_L"));
    if (m_grid != nullptr) {
        m_grid->SetKeyHelpDialog(m_layout);
        m_grid->SetDescriptionDialog(DialogFindSubDialog(m_layout, "Download_contents_menu_R_down"));
        m_grid->SetThumbnailFrame(DialogFindSubDialog(m_layout, "Download_contents_menu_Rup"));
        // Page and cursor at 0 again, now that the grid has the panels its
        // first group's description goes into.
        m_grid->ShowGroup(-1);
    }
    LayoutShow(DialogFindItem(m_layout, "Loading_Thumbnail"), false);
    LayoutShow(DialogFindItem(m_layout, "BG"), false);
    KeyHelpSetHelpText(m_layout, kGridHelp);
    KeyHelpSetKeyText(m_layout, kGridHelp);
    // Cleared before StepGrid first reads them, so a choice or leave request left from an earlier
    // visit is not acted on.
    UiValueSet(kChosenValue, -1);
    UiValueSet(kLeaveValue, 0);
    LoadMenuBgm(kMenuMusic);
    m_step = kStepGrid;
}

// Fills the viewer's text and number for a row. The index counts from 0 and is shown from 1, so
// index 0 reads "1". A missing message becomes a single space.
void CGalleryMenu::ShowEntryText(int32_t rowId, int32_t index)
{
    CLayoutDialog* viewer = Viewer();
    const Entry entry = EntryOf(rowId);
    const CMessageBank* bank = GetMessageBank();
    const char* text = bank != nullptr && entry.text >= 0 ? bank->GetMessage(kTextSlot, entry.text) : nullptr;
    // An empty text still replaces the one on show.
    LayoutSetText(DialogFindItem(viewer, "txt"), text != nullptr && text[0] != 0 ? text : " ");
    char number[16];
    std::snprintf(number, sizeof number, "%d", index + 1);
    LayoutSetText(DialogFindItem(viewer, "Data_No"), number);
}

// Feeds the grid, then reacts to the entry it reports. The chosen value is read after the pad has
// been fed, so a choice made during that call is handled in the same frame.
void CGalleryMenu::StepGrid(float dt)
{
    Common(dt);
    if (UiValueGet(kLeaveValue) == 1) {
        // StepView tests the same leave value and ends the sequence from there, so both steps
        // share one way out.
        m_step = kStepView;
        return;
    }
    if (m_grid != nullptr) {
        if (menupad::Has(menupad::GetPressed(menupad::kWindowLayer), menupad::kCancel))
            m_grid->Back();
        else
            LayoutDialogFeedPad(m_grid);
    }
    const int32_t chosen = UiValueGet(kChosenValue);
    if (chosen == -1)
        return;
    const Entry entry = EntryOf(chosen);
    if (!entry.valid) {
        // An id without a row is taken back, otherwise it would be looked up again each frame.
        UiValueSet(kChosenValue, -1);
        return;
    }
    switch (entry.kind) {
    case kPicture: {
        if (g_menuManager != nullptr) {
            g_menuManager->SelectSet("Title");
            g_menuManager->OpenLayout(kViewerName, kViewerName, 0);
        }
        CLayoutDialog* viewer = Viewer();
        LayoutSetVisible(viewer, true);
        // Hidden until PlacePicture knows the size of the loaded texture and can position it.
        LayoutShow(DialogFindItem(viewer, "picture"), false);
        ShowEntryText(chosen, m_grid != nullptr ? m_grid->GetCursor() : 0);
        KeyHelpSetHelpText(viewer, kViewerHelp);
        KeyHelpSetKeyText(viewer, kViewerHelp);
        if (entry.number != -1)
            RequestPicture(entry.number);
        break;
    }
    case kMovie:
        if (m_movie != nullptr) {
            DeleteInHeap(m_movie);
            m_movie = nullptr;
        }
        // Only the fade starts here. StepView creates the movie task once the screen is covered.
        FadeOut(0, 0.1f);
        StopMenuBgm();
        break;
    case kStaffRoll:
        if (m_staffRoll != nullptr) {
            DeleteInHeap(m_staffRoll);
            m_staffRoll = nullptr;
        }
        // Unlike the movie, the roll starts at once. Its first argument is one less than the
        // entry's number, so number 1 is passed as 0.
        m_staffRoll = NewInHeap<CStaffRollSequence>(kHeapGameResource, entry.number - 1, 1);
        if (m_staffRoll != nullptr && g_taskManager != nullptr)
            g_taskManager->Add(m_staffRoll);
        FadeIn(0, 0.0f);
        StopMenuBgm();
        break;
    default:
        // The step still changes to StepView below, which finds -1 and returns to the grid.
        UiValueSet(kChosenValue, -1);
        break;
    }
    m_step = kStepView;
}

// Moves the viewer to a neighbouring picture and takes the grid along, so that the cursor is on
// the picture last seen when the viewer closes.
void CGalleryMenu::StepPicture(int32_t delta)
{
    if (m_grid == nullptr)
        return;
    const int32_t count = m_grid->GetPictureCount();
    if (count <= 0)
        return;
    // Wraps in both directions. The second addition is needed because % keeps the sign in C++:
    // with 10 pictures, cursor 0 and delta -1, -1 % 10 is -1, plus 10 is 9, the last picture.
    const int32_t g = ((m_grid->GetCursor() + delta) % count + count) % count;
    const int32_t pageSize = m_grid->GetPageSize();
    if (pageSize > 0) {
        // Both calls take differences, hence target minus current. With 4 to a page, picture 9 is
        // page 2, index 1. The index on the page is read only after the page has moved, so a
        // change made by MovePage is counted.
        m_grid->MovePage(g / pageSize - m_grid->GetPage());
        m_grid->MoveCursor(g % pageSize - m_grid->GetIndexOnPage());
    }
    const int32_t id = m_grid->GetPictureRowId(g);
    UiValueSet(kChosenValue, id);
    // Must come before RequestPicture, which overwrites the handle needed to remove the old
    // request.
    ReleasePicture();
    const Entry entry = EntryOf(id);
    if (entry.valid && entry.number != -1)
        RequestPicture(entry.number);
    LayoutShow(DialogFindItem(Viewer(), "picture"), false);
    ShowEntryText(id, g);
}

// Centres the loaded picture in the viewer at its own size and shows it. StepView calls it on each
// frame without a handled button, so it returns early until the texture is there and repeats the
// same placement afterwards.
void CGalleryMenu::PlacePicture()
{
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    CMenuTextureRequest* request =
        loader != nullptr && m_pictureRequest >= 0 ? loader->Lookup(m_pictureRequest) : nullptr;
    CTextureResource* texture = request != nullptr && request->IsLoaded() ? request->GetTexture() : nullptr;
    CLayoutDialog* viewer = Viewer();
    CLayoutControl* picture = DialogFindItem(viewer, "picture");
    if (texture == nullptr || picture == nullptr)
        return;
    float frame[4];
    viewer->GetRect(frame);
    int32_t width = 0, height = 0;
    TextureSize(texture, &width, &height);
    const float cx = (frame[0] + frame[2]) / 2, cy = (frame[1] + frame[3]) / 2;
    // The far edges are the near ones plus the full size, so an odd size loses no pixel: width 101
    // runs from cx - 50 to cx + 51. In a 480 x 272 frame at the origin, a 256 x 128 picture gets
    // 112, 72, 368, 200.
    const float rect[4] = {cx - static_cast<float>(width / 2), cy - static_cast<float>(height / 2),
                           cx - static_cast<float>(width / 2) + static_cast<float>(width),
                           cy - static_cast<float>(height / 2) + static_cast<float>(height)};
    picture->SetRect(rect);
    if (picture->GetShape() != nullptr) {
        const int16_t source[4] = {0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
        picture->GetShape()->SetTextureRect(source);
    }
    LayoutShow(picture, true);
}

// Plays the chosen entry. A running movie or staff roll comes first and blocks the pad handling;
// only without either is the chosen id looked up. Each way of finishing sets the chosen id to -1,
// and the test at the end turns that into the return to the grid.
void CGalleryMenu::StepView(float dt)
{
    Common(dt);
    if (UiValueGet(kLeaveValue) == 1) {
        // One past the last index of kSteps, that is 3.
        m_step = static_cast<int8_t>(std::size(kSteps));
        return;
    }
    if (m_movie != nullptr) {
        if (m_movie->IsDone()) {
            DeleteInHeap(m_movie);
            m_movie = nullptr;
            UiValueSet(kChosenValue, -1);
            // Undoes what the start of the movie changed: the layouts were hidden, the screen
            // faded and the music stopped.
            ShowTitle(true);
            FadeIn(0, 0.1f);
            LoadMenuBgm(kMenuMusic);
        }
    } else if (m_staffRoll != nullptr) {
        if (m_staffRoll->IsDone()) {
            DeleteInHeap(m_staffRoll);
            m_staffRoll = nullptr;
            UiValueSet(kChosenValue, -1);
            LoadMenuBgm(kMenuMusic);
        }
    } else {
        const int32_t chosen = UiValueGet(kChosenValue);
        const Entry entry = EntryOf(chosen);
        if (!entry.valid) {
            UiValueSet(kChosenValue, -1);
        } else if (entry.kind == kMovie) {
            // Waits for the fade that StepGrid started; until then this branch does nothing and
            // the step is repeated.
            if (IsFadeCovered(0)) {
                m_movie = NewInHeap<CMovieTask>(kHeapGameResource, entry.number, uint8_t(1));
                if (m_movie == nullptr || g_taskManager == nullptr || !g_taskManager->Add(m_movie)) {
                    if (m_movie != nullptr)
                        DeleteInHeap(m_movie);
                    m_movie = nullptr;
                    UiValueSet(kChosenValue, -1);
                }
                ShowTitle(false);
                FadeIn(0, 0.05f);
            }
        } else if (entry.kind == kPicture) {
            const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
            CLayoutDialog* viewer = Viewer();
            if (menupad::Has(pressed, menupad::kCancel)) {
                UiValueSet(kChosenValue, -1);
                if (g_menuManager != nullptr)
                    g_menuManager->CloseLayout(kViewerName, 1, true);
                // Lets go of the texture too, so the next choice starts from an empty request.
                ReleasePicture();
                PlayMenuSeCancel();
            } else if (menupad::Has(pressed, kSquare)) {
                CLayoutControl* help = DialogFindItem(viewer, "key_Help_window");
                // The help window decides for all four items, so they switch together even if one
                // was out of step. Without that window they are all hidden.
                const bool show = help != nullptr && !help->IsVisible();
                for (const char* name : {"key_Help_window", "txt", "Data_No", "txt_plate"})
                    LayoutShow(DialogFindItem(viewer, name), show);
            } else if (menupad::Has(pressed, menupad::kL) || menupad::Has(pressed, menupad::kR)) {
                // L wins when both are pressed in the same frame.
                StepPicture(menupad::Has(pressed, menupad::kL) ? -1 : 1);
            } else {
                PlacePicture();
            }
        } else {
            UiValueSet(kChosenValue, -1);
        }
    }
    if (UiValueGet(kChosenValue) == -1)
        m_step = kStepGrid;
}

// Draws the highlighted entry's thumbnail centred on the "Loading_Thumbnail" mark. It keeps out
// while an entry is chosen or the grid's pending value is not -1, and leaves the mark alone until
// there is a texture to draw.
void CGalleryMenu::DrawThumbnail()
{
    if (UiValueGet(kChosenValue) != -1 || m_grid == nullptr || m_grid->GetPending() != -1)
        return;
    CTextureResource* texture = m_grid->GetThumbnailTexture();
    const int32_t number = m_grid->GetThumbnailPicture();
    CLayoutControl* mark = DialogFindItem(m_layout, "Loading_Thumbnail");
    if (texture == nullptr || number < 0 || mark == nullptr)
        return;
    const float scale = m_grid->GetGroup() == 1 ? 0.375f : 0.48f;
    int32_t width = 0, height = 0;
    TextureSize(texture, &width, &height);
    // Halves are cut to whole pixels, which keeps the picture symmetrical about the centre. A 480
    // x 272 texture at 0.375 gives halves of 90 and 51; at 0.48 it gives 115 and 65.
    const int32_t halfWidth = static_cast<int32_t>(static_cast<float>(width) * scale / 2);
    const int32_t halfHeight = static_cast<int32_t>(static_cast<float>(height) * scale / 2);
    float around[4];
    mark->GetRect(around);
    const float cx = (around[0] + around[2]) / 2, cy = (around[1] + around[3]) / 2;
    const float rect[4] = {cx - float(halfWidth), cy - float(halfHeight), cx + float(halfWidth),
                           cy + float(halfHeight)};
    const float texels[4] = {0, 0, float(width), float(height)};
    char name[16];
    std::snprintf(name, sizeof name, "g%04d", number);
    DrawMenuTexture(name, rect, texels, 255);
    // The mark has served its purpose once the thumbnail is drawn; its rectangle is still read as
    // the anchor on later frames.
    LayoutShow(mark, false);
}
