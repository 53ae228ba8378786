// The sample village in process on a continued slot (each run is a death
// test: the game ends its own process): cat 100 announces the medal the day
// change made pending, with its mark over it, and cat 2140 tells the
// village's money as its condition topic; each picture is read back for what
// it shows.

#include "InProcessGame.h"
#include "NewGameImage.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/MarkerEffectPart.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "field/FieldInteraction.h"
#include "field/TalkManager.h"
#include "gamedata/GameData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/MedalRecord.h"
#include "graphics/DrawSystem.h"
#include "graphics/RenderManager.h"
#include "host/HostOptions.h"
#include "image/PictureProbe.h"
#include "menu/KeyGuideCodes.h"
#include "menu/UiSystem.h"
#include "platform/display/Display.h"
#include "platform/pad/Pad.h"
#include "resource/MessageBank.h"
#include "saveslot/SaveSlotWriter.h"
#include "sfx/SfxElement.h"
#include "sfx/elements/SfxSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

constexpr int32_t kMedalCat = 100;
constexpr int32_t kTopicCat = 2140;
constexpr int32_t kMedalTalk = 710 * 100000 + 70020;  // GMedal row 2's announcement
constexpr int32_t kTopicTalk = 703 * 100000 + 13700;  // TalkCondition row 13700: money
constexpr int32_t kMarkEffect = 8;                    // the something-to-say mark
constexpr uint64_t kStart = 1250, kGiveUp = 3400;

// Save-image places (tools/saveslot's): the village's phase, the money, and
// the 300 cat records of 192 bytes (s32 id, s8 state at 44).
constexpr uint32_t kPhaseOffset = 93862;
constexpr uint32_t kMoneyOffset = 129660;
constexpr uint32_t kRecordsOffset = 9760;

void Project(const Vector4& p, float out[2])
{
    const Vector4 clip = TransformPoint(g_drawSystem.GetViewProjection(), p);
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    out[0] = clip.x / w * 240.0f + 240.0f;
    out[1] = clip.y / w * -136.0f + 136.0f;
}

// Where the frame drew cat 100's something-to-say mark: a sprite of effect
// 8 at the mark's place over the cat.
struct MarkSeen
{
    bool queued = false;
    float centre[2] = {};
};
MarkSeen s_mark;

void WatchMark(int32_t bucket, const RenderSubmission& submission)
{
    auto* item = dynamic_cast<CSfxElementRenderItem*>(submission.item);
    const auto* sprite = item != nullptr ? dynamic_cast<const CSfxSprite*>(item->GetOwner()) : nullptr;
    const CActor* cat = FindActor(kMedalCat);
    const CMarkerEffectPart* marks = cat != nullptr ? cat->GetComponents()->GetMarkerEffects() : nullptr;
    if (bucket != 6 || sprite == nullptr || sprite->GetContext()->effectId != kMarkEffect || marks == nullptr)
        return;
    const Matrix44 place = marks->PlaceOf(0);
    const Vector4& at = sprite->GetWorldPosition();
    if (std::hypot(at.x - place(3, 0), at.z - place(3, 2)) > 0.5f)
        return;  // another cat's
    // The quad stands on the mark's place over the cat's head, beside the
    // focus mark: its centre is half its shown height above.
    float cell[4];
    sprite->GetCell(cell);
    const float raise = sprite->GetHeight() * cell[3] * 0.5f;
    Project(Vector4{place(3, 0), place(3, 1) + raise, place(3, 2), 1}, s_mark.centre);
    s_mark.queued = true;
}

// Orange pixels of the mark's picture (255, 160, 0) around a point.
int32_t MarkPixelsAt(const image::RgbaImage& picture, const float at[2])
{
    int32_t count = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = int(at[0]) + dx, y = int(at[1]) + dy;
            if (x < 0 || y < 0 || x >= int(picture.width) || y >= int(picture.height))
                continue;
            const uint32_t p = picture.At(uint32_t(x), uint32_t(y));
            const int r = int(p & 0xFF), g = int(p >> 8 & 0xFF), b = int(p >> 16 & 0xFF);
            count += r > 200 && g > 110 && g < 210 && b < 80 ? 1 : 0;
        }
    return count;
}

// The talk balloon of a picture shows text: the panel of its warm white
// fill holds one band of dark ink for each line of text, and each band as
// many glyphs as the line has characters other than spaces. An empty string
// when it does.
std::string CheckBalloon(const std::string& file, const std::string& text)
{
    // The ink's edge pixels blend into the fill: a wide tolerance keeps each
    // glyph whole.
    constexpr uint32_t kFill = 0xFFFBF3, kInk = 0x202020;
    constexpr int32_t kInkTolerance = 96;
    image::RgbaImage picture;
    std::string error;
    if (!image::ReadPngFile(file, &picture, &error))
        return file + ": " + error;
    // The balloon: of the light panels seeded on the fill colour, the one
    // holding the most of it (a sunlit wall may come close in colour).
    image::PixelRect box;
    uint32_t most = 0;
    for (int32_t y = 4; y < int32_t(picture.height); y += 8)
        for (int32_t x = 4; x < int32_t(picture.width); x += 8) {
            image::Panel panel;
            const bool seen = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
            if (seen || image::MatchColour(picture, {x, y, x + 1, y + 1}, kFill, 8).count == 0 ||
                !image::FindPanel(picture, x, y, &panel))
                continue;
            const uint32_t filled = image::MatchColour(picture, panel.box, kFill, 8).count;
            if (filled > most) {
                most = filled;
                box = panel.box;
            }
        }
    if (most < 3000)
        return file + " shows no balloon (" + std::to_string(most) + " balloon pixels)";
    // The body's rows (its tail below is narrow), inside the rounded outline.
    const int32_t width = box.x1 - box.x0;
    int32_t top = -1, bottom = -1;
    for (int32_t y = box.y0; y < box.y1; ++y)
        if (image::MatchColour(picture, {box.x0, y, box.x1, y + 1}, kFill, 8).count * 2 > uint32_t(width)) {
            top = top < 0 ? y : top;
            bottom = y + 1;
        }
    const image::PixelRect inner{box.x0 + 8, top + 6, box.x1 - 8, bottom - 6};
    std::vector<std::pair<int32_t, int32_t>> bands;
    for (int32_t y = inner.y0; y < inner.y1; ++y) {
        const bool ink = image::MatchColour(picture, {inner.x0, y, inner.x1, y + 1}, kInk, kInkTolerance).count > 0;
        if (ink && (bands.empty() || bands.back().second != y))
            bands.push_back({y, y + 1});
        else if (ink)
            bands.back().second = y + 1;
    }
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    if (bands.size() != lines.size())
        return file + ": " + std::to_string(bands.size()) + " lines in the balloon, not " +
               std::to_string(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t letters = 0;
        for (const char c : lines[i])
            letters += c != ' ' ? 1 : 0;
        const size_t glyphs =
            image::SplitGlyphs(picture, {inner.x0, bands[i].first, inner.x1, bands[i].second}, kInk, kInkTolerance)
                .size();
        if (glyphs != letters)
            return file + ": line " + std::to_string(i + 1) + " (rows " + std::to_string(bands[i].first) + "-" +
                   std::to_string(bands[i].second) + ", columns " + std::to_string(inner.x0) + "-" +
                   std::to_string(inner.x1) + ") shows " + std::to_string(glyphs) + " glyphs for \"" + lines[i] + "\"";
    }
    return "";
}

// The text a talk id opens with, as the talk file's messages hold it.
std::string TalkText(int32_t talkId)
{
    const CMessageBank* bank = GetMessageBank();
    const char* text =
        bank != nullptr ? bank->GetMessage(TalkFileToMessageSlot(talkId / 100000), talkId % 100000) : nullptr;
    return text != nullptr ? text : "";
}

enum class Step {
    kWait,
    kToMedalCat,
    kSettle,
    kMarkPicture,
    kMedalTalk,
    kMedalRead,
    kToTopicCat,
    kTopicTalk,
    kTopicRead
};

struct Watch
{
    Step step = Step::kWait;
    uint64_t since = 0;
    uint64_t circleAt = 0;
};
Watch s_watch;

// Sets the player 0.9 in front of the cat, facing it, until the talk is
// offered for it. True once it is.
bool StandBeforeUntilOffered(uint64_t frame, int32_t id)
{
    CActor* cat = FindActor(id);
    CActor* player = LocalPlayer();
    if (cat == nullptr || player == nullptr)
        Verdict(false, "no cat " + std::to_string(id) + " or no player in the village");
    if (UiValueGet(kKeyGuideCircle) == CFieldInteraction::kPromptTalk && g_fieldInteraction != nullptr &&
        g_fieldInteraction->GetFocusId() == id)
        return true;
    if ((frame - s_watch.since) % 10 == 0) {
        const CCharacterStatus& cs = *cat->GetRef()->GetStatus();
        const float heading = cs.rotation[1];
        const Vector4 at{cs.position[0] + 0.9f * std::sin(heading), cs.position[1],
                         cs.position[2] + 0.9f * std::cos(heading), 1.0f};
        const float back = heading > 0.0f ? heading - 3.1415927f : heading + 3.1415927f;
        player->GetRef()->SetPosition(at, back);
    }
    return false;
}

// The talk is open and its first page was shown whole five frames ago (the
// picture follows the talk a frame later): the talk id must be talkId.
bool PageShown(int32_t talkId, uint64_t frame)
{
    static uint64_t s_wholeSince = 0;
    if (g_talkManager == nullptr || !g_talkManager->IsBusy())
        return false;
    if (g_talkManager->GetLastOpenedTalkId() != talkId)
        Verdict(false, "talk " + std::to_string(g_talkManager->GetLastOpenedTalkId()) + " opened, not " +
                           std::to_string(talkId));
    const char* shown = g_talkManager->GetShownText();
    const char* whole = g_talkManager->GetCurrentText();
    if (shown == nullptr || whole == nullptr || *whole == '\0' || std::strcmp(shown, whole) != 0) {
        s_wholeSince = 0;
        return false;
    }
    if (s_wholeSince == 0) {
        s_wholeSince = frame;
        HostLookAt(frame + 5);  // the balloon's picture
    }
    return frame >= s_wholeSince + 5;
}

void WatchTopics(uint64_t frame)
{
    if (frame == kGiveUp)
        Verdict(false, "stuck at step " + std::to_string(int(s_watch.step)) + " at frame " + std::to_string(frame));
    if (s_watch.circleAt != 0 && frame == s_watch.circleAt + 1)
        plat::PadInjectRelease(plat::kPadButtonCircle);
    const auto next = [&](Step step) {
        s_watch.step = step;
        s_watch.since = frame;
    };
    switch (s_watch.step) {
    case Step::kWait: {
        const CMapAreaScene* map = RunningMapArea();
        if (frame < kStart || map == nullptr || map->Step() != kMapAreaPlayStep || g_talkManager == nullptr ||
            g_talkManager->IsBusy() || !g_talkManager->IsReady())
            return;
        // The day change found the money above 499,999: GMedal row 2 (kind 0).
        const CMedalEntry* medal = GetGameData()->GetMedalRecord().FindTopPendingKind0();
        if (medal == nullptr || medal->id != 2)
            Verdict(false, "no pending medal of row 2 after the day change");
        next(Step::kToMedalCat);
        return;
    }
    case Step::kToMedalCat:
        if (StandBeforeUntilOffered(frame, kMedalCat)) {
            next(Step::kSettle);
            HostLookAt(frame + 31);  // the mark's picture, after the settle
        }
        return;
    case Step::kSettle:
        // The camera comes to rest behind the player before the picture.
        if (frame == s_watch.since + 30) {
            SetRenderSubmitObserver(&WatchMark);
            next(Step::kMarkPicture);
        }
        return;
    case Step::kMarkPicture: {
        SetRenderSubmitObserver(nullptr);
        if (!s_mark.queued)
            Verdict(false, "cat 100's something-to-say mark was not drawn");
        if (!plat::DisplayWriteScreenshot("topics-mark.png"))
            Verdict(false, "no picture topics-mark.png");
        image::RgbaImage picture;
        std::string error;
        if (!image::ReadPngFile("topics-mark.png", &picture, &error))
            Verdict(false, error);
        if (MarkPixelsAt(picture, s_mark.centre) < 12)
            Verdict(false, "topics-mark.png shows no orange mark at (" + std::to_string(s_mark.centre[0]) + ", " +
                               std::to_string(s_mark.centre[1]) + ") over cat 100");
        plat::PadInjectPress(plat::kPadButtonCircle);
        s_watch.circleAt = frame;
        next(Step::kMedalTalk);
        return;
    }
    case Step::kMedalTalk:
        if (!PageShown(kMedalTalk, frame))
            return;
        if (g_talkManager->GetCurrentText() != TalkText(kMedalTalk))
            Verdict(false, std::string("the medal's balloon says \"") + g_talkManager->GetCurrentText() + "\"");
        if (!plat::DisplayWriteScreenshot("topics-medal.png"))
            Verdict(false, "no picture topics-medal.png");
        if (const std::string wrong = CheckBalloon("topics-medal.png", TalkText(kMedalTalk)); !wrong.empty())
            Verdict(false, wrong);
        next(Step::kMedalRead);
        return;
    case Step::kMedalRead:
        ReadTalkThrough(frame, s_watch.circleAt);
        if (!g_talkManager->IsBusy() && frame > s_watch.circleAt + 2 && g_talkManager->IsReady())
            next(Step::kToTopicCat);
        return;
    case Step::kToTopicCat:
        if (StandBeforeUntilOffered(frame, kTopicCat)) {
            plat::PadInjectPress(plat::kPadButtonCircle);
            s_watch.circleAt = frame;
            next(Step::kTopicTalk);
        }
        return;
    case Step::kTopicTalk: {
        if (!PageShown(kTopicTalk, frame))
            return;
        if (g_talkManager->GetCurrentText() != TalkText(kTopicTalk))
            Verdict(false, std::string("cat 2140's balloon says \"") + g_talkManager->GetCurrentText() + "\"");
        if (!plat::DisplayWriteScreenshot("topics-money.png"))
            Verdict(false, "no picture topics-money.png");
        if (const std::string wrong = CheckBalloon("topics-money.png", TalkText(kTopicTalk)); !wrong.empty())
            Verdict(false, wrong);
        // Told as the day's free topic.
        const CCatRecord* cat = CurrentCatRoster()->FindByIdConst(kTopicCat);
        if (cat->GetTalkMemory().GetTopicByte(2) != 1)
            Verdict(false, "cat 2140's free topic is not marked told");
        next(Step::kTopicRead);
        return;
    }
    case Step::kTopicRead:
        ReadTalkThrough(frame, s_watch.circleAt);
        if (!g_talkManager->IsBusy() && frame > s_watch.circleAt + 2)
            Verdict(true, "cat 100 announced its medal under its mark and cat 2140 told the money topic");
        return;
    }
}

// A named new game's slot at its day's end (phase 3) with 500,000 money and
// cat 100 a resident, continued from the title: the day change makes the
// money medal pending and casts cat 100 at its place.
TEST(VillageTopicsTest, Cat100AnnouncesItsMedalAndCat2140TellsTheMoneyTopic)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    char pattern[] = "/tmp/lumitara-topics-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const stdfs::path dir = pattern;
    const std::vector<uint8_t> image = ReadNewGameImage(1419);
    ASSERT_EQ(image.size(), saveslot::kImageSize);
    uint32_t cat100 = 0;
    for (uint32_t i = 0; i < 300 && cat100 == 0; ++i) {
        const uint32_t at = kRecordsOffset + 192 * i;
        if (image[at] == kMedalCat && image[at + 1] == 0 && image[at + 2] == 0 && image[at + 3] == 0)
            cat100 = at;
    }
    ASSERT_NE(cat100, 0u) << "no record of cat 100 in the new game";
    ASSERT_NE(image[cat100 + 44], 3) << "cat 100 lives in a new game's village";
    saveslot::SlotSource slot;
    slot.image = image;
    slot.day = 2;
    slot.patches.push_back({kPhaseOffset, {3}});
    slot.patches.push_back({kMoneyOffset, {0x20, 0xA1, 0x07, 0x00}});  // 500,000
    slot.patches.push_back({cat100 + 44, {3}});
    const std::string stick = (dir / "ms0").string();
    std::string error;
    ASSERT_TRUE(saveslot::WriteSlot(stick, slot, error)) << error;
    EXPECT_EXIT(
        RunGame("title_continue_script.txt", &WatchTopics, -1, nullptr, stick.c_str(), kDefaultVirtualClockStart),
        testing::ExitedWithCode(0), "village run ok");
    if (!HasFailure())
        stdfs::remove_all(dir);
}

}  // namespace
