#pragma once

#include <cstdint>

// The display-list writer: the calls through which the game records command
// lists for the graphics engine, and the matrix stacks beside it. Lists live
// in engine memory (GeMemory.h). A list started on the direct context runs
// when it is finished; a list started on the call context only runs when
// another list calls it. Everything here runs on the recording thread.
namespace plat {

enum GeListContext : int32_t { kGeContextDirect = 0, kGeContextCall = 1 };

// Render states of GuEnable / GuDisable.
enum GuState : int32_t {
    kGuAlphaTest = 0,
    kGuDepthTest,
    kGuScissorTest,
    kGuStencilTest,
    kGuBlend,
    kGuCullFace,
    kGuDither,
    kGuFog,
    kGuClipPlanes,
    kGuTexture2D,
    kGuLighting,
    kGuLight0,
    kGuLight1,
    kGuLight2,
    kGuLight3,
    kGuLineSmooth,
    kGuPatchCullFace,
    kGuColourTest,
    kGuColourLogicOp,
    kGuFaceNormalReverse,
    kGuPatchFace,
    kGuFragment2X,
    kGuStateCount
};

constexpr uint32_t kGuClearColour = 1, kGuClearStencil = 2, kGuClearDepth = 4, kGuClearFast = 0x10;

enum GuMatrixKind : int32_t { kGuProjection = 0, kGuView = 1, kGuModel = 2, kGuTextureMatrix = 3 };

// The recording state that the draw-state helpers read and write.
struct GuDrawContext
{
    int32_t drawWidth = 480, drawHeight = 272;
    int32_t scissorOn = 0;
    int32_t scissor[4] = {0, 0, 479, 271};  // x0, y0, x1, y1, inclusive
    int32_t fragment2x = 0;
    int32_t texFunction = 0, texComponent = 0;
    uint32_t states = 0;  // bit n: GuState n enabled (lights at 11 + n)
};

using GeSignalHandler = void (*)(int32_t signal);

void GuInit();
void GuTerm();
GuDrawContext& GuGetDrawContext();

// Starts recording into list (size bytes, engine memory). A list that is not
// in engine memory is refused with a diagnostic and nothing is recorded.
void GuStart(int32_t context, void* list, uint32_t size);
// Ends the list being recorded and returns its size in bytes. A direct list is
// executed before the call returns; a call-context list ends with a return.
uint32_t GuFinish();
// Lists run when they are finished, so there is never anything to wait for. 0.
int32_t GuSync(int32_t mode, int32_t what);
// Handler of signal commands; null removes it.
void GuSetSignalHandler(GeSignalHandler handler);

// The write position and the bytes left in the list being recorded. The game
// writes command words at the cursor itself and then moves it on.
uint32_t* GuGetCursor();
void GuSetCursor(uint32_t* cursor);
uint32_t GuGetRoom();
// True when a command or a reservation was dropped since GuStart for want of
// room; the list is still closed properly.
bool GuOverflowed();

void GuSendCommand(uint8_t command, uint32_t argument);
void GuSendCommandf(uint8_t command, float value);
// Reserves size bytes (rounded up to 4) inside the list, jumped over by the
// engine. Null when there is no room.
void* GuGetMemory(uint32_t size);
// Calls a finished list (engine memory).
void GuCallList(const void* list);

// Buffers: offsets into video memory, stride in pixels.
void GuDrawBuffer(uint32_t format, uint32_t vramOffset, int32_t stride);
void GuDispBuffer(int32_t width, int32_t height, uint32_t vramOffset, int32_t stride);
void GuDepthBuffer(uint32_t vramOffset, int32_t stride);
// The display shows whatever DisplaySetFrameBuf names; nothing to switch.
void GuDisplay(bool on);

void GuOffset(uint32_t x, uint32_t y);
void GuViewport(int32_t centreX, int32_t centreY, int32_t width, int32_t height);
// x1 and y1 are exclusive.
void GuScissor(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void GuDepthRange(int32_t nearZ, int32_t farZ);
void GuDepthFunc(int32_t function);
void GuDepthMask(int32_t mask);
void GuDepthOffset(uint32_t offset);
void GuFrontFace(int32_t order);
void GuShadeModel(int32_t mode);

void GuEnable(int32_t state);
void GuDisable(int32_t state);

void GuClearColor(uint32_t colour);
void GuClearDepth(uint32_t depth);
void GuClearStencil(uint32_t stencil);
// Clears the draw buffer's 480 × 272 (or the display size) in the kGuClear bits.
void GuClear(uint32_t flags);

void GuBlendFunc(int32_t operation, int32_t source, int32_t destination, uint32_t sourceFix, uint32_t destinationFix);
void GuAlphaFunc(int32_t function, int32_t reference, int32_t mask);
void GuSetDither(const int8_t matrix[16]);

void GuTexMode(uint32_t format, int32_t maxLevel, int32_t multiClut, int32_t swizzle);
void GuTexImage(int32_t level, int32_t width, int32_t height, int32_t bufferWidth, const void* texels);
void GuTexFunc(int32_t function, int32_t component);
void GuTexFilter(int32_t minFilter, int32_t magFilter);
void GuTexWrap(int32_t u, int32_t v);
void GuTexMapMode(int32_t mode, int32_t a, int32_t b);
void GuTexLevelMode(int32_t mode, float bias);
void GuTexScale(float u, float v);
void GuTexOffset(float u, float v);
void GuTexEnvColor(uint32_t colour);
void GuTexFlush();
void GuClutMode(uint32_t format, int32_t shift, int32_t mask, int32_t start);
void GuClutLoad(int32_t blocks, const void* palette);

void GuFog(float nearZ, float farZ, uint32_t colour);
void GuAmbient(uint32_t colour);
void GuAmbientColor(uint32_t colour);                  // material ambient with alpha
void GuMaterial(int32_t components, uint32_t colour);  // 1 ambient, 2 diffuse, 4 specular
void GuColorMaterial(int32_t components);
void GuSpecular(float power);
void GuLightMode(int32_t mode);
void GuLight(int32_t light, int32_t type, int32_t components, const float position[3]);
void GuLightColor(int32_t light, int32_t component, uint32_t colour);
void GuLightAtt(int32_t light, float constant, float linear, float quadratic);
void GuLightSpot(int32_t light, const float direction[3], float exponent, float cutoff);

// Sends a whole matrix (row vectors, translation in elements 12..14).
void GuSetMatrix(int32_t kind, const float matrix[16]);
void GuBoneMatrix(int32_t index, const float matrix[16]);

// Draws count vertices (and indices when the vertex type names an index size).
// Vertex and index data must be in engine memory.
void GuDrawArray(uint32_t primitive, uint32_t vertexType, int32_t count, const void* indices, const void* vertices);

// The two-vertex sprite blit in screen coordinates: size, then sprites at a
// position with a texture origin. The colour is the material's.
void GuSpriteSize(int32_t width, int32_t height, int32_t texWidth, int32_t texHeight);
void GuSprite(int32_t x, int32_t y, int32_t z, int32_t u, int32_t v);

// Matrix stacks: storage holds projection + view + model + texture entries.
void GumSetMatrixStack(float (*storage)[16], int32_t projection, int32_t view, int32_t model, int32_t texture);
void GumMatrixMode(int32_t kind);
void GumLoadIdentity();
void GumLoadMatrix(const float matrix[16]);
// Current = matrix applied first, then current.
void GumMultMatrix(const float matrix[16]);
// False (nothing changed) when the stack is full or empty.
bool GumPushMatrix();
bool GumPopMatrix();
void GumOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);
// The current matrix of the selected stack.
const float* GumGetMatrix();
// Sends every matrix changed since it was last sent.
void GumUpdateMatrix();
void GumDrawArray(uint32_t primitive, uint32_t vertexType, int32_t count, const void* indices, const void* vertices);

}  // namespace plat
