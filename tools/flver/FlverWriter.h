#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Writes FLVER model images from a plain description. Every offset is
// computed here; fields the reader ignores are zero, and an empty name is
// written absent (offset 0).
struct FlverLayoutMember
{
    uint32_t type;
    uint32_t semantic;
};

struct FlverLayout
{
    std::vector<FlverLayoutMember> members;
    int16_t stride = 0;
};

struct FlverTexture
{
    std::string path;
    std::string type = "g_Diffuse";
};

struct FlverMaterial
{
    std::string name;
    // The definition path; its part after the last backslash names the kind.
    std::string definition;
    std::vector<FlverTexture> textures;
    bool textureTable = true;
    // Written as the texture table's count byte instead of the real count.
    int rawTextureCount = -1;
    std::vector<FlverLayout> layouts;
};

struct FlverBone
{
    std::string name;
    std::array<float, 3> translation{0, 0, 0};
    std::array<float, 3> rotation{0, 0, 0};
    std::array<float, 3> scale{1, 1, 1};
    int16_t parent = -1, child = -1, sibling = -1;
    std::array<float, 3> boxMin{0, 0, 0}, boxMax{0, 0, 0};
};

struct FlverDummy
{
    std::array<float, 3> position{0, 0, 0};
    uint32_t attribute = 0;
    std::array<float, 3> forward{0, 0, 1};
    int16_t reference = 0;
    int16_t bone = 0;
    std::array<float, 3> up{0, 1, 0};
    int16_t parentBone = -1;
    uint8_t useParent = 0;
};

struct FlverDecodeEntry
{
    uint32_t flags = 1;
    std::array<float, 3> scale{1, 1, 1};
    std::array<float, 3> offset{0, 0, 0};
};

// A run of the mesh's indices (indexed meshes) or vertex bytes (others).
struct FlverChunk
{
    uint32_t start;  // index number or byte offset
    uint32_t count;  // indices or bytes
};

struct FlverMesh
{
    uint8_t kind = 0;  // 1 skinned
    uint8_t material = 0;
    uint8_t cull = 0;
    uint8_t primitive = 0;
    int16_t bone = 0;
    std::vector<int16_t> palette;
    int paletteInUse = -1;  // -1: the palette's length
    std::vector<uint8_t> vertices;
    uint32_t vertexCount = 0;
    std::vector<uint16_t> indices;
    bool bufferTable = true;
    uint32_t layoutIndex = 0;
    std::vector<FlverChunk> chunks;
    std::vector<FlverDecodeEntry> decode;
};

struct FlverModelDesc
{
    std::array<float, 3> boxMin{0, 0, 0}, boxMax{0, 0, 0};
    bool chunked = false;
    std::vector<FlverDummy> dummies;
    std::vector<FlverMaterial> materials;
    std::vector<FlverBone> bones;
    std::vector<FlverMesh> meshes;
};

// Field offsets of a written image, for tests that break one field.
struct FlverImageMap
{
    uint32_t materials = 0, bones = 0, meshes = 0, dataBlock = 0;
    std::vector<uint32_t> meshVertexData, meshIndexData, meshChunks, materialLayoutLists, boneNames;
};

std::vector<uint8_t> WriteFlver(const FlverModelDesc& model, FlverImageMap* map = nullptr);

// Vertex encodings the writer produces.
enum class FlverPosition { Float, Short, Byte };
enum class FlverNormal { None, Float, Short, Byte };
enum class FlverTexCoord { None, Float, Short, Byte };
enum class FlverColour { None, Rgba8888, Rgba4444 };
enum class FlverWeights { None, Byte, Float };

struct FlverVertexFormat
{
    FlverPosition position = FlverPosition::Float;
    FlverNormal normal = FlverNormal::None;
    FlverTexCoord texture = FlverTexCoord::None;
    FlverColour colour = FlverColour::None;
    FlverWeights weights = FlverWeights::None;
};

struct FlverVertex
{
    std::array<float, 3> position{0, 0, 0};
    std::array<float, 3> normal{0, 0, 1};
    std::array<float, 2> uv{0, 0};
    uint32_t colour = 0xFFFFFFFF;  // 0xAABBGGRR
    std::array<float, 8> weights{};
};

// The layout record of a format (members with the reader's type codes and
// the engine's stride).
FlverLayout MakeFlverLayout(const FlverVertexFormat& format);

// Encodes vertices in the engine's component order and alignment. Compressed
// positions are stored relative to the decode entry written to *decode (the
// vertices' box mapped onto the fixed-point range); UVs as (u + 32) / 64.
std::vector<uint8_t> EncodeFlverVertices(const FlverVertexFormat& format, const std::vector<FlverVertex>& vertices,
                                         FlverDecodeEntry* decode);
