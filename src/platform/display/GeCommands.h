#pragma once

#include <cstdint>

// Command words of the graphics engine: the command number in the top 8 bits,
// the argument in the low 24. Numbers that the game writes itself keep their
// values; the layer numbers the rest (README, Display table).
namespace plat {

enum GeCommand : uint8_t {
    kGeNop = 0x00,
    kGeVertexAddr = 0x01,  // low 24 bits, with kGeBase
    kGeIndexAddr = 0x02,   // low 24 bits, with kGeBase
    kGePrim = 0x04,        // type << 16 | count
    kGeJump = 0x08,        // low 24 bits, with kGeBase
    kGeCall = 0x0A,        // low 24 bits, with kGeBase
    kGeReturn = 0x0B,
    kGeEnd = 0x0C,
    kGeSignal = 0x0E,  // argument handed to the signal handler
    kGeFinish = 0x0F,
    kGeBase = 0x10,  // address bits 24..27 in argument bits 16..19
    kGeVertexType = 0x12,
    kGeRegionStart = 0x15,  // y << 10 | x
    kGeRegionEnd = 0x16,    // y << 10 | x, inclusive
    kGeLightingEnable = 0x17,
    kGeLight0Enable = 0x18,  // .. 0x1B
    kGeClipEnable = 0x1C,
    kGeCullEnable = 0x1D,
    kGeTextureEnable = 0x1E,
    kGeFogEnable = 0x1F,
    kGeDitherEnable = 0x20,
    kGeBlendEnable = 0x21,
    kGeAlphaTestEnable = 0x22,
    kGeDepthTestEnable = 0x23,
    kGeStencilTestEnable = 0x24,
    kGeLineSmoothEnable = 0x25,
    kGePatchCullEnable = 0x26,
    kGeColourTestEnable = 0x27,
    kGeLogicOpEnable = 0x28,
    kGePatchFace = 0x38,
    kGeTexScaleU = 0x48,  // floats: the float's top 24 bits
    kGeTexScaleV = 0x49,
    kGeTexOffsetU = 0x4A,
    kGeTexOffsetV = 0x4B,
    kGeShadeModel = 0x50,  // 1 smooth
    kGeReverseNormals = 0x51,
    kGeColourMaterial = 0x53,  // bit 0 ambient, 1 diffuse, 2 specular from the vertex colour
    kGeMaterialAmbient = 0x55,
    kGeMaterialDiffuse = 0x56,
    kGeMaterialSpecular = 0x57,
    kGeMaterialAlpha = 0x58,
    kGeSpecularPower = 0x5B,
    kGeAmbientColour = 0x5C,
    kGeAmbientAlpha = 0x5D,

    // The layer's own numbers.
    kGeWorldSelect = 0x60,  // element index 0..11; each data word stores and advances
    kGeWorldData = 0x61,
    kGeViewSelect = 0x62,
    kGeViewData = 0x63,
    kGeProjSelect = 0x64,  // 0..15
    kGeProjData = 0x65,
    kGeTexMatSelect = 0x66,
    kGeTexMatData = 0x67,
    kGeBoneSelect = 0x68,  // bone * 12 + element, 8 bones
    kGeBoneData = 0x69,
    kGeViewportScaleX = 0x6A,
    kGeViewportScaleY = 0x6B,
    kGeViewportScaleZ = 0x6C,
    kGeViewportCentreX = 0x6D,
    kGeViewportCentreY = 0x6E,
    kGeViewportCentreZ = 0x6F,
    kGeOffsetX = 0x70,  // 1/16 pixel
    kGeOffsetY = 0x71,
    kGeTexMapMode = 0x72,      // mode | projection << 8
    kGeFrameBufAddr = 0x74,    // video-memory offset, low 24 bits
    kGeFrameBufWidth = 0x75,   // stride | offset bits 24..27 << 16
    kGeFrameBufFormat = 0x76,  // 0 5650, 1 5551, 2 4444, 3 8888
    kGeDepthBufAddr = 0x77,
    kGeDepthBufWidth = 0x78,
    kGeDepthFunc = 0x79,  // comparison of the fragment with the buffer
    kGeAlphaFunc = 0x7A,  // function | reference << 8 | mask << 16
    kGeDepthMask = 0x7B,  // 1: no depth writes
    kGeMinZ = 0x7C,
    kGeMaxZ = 0x7D,
    kGeClearMode = 0x7E,  // on | what << 8 (1 colour, 2 stencil, 4 depth)
    kGeDepthOffset = 0x7F,
    kGeFogFar = 0x80,   // float
    kGeFogDist = 0x81,  // float: 1 / (far − near)
    kGeFogColour = 0x82,
    kGeLightMode = 0x83,    // 1 separate specular colour
    kGeLightSelect = 0x84,  // light << 8 | parameter (GeLightParam)
    kGeLightData = 0x85,    // float or colour; advances the parameter
    kGeStencilFunc = 0x86,
    kGeStencilOp = 0x87,
    kGeLogicOp = 0x88,
    kGeColourMask = 0x89,
    kGeAlphaMask = 0x8A,
    kGeColourTestFunc = 0x8B,
    kGeColourRef = 0x8C,
    kGeColourTestMask = 0x8D,
    kGeTexEnvColour = 0x8E,
    kGeTexSync = 0x8F,
    kGeDisplayEnable = 0x90,

    kGeCullOrder = 0x9B,     // 1: counter-clockwise faces (y up) are front
    kGeTexAddr0 = 0xA0,      // .. 0xA7, low 24 bits
    kGeTexBufWidth0 = 0xA8,  // .. 0xAF, width in texels | address bits 24..27 << 16
    kGeClutAddr = 0xB0,
    kGeClutAddrHigh = 0xB1,
    kGeTexSize0 = 0xB8,  // .. 0xBF, log2 height << 8 | log2 width
    kGeTexMode = 0xC2,   // swizzle | multi-palette << 8 | max level << 16
    kGeTexFormat = 0xC3,
    kGeClutLoad = 0xC4,    // blocks of 32 bytes
    kGeClutFormat = 0xC5,  // format | shift << 2 | mask << 8 | start << 16
    kGeTexFilter = 0xC6,   // min | mag << 8
    kGeTexWrap = 0xC7,     // u | v << 8 (0 repeat, 1 clamp)
    kGeTexLevelMode = 0xC8,
    kGeTexFunc = 0xC9,  // function | RGBA << 8 | doubled << 16
    kGeTexFlush = 0xCB,
    kGeScissorStart = 0xD4,  // y << 10 | x
    kGeScissorEnd = 0xD5,    // inclusive
    kGeBlendMode = 0xDF,     // source | destination << 4 | operation << 8
    kGeBlendSrcFix = 0xE0,
    kGeBlendDstFix = 0xE1,
    kGeDither0 = 0xE2,  // .. 0xE5, four signed 4-bit values a row
};

// Parameters of kGeLightSelect, in the order a data run advances through them.
enum GeLightParam : uint8_t {
    kGeLightType = 0,  // integer: type | components << 8
    kGeLightPosX,
    kGeLightPosY,
    kGeLightPosZ,
    kGeLightDirX,
    kGeLightDirY,
    kGeLightDirZ,
    kGeLightAttConst,
    kGeLightAttLinear,
    kGeLightAttQuad,
    kGeLightSpotExp,
    kGeLightSpotCutoff,
    kGeLightAmbient,
    kGeLightDiffuse,
    kGeLightSpecular,  // colours
    kGeLightParamCount
};

constexpr uint32_t GeWord(uint8_t command, uint32_t argument)
{
    return uint32_t(command) << 24 | (argument & 0xFFFFFFu);
}

// Vertex type word. Components are stored in the order weights, texture,
// colour, normal, position; each is aligned to its element size and the vertex
// to its largest element.
constexpr uint32_t kGeVertexTexShift = 0;           // 1 u8, 2 u16, 3 float
constexpr uint32_t kGeVertexColourShift = 2;        // 4 5650, 5 5551, 6 4444, 7 8888
constexpr uint32_t kGeVertexNormalShift = 5;        // 1 s8, 2 s16, 3 float
constexpr uint32_t kGeVertexPosShift = 7;           // 1 s8, 2 s16, 3 float
constexpr uint32_t kGeVertexWeightShift = 9;        // 1 u8, 2 u16, 3 float
constexpr uint32_t kGeVertexIndexShift = 11;        // 1 u8, 2 u16
constexpr uint32_t kGeVertexWeightCountShift = 14;  // count − 1
constexpr uint32_t kGeVertexThrough = 1u << 23;     // screen coordinates, no transform

enum GePrimitive : uint32_t {
    kGePrimPoints = 0,
    kGePrimLines = 1,
    kGePrimLineStrip = 2,
    kGePrimTriangles = 3,
    kGePrimTriangleStrip = 4,
    kGePrimTriangleFan = 5,
    kGePrimSprites = 6,
};

// Pixel formats of buffers and textures.
enum GePixelFormat : uint32_t {
    kGePixel5650 = 0,
    kGePixel5551 = 1,
    kGePixel4444 = 2,
    kGePixel8888 = 3,
    kGePixelIndex4 = 4,
    kGePixelIndex8 = 5,
    kGePixelIndex16 = 6,
    kGePixelIndex32 = 7,
};

// Comparison functions of the depth, alpha, stencil and colour tests.
enum GeTestFunc : uint32_t {
    kGeNever = 0,
    kGeAlways = 1,
    kGeEqual = 2,
    kGeNotEqual = 3,
    kGeLess = 4,
    kGeLessEqual = 5,
    kGeGreater = 6,
    kGeGreaterEqual = 7,
};

// Float arguments: the float's top 24 bits.
inline uint32_t GeFloat24(float value)
{
    uint32_t bits;
    __builtin_memcpy(&bits, &value, 4);
    return bits >> 8;
}

inline float GeFloatFrom24(uint32_t argument)
{
    uint32_t bits = (argument & 0xFFFFFFu) << 8;
    float value;
    __builtin_memcpy(&value, &bits, 4);
    return value;
}

}  // namespace plat
