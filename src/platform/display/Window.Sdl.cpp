/*
 * Shows the display's picture in an SDL window and turns keyboard and game controller events into
 * pad input. Open builds window, renderer and texture in that order, each needing the one before,
 * and Close takes them down in reverse. Present copies a picture into the texture and draws it;
 * Poll empties the event queue, maps keys and buttons to pad bits and passes them to the pad
 * module. The file-scope pointers are shared by all four, null meaning not open. SDL expects
 * window and event calls on the thread that initialised video.
 */
#include "platform/display/Window.h"

#include "platform/display/Display.h"
#include "platform/pad/Pad.h"

#include <SDL.h>
#include <cstdio>

namespace plat::window {
namespace {

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
SDL_GameController* g_controller = nullptr;
// Counts on across Close and Open, so reopening the window does not reuse a number.
int g_shotNumber = 0;

// The key map (also in the README).
uint32_t KeyButton(SDL_Keycode key)
{
    // Keycodes follow the keyboard layout, not the key's place. 0 means the key is not mapped, and
    // Poll then injects nothing.
    switch (key) {
    case SDLK_UP:
        return kPadButtonUp;
    case SDLK_DOWN:
        return kPadButtonDown;
    case SDLK_LEFT:
        return kPadButtonLeft;
    case SDLK_RIGHT:
        return kPadButtonRight;
    case SDLK_w:
        return kPadButtonTriangle;
    case SDLK_a:
        return kPadButtonSquare;
    case SDLK_s:
        return kPadButtonCross;
    case SDLK_d:
        return kPadButtonCircle;
    case SDLK_q:
        return kPadButtonL;
    case SDLK_e:
        return kPadButtonR;
    case SDLK_RETURN:
        return kPadButtonStart;
    case SDLK_BACKSPACE:
        return kPadButtonSelect;
    case SDLK_ESCAPE:
        return kPadButtonHome;
    default:
        return 0;
    }
}

// Maps the face buttons by place rather than letter: SDL's A is the bottom button, so it becomes
// cross, and Y at the top becomes triangle. Unmapped buttons give 0.
uint32_t ControllerButton(uint8_t button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return kPadButtonUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return kPadButtonDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return kPadButtonLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return kPadButtonRight;
    case SDL_CONTROLLER_BUTTON_Y:
        return kPadButtonTriangle;
    case SDL_CONTROLLER_BUTTON_X:
        return kPadButtonSquare;
    case SDL_CONTROLLER_BUTTON_A:
        return kPadButtonCross;
    case SDL_CONTROLLER_BUTTON_B:
        return kPadButtonCircle;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return kPadButtonL;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return kPadButtonR;
    case SDL_CONTROLLER_BUTTON_START:
        return kPadButtonStart;
    case SDL_CONTROLLER_BUTTON_BACK:
        return kPadButtonSelect;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return kPadButtonHome;
    default:
        return 0;
    }
}

// Shifts the signed axis to 0..65535 and keeps the high byte: -32768 gives 0, 0 gives 128, 32767
// gives 255. The sum is made in 32 bits because it would not fit in 16.
uint8_t StickByte(int16_t axis) { return uint8_t((int32_t(axis) + 32768) >> 8); }

// The keyboard in place of the analog stick (also in the README): I up,
// K down, J left, L right, each held pushing the stick to its edge.
constexpr uint8_t kStickUp = 1, kStickDown = 2, kStickLeft = 4, kStickRight = 8;
// The stick keys held now, one bit each; Poll sets and clears them.
uint8_t g_stickKeys = 0;

uint8_t StickKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_i:
        return kStickUp;
    case SDLK_k:
        return kStickDown;
    case SDLK_j:
        return kStickLeft;
    case SDLK_l:
        return kStickRight;
    default:
        return 0;
    }
}

// One axis from the two keys that push it: 0 for low alone, 255 for high alone. With neither or
// both held the flags are equal and the axis rests at the centre.
uint8_t StickKeysAxis(uint8_t low, uint8_t high)
{
    const bool toLow = (g_stickKeys & low) != 0, toHigh = (g_stickKeys & high) != 0;
    return toLow == toHigh ? kPadStickCentre : toLow ? 0 : 255;
}

void Screenshot()
{
    char path[64];
    // The number is used up even when the write fails.
    std::snprintf(path, sizeof(path), "lumitara-shot-%04d.png", g_shotNumber++);
    if (DisplayWriteScreenshot(path))
        std::printf("screenshot: %s\n", path);
}

}  // namespace

bool Open()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return false;
    }
    g_window = SDL_CreateWindow("Lumitara", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDisplayWidth * 2,
                                kDisplayHeight * 2, SDL_WINDOW_RESIZABLE);
    // Each step runs only if the one before succeeded, so the single test of g_texture below
    // catches a failure of any of the three.
    if (g_window != nullptr)
        g_renderer = SDL_CreateRenderer(g_window, -1, 0);
    if (g_renderer != nullptr) {
        // With a logical size SDL scales the picture to the window, keeps its proportions and
        // leaves bars where the shapes differ.
        SDL_RenderSetLogicalSize(g_renderer, kDisplayWidth, kDisplayHeight);
        // ABGR8888 names a packed 32-bit value from the high byte down, so R sits in the low byte,
        // as Present's pixels have it.
        g_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, kDisplayWidth,
                                      kDisplayHeight);
    }
    if (g_texture == nullptr) {
        // The error is read before Close, whose own SDL calls could replace it.
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        Close();
        return false;
    }
    // Takes the first controller that opens. Having none is no failure, as Poll can pick one up
    // later.
    for (int i = 0; i < SDL_NumJoysticks() && g_controller == nullptr; ++i)
        if (SDL_IsGameController(i))
            g_controller = SDL_GameControllerOpen(i);
    return true;
}

void Close()
{
    // Also runs on a half-built window, hence the null tests. The texture belongs to the renderer
    // and the renderer to the window, so they go in that order.
    if (g_controller != nullptr)
        SDL_GameControllerClose(g_controller);
    if (g_texture != nullptr)
        SDL_DestroyTexture(g_texture);
    if (g_renderer != nullptr)
        SDL_DestroyRenderer(g_renderer);
    if (g_window != nullptr)
        SDL_DestroyWindow(g_window);
    g_controller = nullptr;
    // A key held while the window closes may never report its release, so it is forgotten here.
    g_stickKeys = 0;
    g_texture = nullptr;
    g_renderer = nullptr;
    g_window = nullptr;
    SDL_Quit();
}

void Present(const uint32_t* pixels)
{
    if (g_texture == nullptr)
        return;
    // The last argument is the bytes in a row: four per pixel, rows packed without gaps.
    SDL_UpdateTexture(g_texture, nullptr, pixels, kDisplayWidth * 4);
    SDL_RenderClear(g_renderer);
    SDL_RenderCopy(g_renderer, g_texture, nullptr, nullptr);
    SDL_RenderPresent(g_renderer);
}

bool Poll()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat of a held key is dropped, so one press is injected once.
            if (event.key.repeat)
                break;
            if (event.key.keysym.sym == SDLK_F12) {
                if (event.type == SDL_KEYDOWN)
                    Screenshot();
                break;
            }
            if (const uint8_t stick = StickKey(event.key.keysym.sym)) {
                g_stickKeys = event.type == SDL_KEYDOWN ? g_stickKeys | stick : g_stickKeys & ~stick;
                PadInjectStick(StickKeysAxis(kStickLeft, kStickRight), StickKeysAxis(kStickUp, kStickDown));
                break;
            }
            uint32_t button = KeyButton(event.key.keysym.sym);
            if (button != 0) {
                if (event.type == SDL_KEYDOWN)
                    PadInjectPress(button);
                else
                    PadInjectRelease(button);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL numbers the controller by device index in this event, which is what the open
            // call takes. One already in use is kept.
            if (g_controller == nullptr)
                g_controller = SDL_GameControllerOpen(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            uint32_t button = ControllerButton(event.cbutton.button);
            if (button != 0) {
                if (event.type == SDL_CONTROLLERBUTTONDOWN)
                    PadInjectPress(button);
                else
                    PadInjectRelease(button);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (g_controller != nullptr) {
                // An event carries one axis but the pad takes both, so both are read from the
                // controller.
                PadInjectStick(StickByte(SDL_GameControllerGetAxis(g_controller, SDL_CONTROLLER_AXIS_LEFTX)),
                               StickByte(SDL_GameControllerGetAxis(g_controller, SDL_CONTROLLER_AXIS_LEFTY)));
            }
            break;
        default:
            break;
        }
    }
    return true;
}

}  // namespace plat::window
