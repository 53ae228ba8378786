#include "host/HostRunner.h"

#include "app/GameMain.h"
#include "platform/kernel/Callback.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "sfx/elements/SfxParticleSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace stdfs = std::filesystem;

// The map viewer with an effect in this process on the sample disc; the hook
// runs at the end of every frame. Runs inside a death test's child, which
// the hook ends with its verdict.
void RunViewer(int32_t effect, int32_t value, void (*hook)(uint64_t))
{
    static void (*s_hook)(uint64_t) = nullptr;
    s_hook = hook;
    char pattern[] = "/tmp/lumitara-view-sfx-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::_Exit(3);
    HostOptions options;
    options.headless = true;
    options.virtualClock = 0;
    options.memStick = (stdfs::path(pattern) / "ms0").string();
    options.viewMap = "m0100";
    options.viewSfx = effect;
    if (value >= 0)
        options.viewSfxValue = value;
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

CSfxInstance* Shown()
{
    CSfxManager* sfx = GetSfxManager();
    return sfx != nullptr ? sfx->GetPlayer(0)->Find(sfx->GetPlayer(0)->GetFirstHandle()) : nullptr;
}

void Dump(const CSfxElement* e, int depth)
{
    for (const CSfxElement* c = e->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        const Vector4& p = c->GetWorldPosition();
        std::fprintf(stderr, "%*s%s rec %d state %d age %g at %g %g %g", depth * 2, "", typeid(*c).name(),
                     c->GetRecordIndex(), c->GetState(), c->GetAge(), p.x, p.y, p.z);
        if (auto* s = dynamic_cast<const CSfxParticleSystem*>(c))
            std::fprintf(stderr, " block %p count %d tex %p", (void*)s->GetBlock(),
                         s->GetBlock() ? s->GetBlock()->GetCount() : -1, (const void*)s->GetTexture());
        std::fprintf(stderr, "\n");
        Dump(c, depth + 1);
    }
}

TEST(ViewSfxTest, Debug)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunViewer(100, -1,
                          [](uint64_t frame) {
                              if (frame == 30) {
                                  CSfxInstance* i = Shown();
                                  if (i == nullptr)
                                      Verdict(false, "none");
                                  Dump(i, 0);
                                  Verdict(false, "dumped");
                              }
                          }),
                testing::ExitedWithCode(0), "view-sfx ok");
}

}  // namespace
