#include "platform/display/Display.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeMemory.h"
#include "platform/display/Window.h"
#include "platform/pad/Pad.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

bool HaveTool(const char* name)
{
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

uint32_t BigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The root window's pixel (x, y) from an X window dump, as 0xRRGGBB.
bool ReadDumpPixel(const std::string& path, int x, int y, uint32_t* rgb)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        data.insert(data.end(), chunk, chunk + n);
    std::fclose(file);
    if (data.size() < 100)
        return false;
    uint32_t headerSize = BigEndian(&data[0]);
    uint32_t byteOrder = BigEndian(&data[28]);
    uint32_t bitsPerPixel = BigEndian(&data[44]);
    uint32_t bytesPerLine = BigEndian(&data[48]);
    uint32_t redMask = BigEndian(&data[56]), greenMask = BigEndian(&data[60]), blueMask = BigEndian(&data[64]);
    uint32_t colours = BigEndian(&data[76]);
    size_t offset = headerSize + size_t(colours) * 12 + size_t(y) * bytesPerLine + size_t(x) * bitsPerPixel / 8;
    uint32_t bytes = bitsPerPixel / 8;
    if ((bytes != 3 && bytes != 4) || offset + bytes > data.size())
        return false;
    const uint8_t* p = &data[offset];
    uint32_t v = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        v |= uint32_t(p[i]) << (byteOrder == 0 ? 8 * i : 8 * (bytes - 1 - i));
    auto channel = [v](uint32_t mask) {
        uint32_t shift = uint32_t(__builtin_ctz(mask));
        return (v & mask) >> shift;
    };
    *rgb = channel(redMask) << 16 | channel(greenMask) << 8 | channel(blueMask);
    return true;
}

TEST(Window, ShowsTheFrameBufferUnderXvfb)
{
    if (!HaveTool("Xvfb") || !HaveTool("xwd"))
        GTEST_SKIP() << "Xvfb and xwd are not installed";
    std::string display = ":" + std::to_string(70 + getpid() % 200);
    pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    setenv("DISPLAY", display.c_str(), 1);

    // The window lives in a child process that ends with _exit: the window
    // system's libraries keep blocks for the life of a process, and the leak
    // check at a normal exit would report them.
    std::string dump = "window_test_" + std::to_string(getpid()) + ".xwd";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A red 5-6-5 picture in video memory.
        auto* buffer = static_cast<uint16_t*>(plat::GeEdramGetAddr());
        for (int i = 0; i < 512 * 272; ++i)
            buffer[i] = 0x001F;
        plat::DisplayReset();
        plat::DisplaySetHeadless(false);
        for (int i = 0; i < 20; ++i) {
            if (plat::DisplaySetFrameBuf(buffer, 512, plat::kGePixel5650, plat::kDisplaySetImmediate) != 0)
                _exit(2);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::string command = "xwd -root -silent -display " + display + " -out " + dump;
        int status = std::system(command.c_str());
        plat::DisplayReset();
        _exit(status == 0 ? 0 : 3);
    }
    int status = -1;
    waitpid(child, &status, 0);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    int result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ASSERT_EQ(result, 0);
    uint32_t centre = 0, corner = 0;
    bool read = ReadDumpPixel(dump, 512, 384, &centre) && ReadDumpPixel(dump, 2, 2, &corner);
    std::remove(dump.c_str());
    ASSERT_TRUE(read);
    EXPECT_EQ(centre, 0xFF0000u);  // the window sits centred on the screen
    EXPECT_NE(corner, 0xFF0000u);
}

// The keyboard stands in for the analog stick: I, K, J and L held push it to
// its edge (up, down, left, right); opposite keys cancel, a released key
// lets its axis back to the centre. Run in a window under Xvfb, the key
// events handed to the window as the window system would.
TEST(Window, TheIjklKeysPushTheStick)
{
    if (!HaveTool("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    std::string display = ":" + std::to_string(70 + (getpid() + 100) % 200);
    pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    setenv("DISPLAY", display.c_str(), 1);
    // As above, the window lives in a child process that ends with _exit.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        plat::PadReset();
        plat::PadSetSamplingMode(plat::PadSamplingMode::Analog);
        if (!plat::window::Open())
            _exit(2);
        auto key = [](SDL_Keycode code, bool down) {
            SDL_Event event{};
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = code;
            SDL_PushEvent(&event);
            plat::window::Poll();
            plat::PadSample sample;
            return plat::PadPeekLatest(&sample) ? std::pair<int, int>{sample.stickX, sample.stickY}
                                                : std::pair<int, int>{-1, -1};
        };
        const bool ok = key(SDLK_i, true) == std::pair{128, 0} && key(SDLK_l, true) == std::pair{255, 0} &&
                        key(SDLK_j, true) == std::pair{128, 0} && key(SDLK_i, false) == std::pair{128, 128} &&
                        key(SDLK_l, false) == std::pair{0, 128} && key(SDLK_k, true) == std::pair{0, 255} &&
                        key(SDLK_j, false) == std::pair{128, 255} && key(SDLK_k, false) == std::pair{128, 128};
        plat::window::Close();
        _exit(ok ? 0 : 3);
    }
    int status = -1;
    waitpid(child, &status, 0);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "2: no window, 3: a key left the stick wrong";
}

}  // namespace
