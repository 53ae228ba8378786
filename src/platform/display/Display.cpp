/*
 * Models a display whose vertical-blank count is computed from the system clock, with no thread or
 * interrupt behind it. A new frame buffer is shown at once or kept pending, and a pending one
 * takes effect when a later call finds that the count has moved on. Pixels are read from the
 * caller's memory only when a picture is needed, so the buffer must stay readable while it is set.
 * The window and screenshots share one conversion path, overlay included.
 */
#include "platform/display/Display.h"

#include "platform/display/GeCommands.h"
#include "platform/display/GeMemory.h"
#include "platform/display/Window.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/System.h"

#include <atomic>
#include <cstdio>
#include <png.h>
#include <string>

namespace plat {
namespace {

struct Buffer
{
    const uint8_t* top = nullptr;
    int32_t stride = 0;
    int32_t format = 0;
};

struct DisplayState
{
    bool started = false;
    uint64_t startMicros = 0;
    Buffer shown;
    Buffer pending;
    bool hasPending = false;
    uint32_t pendingVcount = 0;
    bool headless = false;
    bool windowTried = false;
    bool windowOpen = false;
};

DisplayState g_display;
// The release store and acquire load let another thread install the overlay with its prior writes
// visible to the callback; the rest of the display state has no such protection.
std::atomic<DisplayOverlay> g_overlay{nullptr};

// Time zero is the first call, so the blank count starts from 0 there and again after
// DisplayReset.
uint64_t Elapsed()
{
    if (!g_display.started) {
        g_display.started = true;
        g_display.startMicros = GetSystemTimeWide();
    }
    return GetSystemTimeWide() - g_display.startMicros;
}

// Multiplying before dividing keeps the fraction of a blank. At 60 blanks per second, 16666
// microseconds give 0 and 16667 give 1.
uint32_t VcountAt(uint64_t elapsed) { return uint32_t(elapsed * kVblankPerSecond / 1000000); }

// True when a change waiting for the vertical blank took effect.
bool ApplyPending(uint32_t vcount)
{
    // The comparison is strict: a change made during count 5 waits until the count reads at least
    // 6.
    if (g_display.hasPending && vcount > g_display.pendingVcount) {
        g_display.shown = g_display.pending;
        g_display.hasPending = false;
        return true;
    }
    return false;
}

// Shows the picture (when it changed) and handles the window's events.
void Present(bool pictureChanged)
{
    if (g_display.headless)
        return;
    // Opening is tried once. A failure is remembered, so later frames neither retry nor repeat the
    // message.
    if (!g_display.windowTried) {
        g_display.windowTried = true;
        g_display.windowOpen = window::Open();
        if (!g_display.windowOpen)
            std::fprintf(stderr, "display: no window, running headless\n");
    }
    if (!g_display.windowOpen)
        return;
    static uint32_t pixels[kDisplayWidth * kDisplayHeight];
    if (pictureChanged && DisplayReadPicture(pixels))
        window::Present(pixels);
    // Polled even when the picture is unchanged, so the window keeps handling events; a false
    // result ends the game.
    if (!window::Poll())
        ExitGame(0);
}

uint32_t ToRgba(int32_t format, const uint8_t* p)
{
    // The top bits are repeated in the low bits so that full intensity stays full: 5-bit 31 gives
    // 248 | 7 = 255, 16 gives 128 | 4 = 132, and 0 stays 0.
    auto e5 = [](uint32_t v) { return v << 3 | v >> 2; };
    auto e6 = [](uint32_t v) { return v << 2 | v >> 4; };
    auto e4 = [](uint32_t v) { return v << 4 | v; };
    uint32_t v16 = uint32_t(p[0]) | uint32_t(p[1]) << 8;
    // Red sits in the lowest bits of each format and ends in the lowest output byte. Stored alpha
    // is ignored and the result is opaque.
    switch (format) {
    case kGePixel5650:
        return e5(v16 & 0x1F) | e6(v16 >> 5 & 0x3F) << 8 | e5(v16 >> 11) << 16 | 0xFF000000u;
    case kGePixel5551:
        return e5(v16 & 0x1F) | e5(v16 >> 5 & 0x1F) << 8 | e5(v16 >> 10 & 0x1F) << 16 | 0xFF000000u;
    case kGePixel4444:
        return e4(v16 & 0xF) | e4(v16 >> 4 & 0xF) << 8 | e4(v16 >> 8 & 0xF) << 16 | 0xFF000000u;
    default:
        return (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16) | 0xFF000000u;
    }
}

}  // namespace

int32_t DisplaySetFrameBuf(const void* top, int32_t stride, int32_t format, int32_t sync)
{
    Buffer b;
    // A null top skips the checks and sets an empty buffer, after which there is no picture to
    // read.
    if (top != nullptr) {
        if (format < 0 || format > 3 || stride < kDisplayWidth)
            return -1;
        // The stride counts pixels, not bytes. The whole stride times height must map to host
        // memory, and a refusal here leaves the shown and pending buffers as they were.
        uint32_t bytes = uint32_t(stride) * kDisplayHeight * (format == kGePixel8888 ? 4 : 2);
        uint32_t address = GeDeviceAddress(top);
        if (address < kGeVideoMemoryBase || GeHostAddress(address, bytes) == nullptr)
            return -1;
        b = {static_cast<const uint8_t*>(top), stride, format};
    }
    if (sync == kDisplaySetImmediate) {
        g_display.shown = b;
        // Without this, an older waiting change would replace the immediate one at a later blank.
        g_display.hasPending = false;
        Present(true);
    } else {
        // Only one change can wait: a newer one replaces it and waits from the current count.
        g_display.pending = b;
        g_display.hasPending = true;
        g_display.pendingVcount = VcountAt(Elapsed());
    }
    return 0;
}

int32_t DisplayGetFrameBuf(const void** top, int32_t* stride, int32_t* format, int32_t)
{
    // A change that is already due is applied first, so the caller sees the buffer now on display.
    ApplyPending(VcountAt(Elapsed()));
    if (top != nullptr)
        *top = g_display.shown.top;
    if (stride != nullptr)
        *stride = g_display.shown.stride;
    if (format != nullptr)
        *format = g_display.shown.format;
    return 0;
}

uint32_t DisplayGetVcount() { return VcountAt(Elapsed()); }

uint32_t DisplayGetAccumulatedHcount() { return uint32_t(Elapsed() * kVblankPerSecond * kHcountPerVblank / 1000000); }

int32_t DisplayWaitVblankStart()
{
    uint64_t now = Elapsed();
    // The target is rounded up because rounding down could wake while the old count still holds.
    // At 60 per second, blank 1 gives 16667 microseconds, while 16666 would still read 0.
    uint64_t next = uint64_t(VcountAt(now)) + 1;
    // The first microsecond at which the count reads `next`.
    uint64_t target = (next * 1000000 + kVblankPerSecond - 1) / kVblankPerSecond;
    if (target > now)
        DelayThread(uint32_t(target - now));
    // The clock is read again because the delay may have run past the target.
    bool changed = ApplyPending(VcountAt(Elapsed()));
    // A window that has not shown anything yet gets its first picture here.
    Present(changed || !g_display.windowTried);
    return 0;
}

void DisplaySetHeadless(bool headless) { g_display.headless = headless; }

bool DisplayIsHeadless() { return g_display.headless; }

bool DisplayReadPicture(uint32_t* pixels)
{
    ApplyPending(VcountAt(Elapsed()));
    const Buffer& b = g_display.shown;
    if (b.top == nullptr)
        return false;
    uint32_t bpp = b.format == kGePixel8888 ? 4 : 2;
    // Source rows advance by the stride, output rows by the display width. With a stride of 512
    // and 2-byte pixels, x = 3, y = 1 reads at byte (512 + 3) * 2 = 1030.
    for (int32_t y = 0; y < kDisplayHeight; ++y)
        for (int32_t x = 0; x < kDisplayWidth; ++x)
            pixels[y * kDisplayWidth + x] =
                ToRgba(b.format, b.top + (size_t(y) * uint32_t(b.stride) + uint32_t(x)) * bpp);
    if (DisplayOverlay overlay = g_overlay.load(std::memory_order_acquire))
        overlay(pixels);
    return true;
}

void DisplaySetOverlay(DisplayOverlay overlay) { g_overlay.store(overlay, std::memory_order_release); }

bool DisplayWriteScreenshot(const char* path)
{
    static uint32_t pixels[kDisplayWidth * kDisplayHeight];
    // The picture is read before the file is opened, so having none to show does not create or
    // truncate a file.
    if (path == nullptr || !DisplayReadPicture(pixels))
        return false;
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Set after setjmp, so kept in memory across a longjmp from libpng.
    volatile bool ok = false;
    // A libpng error jumps back here with a nonzero value, which skips the writing and goes on to
    // the cleanup with ok still false.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, kDisplayWidth, kDisplayHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        static uint8_t row[kDisplayWidth * 3];
        for (int32_t y = 0; y < kDisplayHeight; ++y) {
            for (int32_t x = 0; x < kDisplayWidth; ++x) {
                uint32_t p = pixels[y * kDisplayWidth + x];
                row[x * 3] = uint8_t(p);
                row[x * 3 + 1] = uint8_t(p >> 8);
                row[x * 3 + 2] = uint8_t(p >> 16);
            }
            png_write_row(png, row);
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    bool written = ok;
    // Closing flushes buffered bytes, so a write error may appear only now and must count as
    // failure.
    if (std::fclose(file) != 0)
        written = false;
    return written;
}

bool DisplayHandleScriptEvent(std::string_view verb, std::span<const std::string_view> args)
{
    if (verb != "screenshot")
        return false;
    // True means the verb was recognised, not that it succeeded; false is kept for other verbs.
    if (args.size() != 1 || args[0].empty()) {
        std::fprintf(stderr, "display: screenshot needs one file name\n");
        return true;
    }
    // A string_view need not end in a null byte, which fopen requires, hence the copy.
    std::string path(args[0]);
    if (DisplayWriteScreenshot(path.c_str()))
        std::printf("display: screenshot written to %s\n", path.c_str());
    else
        std::fprintf(stderr, "display: no screenshot written to %s\n", path.c_str());
    return true;
}

void DisplayReset()
{
    // The window is closed before the assignment below forgets that it was open. The reset also
    // clears headless mode but leaves the overlay installed.
    if (g_display.windowOpen)
        window::Close();
    g_display = DisplayState{};
}

}  // namespace plat
