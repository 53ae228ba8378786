/*
 * Converts between PNG and an RGBA picture in memory, and encodes such a picture as GIM, TIM2, BMP
 * or TGA bytes. Each encoder checks its options, builds a palette with BuildPalette when the
 * format is indexed, turns texels into indices or packed colours, and stores header fields low
 * byte first. GIM and TIM2 also make mipmap levels through HalveImage and look each level up in
 * the palette of the full picture. No state is shared between calls: results go through the out
 * pointer, and Fail turns a message into a false return.
 */
#include "image/ImageWriters.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace image {

namespace {

// Overwrites two bytes that must already exist, low byte first, and drops bits 16 and up: 0x1234
// is stored as 34 12. The Append versions grow the vector instead.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

void Append16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Append32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// The shift binds tighter than the mask, so index 0 gives R from the low byte and index 3 gives
// alpha from the top byte.
uint32_t Channel(uint32_t rgba, int index) { return rgba >> (8 * index) & 0xFF; }

// Indexed by engine format: 0 to 3 are direct colours, 4 to 7 are palette indices of growing
// width. Callers must keep the format at 7 or below.
constexpr uint32_t kBitsByFormat[8] = {16, 16, 16, 32, 4, 8, 16, 32};

// Rounds the bits up to whole bytes, then the bytes up to a multiple of 16. A row of 20 texels at
// 16 bits is 40 bytes and takes 48; 5 texels at 4 bits are 3 bytes and take 16.
uint32_t RowBytes(uint32_t bits, uint32_t width) { return ((bits * width + 7) / 8 + 15) & ~15u; }

// Read cursor over a PNG held in memory. It only borrows the bytes, so they must outlive the read.
struct PngSource
{
    const std::vector<uint8_t>* bytes;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return: it jumps back to the setjmp in ReadPng, so the copy below never
    // runs past the end of the bytes.
    if (source->at + length > source->bytes->size())
        png_error(png, "truncated");
    std::memcpy(out, source->bytes->data() + source->at, length);
    source->at += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Nothing is buffered, but libpng needs a function here: given null it would fall back to its own
// flush, which treats the io pointer as a FILE.
void Flush(png_structp) {}

// The index of every texel in a palette made from reference.
bool IndicesFor(const RgbaImage& picture, const std::vector<uint32_t>& palette, std::vector<uint32_t>* indices)
{
    std::map<uint32_t, uint32_t> lookup;
    // emplace keeps the first entry, so a colour that occurs twice in the palette maps to its
    // lowest index.
    for (size_t i = 0; i < palette.size(); ++i)
        lookup.emplace(palette[i], uint32_t(i));
    indices->clear();
    for (uint32_t texel : picture.texels) {
        auto found = lookup.find(texel);
        if (found == lookup.end())
            return false;
        indices->push_back(found->second);
    }
    return true;
}

// The pixel rows of one picture in an engine format, 16-byte aligned.
std::vector<uint8_t> EngineRows(const RgbaImage& picture, uint32_t format, const std::vector<uint32_t>& indices)
{
    const uint32_t bits = kBitsByFormat[format];
    const uint32_t rowBytes = RowBytes(bits, picture.width);
    std::vector<uint8_t> rows(size_t(rowBytes) * picture.height, 0);
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            const size_t row = size_t(y) * rowBytes;
            // Direct formats never touch indices, which is why a palette row can be encoded with
            // an empty index list. Formats 4 and up need one index per texel, in row order.
            const uint32_t value =
                format <= 3 ? EncodeTexel(picture.At(x, y), format) : indices[size_t(y) * picture.width + x];
            switch (bits) {
            case 4:
                // The even texel takes the low nibble and the odd one the high nibble, so indices
                // 3 and 10 give 0xA3. The OR relies on rows starting out zeroed.
                rows[row + x / 2] |= uint8_t((value & 0xF) << (x & 1 ? 4 : 0));
                break;
            case 8:
                rows[row + x] = uint8_t(value);
                break;
            case 16:
                Put16(rows, row + 2 * size_t(x), value);
                break;
            default:
                Put32(rows, row + 4 * size_t(x), value);
                break;
            }
        }
    }
    return rows;
}

// An image block as stored: 48-byte header, level table of offsets, rows.
std::vector<uint8_t> ImageBlockOf(const std::vector<std::vector<uint8_t>>& levels, uint32_t format, uint32_t width,
                                  uint32_t height, uint32_t levelType)
{
    const auto count = uint32_t(levels.size());
    // 48 bytes of header plus 4 per level, rounded up to 16: one to four levels give 64, five give
    // 80. The level rows follow directly, each already a multiple of 16 long.
    const uint32_t header = (count * 4 + 63) & ~15u;
    std::vector<uint8_t> block(header, 0);
    for (const auto& level : levels)
        block.insert(block.end(), level.begin(), level.end());
    Put16(block, 0, 48);
    Put16(block, 2, 0);
    Put16(block, 4, format);
    Put16(block, 8, width);
    Put16(block, 10, height);
    Put16(block, 12, kBitsByFormat[format]);
    Put16(block, 14, 16);
    Put16(block, 16, 1);
    Put16(block, 18, 2);
    Put32(block, 24, 48);
    // Offset of the first level's rows, counted from the start of this block and not of the file.
    Put32(block, 28, header);
    Put32(block, 32, uint32_t(block.size()));
    Put16(block, 40, levelType);
    Put16(block, 42, count);
    Put16(block, 44, 3);
    Put16(block, 46, 1);
    // Each table entry is the end of the level before it, so the offsets must be summed in the
    // order in which the levels were appended.
    uint32_t offset = header;
    for (uint32_t i = 0; i < count; ++i) {
        Put32(block, 48 + 4 * i, offset);
        offset += uint32_t(levels[i].size());
    }
    return block;
}

// A GIM block: header, own data, children.
std::vector<uint8_t> GimBlock(uint32_t type, const std::vector<uint8_t>& own, const std::vector<uint8_t>& children)
{
    std::vector<uint8_t> block(16, 0);
    block.insert(block.end(), own.begin(), own.end());
    block.insert(block.end(), children.begin(), children.end());
    // The header is filled last, when the sizes are known: the whole block with its children at 4,
    // where the children start at 8, where the own data starts at 12. Without children the value
    // at 8 equals the block size, which is the end of the block.
    Put16(block, 0, type);
    Put32(block, 4, uint32_t(block.size()));
    Put32(block, 8, uint32_t(16 + own.size()));
    Put32(block, 12, 16);
    return block;
}

// Returns false in every case, so a caller can report and leave in one statement. A null error
// drops the text.
bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

// Makes sure there is exactly one texel per position, which keeps At within the vector for all
// coordinates below width and height. The encoders rely on it before they read a texel.
bool CheckSize(const RgbaImage& picture, std::string* error)
{
    if (picture.width < 1 || picture.height < 1 || picture.texels.size() != size_t(picture.width) * picture.height)
        return Fail(error, "empty or inconsistent picture");
    return true;
}

}  // namespace

// Decodes any PNG colour type to 8-bit RGBA. The signature is checked first, so input that is not
// a PNG never reaches libpng. After a failure in the middle of decoding, out may hold a size and
// partly filled texels.
bool ReadPng(const std::vector<uint8_t>& bytes, RgbaImage* out, std::string* error)
{
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return Fail(error, "not a PNG");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        // png may be null here, when the first allocation failed; the destroy call accepts that.
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Fail(error, "no memory for the PNG reader");
    }
    // source and rows are declared before setjmp so that a jump out of libpng does not skip their
    // construction or their destructors.
    PngSource source{&bytes, 0};
    std::vector<png_bytep> rows;
    // libpng reports errors by jumping back to this point, where setjmp then returns nonzero. It
    // has to be set before the first call that may fail, and both structs are released here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Fail(error, "malformed PNG");
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    png_read_info(png, info);
    // Together these bring every input to four bytes per texel: palettes, low-depth grey and
    // transparency chunks are expanded, 16-bit samples cut to 8, grey copied to three channels,
    // and alpha 0xFF added where there is none. They must be set before png_read_update_info,
    // which applies them to the row layout.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    out->texels.assign(size_t(out->width) * out->height, 0);
    rows.resize(out->height);
    // libpng writes straight into the texels through these pointers, so the vector must not be
    // resized until the image has been read.
    for (uint32_t y = 0; y < out->height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(out->texels.data() + size_t(y) * out->width);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    // The rows were read as R, G, B, A bytes: on this little-endian host that is R in the low byte.
    return true;
}

bool ReadPngFile(const std::string& path, RgbaImage* out, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(error, "cannot read '" + path + "'");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The new message is built from the old *error before Fail overwrites it, so the path ends up
    // in front of ReadPng's text.
    if (!ReadPng(bytes, out, error))
        return Fail(error, path + ": " + (error != nullptr ? *error : std::string()));
    return true;
}

// Encodes as 8-bit RGBA without interlacing. An empty result means failure, since a PNG that was
// written holds at least its signature.
std::vector<uint8_t> WritePng(const RgbaImage& picture)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, WriteToMemory, Flush);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(picture.width) * 4);
    for (uint32_t y = 0; y < picture.height; ++y) {
        // Channels are taken out by shifts, so the R, G, B, A byte order written here does not
        // depend on the byte order of the host.
        for (uint32_t x = 0; x < picture.width; ++x)
            for (int c = 0; c < 4; ++c)
                row[size_t(x) * 4 + size_t(c)] = uint8_t(Channel(picture.At(x, y), c));
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

RgbaImage HalveImage(const RgbaImage& picture)
{
    RgbaImage half;
    // Rounding up keeps every sample inside the source: width 5 gives 3 and reads columns 0, 2 and
    // 4. A side of 1 stays 1, so further levels can be made from a single texel.
    half.width = (picture.width + 1) / 2;
    half.height = (picture.height + 1) / 2;
    for (uint32_t y = 0; y < half.height; ++y)
        for (uint32_t x = 0; x < half.width; ++x)
            half.texels.push_back(picture.At(2 * x, 2 * y));
    return half;
}

// Truncates each channel to its top bits and packs R lowest. In format 0, R 255, G 128, B 0
// becomes 31 | 32 << 5 = 0x041F. Format 1 keeps one alpha bit, set from alpha 128 up. Every other
// value returns the texel unchanged.
uint32_t EncodeTexel(uint32_t rgba, uint32_t format)
{
    const uint32_t r = Channel(rgba, 0), g = Channel(rgba, 1), b = Channel(rgba, 2), a = Channel(rgba, 3);
    switch (format) {
    case 0:
        return r >> 3 | (g >> 2) << 5 | (b >> 3) << 11;
    case 1:
        return r >> 3 | (g >> 3) << 5 | (b >> 3) << 10 | (a >> 7) << 15;
    case 2:
        return r >> 4 | (g >> 4) << 4 | (b >> 4) << 8 | (a >> 4) << 12;
    default:
        return rgba;
    }
}

// Alpha is part of the colour: two texels that differ only in alpha take two entries. On false,
// palette and indices hold what was collected up to the colour that did not fit.
bool BuildPalette(const RgbaImage& picture, uint32_t maxColours, std::vector<uint32_t>* palette,
                  std::vector<uint32_t>* indices)
{
    std::map<uint32_t, uint32_t> lookup;
    palette->clear();
    indices->clear();
    for (uint32_t texel : picture.texels) {
        auto found = lookup.find(texel);
        if (found == lookup.end()) {
            // Tested only for a new colour, so a picture with exactly maxColours colours passes,
            // however often they repeat.
            if (palette->size() == maxColours)
                return false;
            found = lookup.emplace(texel, uint32_t(palette->size())).first;
            palette->push_back(texel);
        }
        indices->push_back(found->second);
    }
    return true;
}

// Builds the file from the inside out, because each block header needs the size of what it
// contains: image and palette blocks, then a picture block around them, then the root. out is
// assigned only after every picture has passed, so a failure leaves it as it was.
bool WriteGim(const std::vector<GimPicture>& pictures, std::vector<uint8_t>* out, std::string* error)
{
    std::vector<uint8_t> pictureBlocks;
    for (const GimPicture& p : pictures) {
        if (!CheckSize(p.picture, error))
            return false;
        if (p.format > 7 || p.levels < 1 || p.levels > 8 || p.paletteFormat > 3)
            return Fail(error, "GIM format, level count or palette format out of range");
        const bool indexed = p.format >= 4;
        // Formats 6 and 7 store wider indices but still get a palette of 256 entries.
        const uint32_t entries = p.format == 4 ? 16 : 256;
        std::vector<uint32_t> palette, indices;
        if (indexed && !BuildPalette(p.picture, entries, &palette, &indices))
            return Fail(error, "more colours than the palette holds");
        std::vector<std::vector<uint8_t>> levels;
        RgbaImage level = p.picture;
        for (uint32_t i = 0; i < p.levels; ++i) {
            // The indices are made again for each level, since its size differs, but always
            // against the full picture's palette. HalveImage only picks existing texels and mixes
            // no colours, so a level brings in no new one.
            if (indexed && !IndicesFor(level, palette, &indices))
                return Fail(error, "a mipmap level has a colour of no palette entry");
            levels.push_back(EngineRows(level, p.format, indices));
            level = HalveImage(level);
        }
        std::vector<uint8_t> children =
            GimBlock(4, ImageBlockOf(levels, p.format, p.picture.width, p.picture.height, 1), {});
        // The palette is stored as an image of its own, one row high and 16 or 256 texels wide, so
        // EngineRows and ImageBlockOf serve it too. Unused entries are filled with zero.
        if (indexed) {
            RgbaImage row;
            row.width = entries;
            row.height = 1;
            row.texels = palette;
            row.texels.resize(entries, 0);
            std::vector<std::vector<uint8_t>> entryRow = {EngineRows(row, p.paletteFormat, {})};
            const auto block = GimBlock(5, ImageBlockOf(entryRow, p.paletteFormat, entries, 1, 2), {});
            children.insert(children.end(), block.begin(), block.end());
        }
        const auto picture = GimBlock(3, {}, children);
        pictureBlocks.insert(pictureBlocks.end(), picture.begin(), picture.end());
    }
    static const char kSignature[16] = {'M', 'I', 'G', '.', '0', '0', '.', '1', 'P', 'S', 'P', 0, 0, 0, 0, 0};
    out->assign(kSignature, kSignature + 16);
    const auto root = GimBlock(2, {}, pictureBlocks);
    out->insert(out->end(), root.begin(), root.end());
    return true;
}

// Writes a file header, then for each picture its own header, all levels, and the palette. out is
// cleared at the start and grows picture by picture, so after a failure it holds an incomplete
// file.
bool WriteTim2(const std::vector<Tim2Picture>& pictures, bool aligned, std::vector<uint8_t>* out, std::string* error)
{
    out->assign(aligned ? 128 : 16, 0);
    std::memcpy(out->data(), "TIM2", 4);
    (*out)[4] = 4;
    (*out)[5] = aligned ? 1 : 0;
    Put16(*out, 6, uint32_t(pictures.size()));
    for (const Tim2Picture& p : pictures) {
        if (!CheckSize(p.picture, error))
            return false;
        if (p.type < 1 || p.type > 5 || p.levels < 1 || p.levels > 8 || p.paletteColourType < 1 ||
            p.paletteColourType > 3)
            return Fail(error, "TIM2 type, level count or palette type out of range");
        const bool indexed = p.type >= 4;
        std::vector<uint32_t> palette, indices;
        if (indexed && !BuildPalette(p.picture, p.type == 4 ? 16 : 256, &palette, &indices))
            return Fail(error, "more colours than the palette holds");
        // Packs one colour as 16 bits, R G B bytes or R G B A bytes. Pixels pass the picture type
        // and palette entries the palette colour type, which share the numbers 1 to 3.
        auto pack = [](std::vector<uint8_t>& bytes, uint32_t type, uint32_t rgba) {
            switch (type) {
            case 1:
                Append16(bytes, EncodeTexel(rgba, 1));
                break;
            case 2:
                for (int c = 0; c < 3; ++c)
                    bytes.push_back(uint8_t(Channel(rgba, c)));
                break;
            default:
                for (int c = 0; c < 3; ++c)
                    bytes.push_back(uint8_t(Channel(rgba, c)));
                // Scaled with integer division: 255 becomes 128, 128 becomes 64, and 1 becomes 0.
                bytes.push_back(uint8_t(Channel(rgba, 3) * 128 / 255));  // alpha on 0..128
                break;
            }
        };
        std::vector<uint8_t> pixels;
        std::vector<uint32_t> levelSizes;
        RgbaImage level = p.picture;
        for (uint32_t i = 0; i < p.levels; ++i) {
            const size_t start = pixels.size();
            if (indexed && !IndicesFor(level, palette, &indices))
                return Fail(error, "a mipmap level has a colour of no palette entry");
            for (uint32_t y = 0; y < level.height; ++y) {
                for (uint32_t x = 0; x < level.width; ++x) {
                    const size_t index = size_t(y) * level.width + x;
                    // An even column starts a new byte and the odd one fills its high nibble. Each
                    // row begins at column 0, so an odd width leaves the last high nibble zero and
                    // rows never share a byte.
                    if (p.type == 4) {
                        if (x % 2 == 0)
                            pixels.push_back(uint8_t(indices[index] & 0xF));
                        else
                            pixels.back() = uint8_t(pixels.back() | indices[index] << 4);
                    } else if (p.type == 5) {
                        pixels.push_back(uint8_t(indices[index]));
                    } else {
                        pack(pixels, p.type, level.At(x, y));
                    }
                }
            }
            levelSizes.push_back(uint32_t(pixels.size() - start));
            level = HalveImage(level);
        }
        std::vector<uint8_t> clut;
        uint32_t colours = 0;
        if (indexed) {
            colours = p.type == 4 ? 16 : 256;
            // Padded only after the level loop, so the lookups above see just the picture's own
            // colours.
            palette.resize(colours, 0);
            std::vector<uint32_t> order = palette;
            // In each group of 32 entries the second and third eights change places: entry 8 is
            // stored at 16 and entry 16 at 8, while 0 to 7 and 24 to 31 stay. The same swap undoes
            // itself. The indices in the pixels are left alone, so a reader must restore the
            // order.
            if (p.interleavedClut && colours == 256)
                for (uint32_t g = 0; g < 256; g += 32)
                    for (uint32_t i = 0; i < 8; ++i)
                        std::swap(order[g + 8 + i], order[g + 16 + i]);
            for (uint32_t c : order)
                pack(clut, p.paletteColourType, c);
        }
        // A single level takes a plain 48-byte header. With more, a table of level sizes starts at
        // 64 and the end is rounded up to 16: two levels give 72, stored as 80, and five give 84,
        // stored as 96.
        const uint32_t header = p.levels >= 2 ? ((64 + 4 * p.levels + 15) & ~15u) : 48;
        std::vector<uint8_t> head(header, 0);
        Put32(head, 0, uint32_t(header + pixels.size() + clut.size()));
        Put32(head, 4, uint32_t(clut.size()));
        Put32(head, 8, uint32_t(pixels.size()));
        Put16(head, 12, header);
        Put16(head, 14, colours);
        head[16] = 0;
        head[17] = uint8_t(p.levels);
        // Bit 7 set means the palette is in plain order; the interleaved order leaves it clear.
        // Direct-colour pictures store 0.
        head[18] = uint8_t(indexed ? (p.paletteColourType | (p.interleavedClut ? 0 : 0x80)) : 0);
        head[19] = uint8_t(p.type);
        Put16(head, 20, p.picture.width);
        Put16(head, 22, p.picture.height);
        if (p.levels >= 2)
            for (uint32_t i = 0; i < p.levels; ++i)
                Put32(head, 64 + 4 * size_t(i), levelSizes[i]);
        out->insert(out->end(), head.begin(), head.end());
        out->insert(out->end(), pixels.begin(), pixels.end());
        out->insert(out->end(), clut.begin(), clut.end());
    }
    return true;
}

namespace {

// Run-length rows of one stored row: equal neighbours as encoded runs,
// the rest as absolute runs (at least 3) or runs of one.
void AppendRleRow(std::vector<uint8_t>& out, const std::vector<uint32_t>& row, bool nibbles)
{
    size_t x = 0;
    const size_t n = row.size();
    while (x < n) {
        size_t run = 1;
        while (x + run < n && run < 255 && row[x + run] == row[x])
            ++run;
        // A run costs two bytes whatever its length. With fewer than three values left an absolute
        // run is not possible either, so the tail also goes out this way, if need be as runs of
        // one.
        if (run >= 2 || n - x < 3) {
            out.push_back(uint8_t(run));
            out.push_back(uint8_t(nibbles ? (row[x] << 4 | row[x]) : row[x]));
            x += run;
            continue;
        }
        size_t count = 1;
        // Stops in front of a value that equals its right neighbour, so that the pair can start an
        // encoded run. The last value of the row has no neighbour and joins.
        while (x + count < n && count < 255 && (x + count + 1 >= n || row[x + count] != row[x + count + 1]))
            ++count;
        // After a zero byte the counts 0, 1 and 2 are escape codes for end of row, end of bitmap
        // and a move, so a short stretch must go out as runs of one. The row 1 2 3 3 at 8 bits
        // becomes 01 01, 01 02, 02 03, then the end code 00 00.
        if (count < 3) {
            out.push_back(1);
            out.push_back(uint8_t(nibbles ? row[x] << 4 : row[x]));
            ++x;
            continue;
        }
        out.push_back(0);
        out.push_back(uint8_t(count));
        const size_t start = out.size();
        for (size_t i = 0; i < count; ++i) {
            if (!nibbles)
                out.push_back(uint8_t(row[x + i]));
            else if (i % 2 == 0)
                out.push_back(uint8_t(row[x + i] << 4));
            else
                out.back() = uint8_t(out.back() | row[x + i]);
        }
        // Absolute runs must end on a 16-bit boundary: three 8-bit values, or five nibbles in
        // three bytes, get one byte of padding.
        if ((out.size() - start) % 2 != 0)
            out.push_back(0);
        x += count;
    }
    // The end-of-row code, written even after the last row.
    out.push_back(0);
    out.push_back(0);
}

}  // namespace

// All checks, the palette's included, come before out is first assigned, so a refused picture
// leaves it untouched. Run length is ignored above 8 bits, and the 5-6-5 option at every depth but
// 16.
bool WriteBmp(const RgbaImage& picture, const BmpOptions& options, std::vector<uint8_t>* out, std::string* error)
{
    if (!CheckSize(picture, error))
        return false;
    const uint32_t bits = options.bits;
    if (bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(error, "BMP bits per pixel must be 4, 8, 16, 24 or 32");
    const bool indexed = bits <= 8;
    std::vector<uint32_t> palette, indices;
    if (indexed && !BuildPalette(picture, bits == 4 ? 16 : 256, &palette, &indices))
        return Fail(error, "more colours than the palette holds");
    const bool rle = options.runLength && indexed;
    const bool fields = bits == 16 && options.rgb565;
    // Room for the 14-byte file header and the 40-byte info header. They are filled at the end,
    // when the pixel offset and the total size are known.
    out->assign(54, 0);
    if (indexed) {
        palette.resize(bits == 4 ? 16 : 256, 0);
        // Entries are stored as B, G, R and a zero byte, so the alpha of an indexed picture is
        // lost. Padding to the full count fixes the pixel offset at 118 for 4 bits and 1078 for 8.
        for (uint32_t c : palette) {
            out->push_back(uint8_t(Channel(c, 2)));
            out->push_back(uint8_t(Channel(c, 1)));
            out->push_back(uint8_t(Channel(c, 0)));
            out->push_back(0);
        }
    }
    // The red, green and blue masks belong between the info header and the pixels, so they must be
    // appended before the pixel offset is taken.
    if (fields) {
        Append32(*out, 0xF800);
        Append32(*out, 0x07E0);
        Append32(*out, 0x001F);
    }
    const auto pixelOffset = uint32_t(out->size());
    for (uint32_t stored = 0; stored < picture.height; ++stored) {
        // BMP rows run from the bottom up by default: with height 4, the first stored row is
        // picture row 3.
        const uint32_t y = options.topDown ? stored : picture.height - 1 - stored;
        if (rle) {
            std::vector<uint32_t> row(indices.begin() + ptrdiff_t(y) * picture.width,
                                      indices.begin() + ptrdiff_t(y + 1) * picture.width);
            AppendRleRow(*out, row, bits == 4);
            // Skips the padding below, since encoded rows end with their own code and are not
            // aligned to 4 bytes.
            continue;
        }
        const size_t start = out->size();
        for (uint32_t x = 0; x < picture.width; ++x) {
            const uint32_t c = picture.At(x, y);
            const uint32_t r = Channel(c, 0), g = Channel(c, 1), b = Channel(c, 2), a = Channel(c, 3);
            switch (bits) {
            case 4:
                if (x % 2 == 0)
                    out->push_back(uint8_t(indices[size_t(y) * picture.width + x] << 4));
                else
                    out->back() = uint8_t(out->back() | indices[size_t(y) * picture.width + x]);
                break;
            case 8:
                out->push_back(uint8_t(indices[size_t(y) * picture.width + x]));
                break;
            case 16:
                Append16(*out,
                         fields ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3 : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
                break;
            case 24:
                out->push_back(uint8_t(b));
                out->push_back(uint8_t(g));
                out->push_back(uint8_t(r));
                break;
            default:
                out->push_back(uint8_t(b));
                out->push_back(uint8_t(g));
                out->push_back(uint8_t(r));
                out->push_back(uint8_t(a));
                break;
            }
        }
        // Rows are padded to a multiple of 4 bytes, counted from the start of the row: three
        // texels at 24 bits are 9 bytes and take 12.
        while ((out->size() - start) % 4 != 0)
            out->push_back(0);
    }
    // The end-of-bitmap code. It has to come before the sizes below are taken, as it counts
    // towards both.
    if (rle) {
        out->push_back(0);
        out->push_back(1);
    }
    (*out)[0] = 'B';
    (*out)[1] = 'M';
    Put32(*out, 2, uint32_t(out->size()));
    Put32(*out, 10, pixelOffset);
    Put32(*out, 14, 40);
    Put32(*out, 18, picture.width);
    // A negative height, in two's complement, tells readers that the first stored row is the top
    // one.
    Put32(*out, 22, options.topDown ? uint32_t(-int32_t(picture.height)) : picture.height);
    Put16(*out, 26, 1);
    Put16(*out, 28, bits);
    // The compression field: 2 for 4-bit run length, 1 for 8-bit run length, 3 for bit fields, 0
    // for plain pixels.
    Put32(*out, 30, rle ? (bits == 4 ? 2 : 1) : fields ? 3 : 0);
    Put32(*out, 34, uint32_t(out->size() - pixelOffset));
    Put32(*out, 46, indexed ? uint32_t(palette.size()) : 0);
    return true;
}

// Collects the encoded pixels in stored order first, then writes them plain or in packets. The
// checks come before out is assigned, so a refusal leaves it untouched. mapBits must be 24 or 32
// even for types that have no colour map.
bool WriteTga(const RgbaImage& picture, const TgaOptions& options, std::vector<uint8_t>* out, std::string* error)
{
    if (!CheckSize(picture, error))
        return false;
    // Clears bit 3, the run-length flag, so that 9 is handled as 1 and 10 as 2.
    const uint32_t kind = options.type & 0xF7;
    if ((options.type != 1 && options.type != 2 && options.type != 9 && options.type != 10) ||
        (kind == 2 && options.bits != 16 && options.bits != 24 && options.bits != 32) ||
        (options.mapBits != 24 && options.mapBits != 32))
        return Fail(error, "TGA type must be 1, 2, 9 or 10 with 16, 24 or 32 bits");
    const bool mapped = kind == 1;
    const uint32_t bits = mapped ? 8 : options.bits;
    std::vector<uint32_t> palette, indices;
    if (mapped && !BuildPalette(picture, 256, &palette, &indices))
        return Fail(error, "more colours than the colour map holds");
    out->assign(18, 0);
    (*out)[1] = mapped ? 1 : 0;
    (*out)[2] = uint8_t(options.type);
    // Only the colours in use are stored, without padding; a picture with 5 colours writes 5
    // entries and a length of 5.
    Put16(*out, 5, mapped ? uint32_t(palette.size()) : 0);
    (*out)[7] = uint8_t(mapped ? options.mapBits : 0);
    Put16(*out, 12, picture.width);
    Put16(*out, 14, picture.height);
    (*out)[16] = uint8_t(bits);
    (*out)[17] = uint8_t(options.topDown ? 0x20 : 0);
    auto pixel = [&](std::vector<uint8_t>& bytes, uint32_t c, uint32_t size) {
        const uint32_t r = Channel(c, 0), g = Channel(c, 1), b = Channel(c, 2), a = Channel(c, 3);
        if (size == 16) {
            Append16(bytes, (r >> 3) << 10 | (g >> 3) << 5 | b >> 3 | (a >> 7) << 15);
            return;
        }
        bytes.push_back(uint8_t(b));
        bytes.push_back(uint8_t(g));
        bytes.push_back(uint8_t(r));
        if (size == 32)
            bytes.push_back(uint8_t(a));
    };
    // For unmapped types the palette is empty and nothing is written, so the pixels start right
    // after the 18-byte header.
    for (uint32_t c : palette)
        pixel(*out, c, options.mapBits);
    // Pixels are kept in encoded form, so packets compare what will be stored: at 16 bits, two
    // colours that differ only in the dropped low bits still make a run.
    std::vector<std::vector<uint8_t>> values;
    for (uint32_t stored = 0; stored < picture.height; ++stored) {
        const uint32_t y = options.topDown ? stored : picture.height - 1 - stored;
        for (uint32_t x = 0; x < picture.width; ++x) {
            std::vector<uint8_t> v;
            if (mapped)
                v.push_back(uint8_t(indices[size_t(y) * picture.width + x]));
            else
                pixel(v, picture.At(x, y), bits);
            values.push_back(v);
        }
    }
    if ((options.type & 8) == 0) {
        for (const auto& v : values)
            out->insert(out->end(), v.begin(), v.end());
        return true;
    }
    // Packets of up to 128 across rows: equal neighbours as runs, others literal.
    for (size_t i = 0; i < values.size();) {
        size_t run = 1;
        while (i + run < values.size() && run < 128 && values[i + run] == values[i])
            ++run;
        if (run >= 2) {
            // The top bit marks a run and the low seven bits hold the length minus one, so 128 is
            // the longest: a run of 3 has the header 0x82, followed by one pixel.
            out->push_back(uint8_t(0x80 | (run - 1)));
            out->insert(out->end(), values[i].begin(), values[i].end());
            i += run;
            continue;
        }
        size_t count = 1;
        // Ends the literal packet in front of the next equal pair. Pixels A B C C become the
        // header 0x01 with A and B, then 0x81 with C. count starts at 1, so each pass moves
        // forward.
        while (i + count < values.size() && count < 128 &&
               (i + count + 1 >= values.size() || values[i + count] != values[i + count + 1]))
            ++count;
        out->push_back(uint8_t(count - 1));
        for (size_t k = 0; k < count; ++k)
            out->insert(out->end(), values[i + k].begin(), values[i + k].end());
        i += count;
    }
    return true;
}

}  // namespace image
