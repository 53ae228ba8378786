#include "InProcessGame.h"
#include "host/HostRunner.h"

#include "app/GameMain.h"
#include "graphics/AniBinder.h"
#include "graphics/Camera.h"
#include "graphics/DrawSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/MotionBoneMap.h"
#include "image/ImageWriters.h"
#include "platform/kernel/Callback.h"
#include "sfx/SfxDrawSupport.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxResourceSets.h"
#include "sfx/elements/SfxAnimPath.h"
#include "sfx/elements/SfxIconSprite.h"
#include "sfx/elements/SfxScreenFlare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

struct Shot
{
    uint64_t frame;
    const char* name;
};

// The map viewer of the sample village showing one effect (with a spawn
// value when it is 0 or more), in this process; the hook runs at the end of
// every frame, after the host has written its pictures. Runs inside a death
// test's child, which the hook ends with its verdict.
void RunViewer(int32_t effect, int32_t value, std::vector<Shot> shots, void (*hook)(uint64_t))
{
    static void (*s_hook)(uint64_t) = nullptr;
    s_hook = hook;
    char pattern[] = "/tmp/lumitara-view-sfx-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::_Exit(3);
    HostOptions options = InProcessHostOptions();
    options.virtualClock = 0;
    options.memStick = (stdfs::path(pattern) / "ms0").string();
    options.viewMap = "m0100";
    options.viewSfx = effect;
    if (value >= 0)
        options.viewSfxValue = value;
    for (const Shot& shot : shots)
        options.screenshots.push_back({shot.frame, shot.name});
    stdfs::create_directories(options.memStick);
    stdfs::current_path(pattern);
    std::string error;
    if (!HostStart(options, error)) {
        std::fprintf(stderr, "host: %s\n", error.c_str());
        std::_Exit(3);
    }
    plat::SetFrameHook(
        [](uint64_t frames, void*) {
            HostOnFrame(frames, nullptr);
            s_hook(frames);
        },
        nullptr);
    game::main();
    std::_Exit(4);
}

[[noreturn]] void Verdict(bool ok, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", ok ? "view-sfx ok" : "view-sfx failed", message.c_str());
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

// The instance the viewer shows (the player's only one).
CSfxInstance* Shown()
{
    CSfxManager* sfx = GetSfxManager();
    return sfx != nullptr ? sfx->GetPlayer(0)->Find(sfx->GetPlayer(0)->GetFirstHandle()) : nullptr;
}

template <typename Kind>
const Kind* FirstOfKind(const CSfxElement* from)
{
    for (const CSfxElement* c = from->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        if (auto* kind = dynamic_cast<const Kind*>(c))
            return kind;
        if (const Kind* below = FirstOfKind<Kind>(c))
            return below;
    }
    return nullptr;
}

void Project(const Vector4& p, float out[2])
{
    const Vector4 clip = TransformPoint(g_drawSystem.GetViewProjection(), p);
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    out[0] = clip.x / w * 240.0f + 240.0f;
    out[1] = clip.y / w * -136.0f + 136.0f;
}

image::RgbaImage ReadPicture(const char* name)
{
    image::RgbaImage picture;
    std::string error;
    if (!image::ReadPngFile(name, &picture, &error) || picture.width < 480 || picture.height < 272)
        Verdict(false, std::string(name) + ": " + error);
    return picture;
}

// Whether a texel within radius of a point passes the test.
template <typename Test>
bool Near(const image::RgbaImage& picture, const float at[2], int radius, Test test)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = int(at[0]) + dx, y = int(at[1]) + dy;
            if (x < 0 || y < 0 || x >= int(picture.width) || y >= int(picture.height))
                continue;
            const uint32_t p = picture.texels[size_t(y) * picture.width + size_t(x)];
            if (test(int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF)))
                return true;
        }
    return false;
}

size_t Colours(const image::RgbaImage& picture)
{
    std::set<uint32_t> colours(picture.texels.begin(), picture.texels.end());
    return colours.size();
}

// --view-sfx 107,69: the icon sprite shows cell 5 of sheet 8001, cyan under
// its number, at its place on the screen.
struct IconState
{
    float centre[2] = {};
};
IconState s_icon;

void WatchIcon(uint64_t frame)
{
    if (frame != 29)
        return;
    const CSfxInstance* shown = Shown();
    const CSfxIconSprite* icon = shown != nullptr ? FirstOfKind<CSfxIconSprite>(shown) : nullptr;
    if (icon == nullptr)
        Verdict(false, "no icon sprite shown");
    // The frame's last effect quad was the icon's.
    const SfxSpriteRecord& quad = GetSfxSharedSprite();
    const float* r = quad.rectangle;
    if (quad.texture != FindSfxTexture(8001) || r[0] != 0.625f || r[1] != 0.0f || r[2] != 0.75f || r[3] != 0.125f)
        Verdict(false, "the icon's quad shows (" + std::to_string(r[0]) + ", " + std::to_string(r[1]) + ", " +
                           std::to_string(r[2]) + ", " + std::to_string(r[3]) + ")");
    Project(icon->GetWorldPosition(), s_icon.centre);
    const image::RgbaImage picture = ReadPicture("icon.png");
    // Cell 5's fill (0, 127, 127) comes out doubled; its number is white.
    const bool cyan = Near(picture, s_icon.centre, 6,
                           [](int red, int green, int blue) { return red < 40 && green > 200 && blue > 200; });
    const bool digits = Near(picture, s_icon.centre, 6,
                             [](int red, int green, int blue) { return red > 220 && green > 220 && blue > 220; });
    Verdict(cyan && digits, std::string("icon.png at the icon: ") + (cyan ? "cyan" : "no cyan") + ", " +
                                (digits ? "its number" : "no number"));
}

TEST(ViewSfxTest, TheIconSpriteShowsCellFiveOfSheet8001)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunViewer(107, 69, {{29, "icon.png"}}, &WatchIcon), testing::ExitedWithCode(0), "view-sfx ok");
}

// --view-sfx 105: three flares on the line from the effect's origin through
// the screen centre, each drawn where it stands.
CCamera s_cameraBefore;

void WatchFlares(uint64_t frame)
{
    // The camera's matrices are made for the draw: the update of the next
    // frame places the flares through them.
    if (frame == 28 && g_graphicsSystem.GetCurrentCamera() != nullptr) {
        s_cameraBefore.view = g_graphicsSystem.GetCurrentCamera()->view;
        s_cameraBefore.projection = g_graphicsSystem.GetCurrentCamera()->projection;
    }
    if (frame != 29)
        return;
    const CSfxInstance* shown = Shown();
    if (shown == nullptr)
        Verdict(false, "no flare chain shown");
    std::vector<const CSfxScreenFlare*> flares;
    for (const CSfxElement* c = shown->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
        if (auto* flare = dynamic_cast<const CSfxScreenFlare*>(c))
            flares.push_back(flare);
    if (flares.size() != 3)
        Verdict(false, std::to_string(flares.size()) + " flares");
    float ndc[2], origin[2];
    SfxProjectToScreen(&s_cameraBefore, shown->GetWorldPosition(), ndc);
    SfxNdcToScreen(ndc, origin);
    const image::RgbaImage picture = ReadPicture("flares.png");
    for (const CSfxScreenFlare* flare : flares) {
        const float x = flare->GetScreenX(), y = flare->GetScreenY();
        // On the line from the origin through (240, 136).
        const float cross = (x - origin[0]) * (136.0f - origin[1]) - (y - origin[1]) * (240.0f - origin[0]);
        const float length = std::hypot(240.0f - origin[0], 136.0f - origin[1]);
        if (length > 1.0f && std::fabs(cross) / length > 1.0f)
            Verdict(false, "a flare at (" + std::to_string(x) + ", " + std::to_string(y) + ") off the line from (" +
                               std::to_string(origin[0]) + ", " + std::to_string(origin[1]) + ")");
        const float at[2] = {x, y};
        if (!Near(picture, at, 2, [](int red, int green, int blue) { return red + green + blue > 450; }))
            Verdict(false, "flares.png shows no flare at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    }
    if (std::fabs(flares[0]->GetScreenX() - origin[0]) > 0.5f || std::fabs(flares[0]->GetScreenY() - origin[1]) > 0.5f)
        Verdict(false, "the first flare is not on the effect's origin");
    Verdict(true, "three flares on the line through the centre");
}

TEST(ViewSfxTest, TheFlareChainStandsOnTheLineThroughTheScreenCentre)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunViewer(105, -1, {{29, "flares.png"}}, &WatchFlares), testing::ExitedWithCode(0), "view-sfx ok");
}

// --view-sfx 106: two pictures 15 frames apart show the village with the
// path's sprite over it, where bone 0 of the path motion puts it, and
// differ.
struct PathState
{
    float at[2][2] = {};
    Vector4 bone;  // bone 0's place after the update before
};
PathState s_path;

const CSfxAnimPath* ShownPath()
{
    const CSfxInstance* shown = Shown();
    const CSfxAnimPath* path = shown != nullptr ? FirstOfKind<CSfxAnimPath>(shown) : nullptr;
    if (path == nullptr || path->GetBoneMap() == nullptr)
        Verdict(false, "no path with its bones shown");
    return path;
}

void WatchPath(uint64_t frame)
{
    if (frame == 29 || frame == 44) {
        const Matrix44& bone = *ShownPath()->GetBoneMap()->GetMatrix(0);
        s_path.bone = Vector4{bone(3, 0), bone(3, 1), bone(3, 2), 0};
    }
    if (frame != 30 && frame != 45)
        return;
    const int shot = frame == 30 ? 0 : 1;
    const CSfxInstance* shown = Shown();
    const CSfxAnimPath* path = ShownPath();
    // An element's world place follows its local one at its next update:
    // the sprite stands where the bone was after the update before.
    const Vector4 turned = SfxRotate(shown->GetWorldRotation(), s_path.bone);
    const Vector4& root = shown->GetWorldPosition();
    const Vector4& sprite = path->GetFirstChild()->GetWorldPosition();
    if (std::fabs(sprite.x - root.x - turned.x) > 1e-3f || std::fabs(sprite.y - root.y - turned.y) > 1e-3f ||
        std::fabs(sprite.z - root.z - turned.z) > 1e-3f)
        Verdict(false, "the sprite stands off the path's bone");
    Project(sprite, s_path.at[shot]);
    const image::RgbaImage picture = ReadPicture(shot == 0 ? "path-a.png" : "path-b.png");
    if (Colours(picture) < 16)
        Verdict(false, "a picture of " + std::to_string(Colours(picture)) + " colours: no village");
    // The glow's warm centre.
    if (!Near(picture, s_path.at[shot], 3, [](int red, int, int blue) { return red > 200 && blue < red - 60; }))
        Verdict(false, "no sprite where the path puts it in picture " + std::to_string(shot));
    if (shot == 1) {
        const bool moved = std::hypot(s_path.at[1][0] - s_path.at[0][0], s_path.at[1][1] - s_path.at[0][1]) > 2.0f;
        Verdict(moved && ReadPicture("path-a.png").texels != picture.texels, "the path's sprite moved between them");
    }
}

TEST(ViewSfxTest, ThePathCarriesItsSpriteAlongBoneZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunViewer(106, -1, {{30, "path-a.png"}, {45, "path-b.png"}}, &WatchPath), testing::ExitedWithCode(0),
                "view-sfx ok");
}

}  // namespace
