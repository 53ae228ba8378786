/*
 * Turns display lists into text without drawing anything or changing the engine's registers.
 * GeDecodeCommand splits one word into number and argument and chooses a format by the number,
 * with a name table behind the numbered families. GeDumpList walks a list in device memory with
 * its own program counter, base and return stack, and decodes each word before acting on it. The
 * walk obeys only base, jump, call, return and end; other words are printed and passed over.
 */
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeMemory.h"

#include <cstdio>

namespace plat {
namespace {

struct Name
{
    uint8_t command;
    const char* name;
    // True when the argument is the top 24 bits of a float. Light data stays false although it may
    // carry a float: whether it is one depends on the parameter selected before, which a single
    // word does not tell, so it prints as hex.
    bool isFloat;
};

// Order does not matter, since Find scans the whole table. The texture address, buffer width, size
// and dither families are left out because GeDecodeCommand formats them by range; a number in
// neither place still prints, as a raw command.
constexpr Name kNames[] = {
    {kGeNop, "nop", false},
    {kGeVertexAddr, "vaddr", false},
    {kGeIndexAddr, "iaddr", false},
    {kGePrim, "prim", false},
    {kGeJump, "jump", false},
    {kGeCall, "call", false},
    {kGeReturn, "ret", false},
    {kGeEnd, "end", false},
    {kGeSignal, "signal", false},
    {kGeFinish, "finish", false},
    {kGeBase, "base", false},
    {kGeVertexType, "vtype", false},
    {kGeRegionStart, "region1", false},
    {kGeRegionEnd, "region2", false},
    {kGeLightingEnable, "lighting", false},
    {kGeLight0Enable, "light0", false},
    {kGeLight0Enable + 1, "light1", false},
    {kGeLight0Enable + 2, "light2", false},
    {kGeLight0Enable + 3, "light3", false},
    {kGeClipEnable, "clip", false},
    {kGeCullEnable, "cull", false},
    {kGeTextureEnable, "texture", false},
    {kGeFogEnable, "fog", false},
    {kGeDitherEnable, "dither", false},
    {kGeBlendEnable, "blend", false},
    {kGeAlphaTestEnable, "alphatest", false},
    {kGeDepthTestEnable, "depthtest", false},
    {kGeStencilTestEnable, "stenciltest", false},
    {kGeLineSmoothEnable, "linesmooth", false},
    {kGePatchCullEnable, "patchcull", false},
    {kGeColourTestEnable, "colourtest", false},
    {kGeLogicOpEnable, "logicop", false},
    {kGePatchFace, "patchface", false},
    {kGeTexScaleU, "texscaleu", true},
    {kGeTexScaleV, "texscalev", true},
    {kGeTexOffsetU, "texoffsetu", true},
    {kGeTexOffsetV, "texoffsetv", true},
    {kGeShadeModel, "shade", false},
    {kGeReverseNormals, "reversenormals", false},
    {kGeColourMaterial, "colourmaterial", false},
    {kGeMaterialAmbient, "matambient", false},
    {kGeMaterialDiffuse, "matdiffuse", false},
    {kGeMaterialSpecular, "matspecular", false},
    {kGeMaterialAlpha, "matalpha", false},
    {kGeSpecularPower, "specpower", true},
    {kGeAmbientColour, "ambient", false},
    {kGeAmbientAlpha, "ambientalpha", false},
    {kGeWorldSelect, "worldselect", false},
    {kGeWorldData, "world", true},
    {kGeViewSelect, "viewselect", false},
    {kGeViewData, "view", true},
    {kGeProjSelect, "projselect", false},
    {kGeProjData, "proj", true},
    {kGeTexMatSelect, "texmatselect", false},
    {kGeTexMatData, "texmat", true},
    {kGeBoneSelect, "boneselect", false},
    {kGeBoneData, "bone", true},
    {kGeViewportScaleX, "viewportsx", true},
    {kGeViewportScaleY, "viewportsy", true},
    {kGeViewportScaleZ, "viewportsz", true},
    {kGeViewportCentreX, "viewportcx", true},
    {kGeViewportCentreY, "viewportcy", true},
    {kGeViewportCentreZ, "viewportcz", true},
    {kGeOffsetX, "offsetx", false},
    {kGeOffsetY, "offsety", false},
    {kGeTexMapMode, "texmapmode", false},
    {kGeFrameBufAddr, "fbaddr", false},
    {kGeFrameBufWidth, "fbwidth", false},
    {kGeFrameBufFormat, "fbformat", false},
    {kGeDepthBufAddr, "zbaddr", false},
    {kGeDepthBufWidth, "zbwidth", false},
    {kGeDepthFunc, "depthfunc", false},
    {kGeAlphaFunc, "alphafunc", false},
    {kGeDepthMask, "depthmask", false},
    {kGeMinZ, "minz", false},
    {kGeMaxZ, "maxz", false},
    {kGeClearMode, "clearmode", false},
    {kGeDepthOffset, "depthoffset", false},
    {kGeFogFar, "fogfar", true},
    {kGeFogDist, "fogdist", true},
    {kGeFogColour, "fogcolour", false},
    {kGeLightMode, "lightmode", false},
    {kGeLightSelect, "lightselect", false},
    {kGeLightData, "lightdata", false},
    {kGeStencilFunc, "stencilfunc", false},
    {kGeStencilOp, "stencilop", false},
    {kGeLogicOp, "logicopfunc", false},
    {kGeColourMask, "colourmask", false},
    {kGeAlphaMask, "alphamask", false},
    {kGeColourTestFunc, "colourtestfunc", false},
    {kGeColourRef, "colourref", false},
    {kGeColourTestMask, "colourtestmask", false},
    {kGeTexEnvColour, "texenvcolour", false},
    {kGeTexSync, "texsync", false},
    {kGeDisplayEnable, "display", false},
    {kGeCullOrder, "cullorder", false},
    {kGeClutAddr, "clutaddr", false},
    {kGeClutAddrHigh, "clutaddrhigh", false},
    {kGeTexMode, "texmode", false},
    {kGeTexFormat, "texformat", false},
    {kGeClutLoad, "clutload", false},
    {kGeClutFormat, "clutformat", false},
    {kGeTexFilter, "texfilter", false},
    {kGeTexWrap, "texwrap", false},
    {kGeTexLevelMode, "texlevelmode", false},
    {kGeTexFunc, "texfunc", false},
    {kGeTexFlush, "texflush", false},
    {kGeScissorStart, "scissor1", false},
    {kGeScissorEnd, "scissor2", false},
    {kGeBlendMode, "blendmode", false},
    {kGeBlendSrcFix, "blendsrcfix", false},
    {kGeBlendDstFix, "blenddstfix", false},
};

// Null means the number has no name here, which the caller turns into the cmdXX form.
const Name* Find(uint8_t command)
{
    for (const Name& n : kNames)
        if (n.command == command)
            return &n;
    return nullptr;
}

}  // namespace

// Examples: 0xA2123456 gives "texaddr2 0x123456", 0x04030006 gives "prim 3 6" (type, then vertex
// count), and the unnamed 0x03000001 gives "cmd03 0x000001".
std::string GeDecodeCommand(uint32_t word)
{
    auto command = uint8_t(word >> 24);
    uint32_t argument = word & 0xFFFFFF;
    char line[96];
    // The ranges are tested before the table so that the index within the family, command minus
    // its first number, becomes part of the name.
    if (command >= kGeTexAddr0 && command <= kGeTexAddr0 + 7)
        std::snprintf(line, sizeof(line), "texaddr%d 0x%06X", command - kGeTexAddr0, argument);
    else if (command >= kGeTexBufWidth0 && command <= kGeTexBufWidth0 + 7)
        std::snprintf(line, sizeof(line), "texbufwidth%d 0x%06X", command - kGeTexBufWidth0, argument);
    else if (command >= kGeTexSize0 && command <= kGeTexSize0 + 7)
        std::snprintf(line, sizeof(line), "texsize%d 0x%06X", command - kGeTexSize0, argument);
    else if (command >= kGeDither0 && command <= kGeDither0 + 3)
        std::snprintf(line, sizeof(line), "dither%d 0x%04X", command - kGeDither0, argument);
    else if (const Name* n = Find(command)) {
        // 0x483F8000 prints "texscaleu 1": the argument 0x3F8000 moves up 8 bits to 0x3F800000.
        // The float's low 8 bits are not in the word, so a value such as 0.1 prints as 0.0999985.
        if (n->isFloat)
            std::snprintf(line, sizeof(line), "%s %g", n->name, double(GeFloatFrom24(argument)));
        else if (command == kGePrim)
            std::snprintf(line, sizeof(line), "prim %u %u", argument >> 16 & 7, argument & 0xFFFF);
        else
            std::snprintf(line, sizeof(line), "%s 0x%06X", n->name, argument);
    } else
        std::snprintf(line, sizeof(line), "cmd%02X 0x%06X", command, argument);
    return line;
}

// Appends to *out without clearing it, so text already there stays in front. Besides a bad
// address, a ninth nested call, a return without a call and the command limit also give false,
// each with the lines so far kept.
bool GeDumpList(uint32_t deviceAddress, std::string* out)
{
    uint32_t pc = deviceAddress & kGeAddressMask & ~3u;
    // The walk's own base starts at 0 and changes only with base words met on the way; the
    // engine's base is not consulted.
    uint32_t base = 0;
    uint32_t stack[8];
    int depth = 0;
    // The limit ends a list that jumps back on itself. It is 1,048,576 words, lower than the
    // interpreter's 16,777,216, so a very long list can run to its end and still be cut short
    // here.
    for (int executed = 0; executed < (1 << 20); ++executed) {
        const auto* word = static_cast<const uint32_t*>(GeHostAddress(pc, 4));
        if (word == nullptr)
            return false;
        // Written before the word is acted on, so the end command, and a call or return that stops
        // the walk, still appear as the last line.
        out->append(GeDecodeCommand(*word));
        out->push_back('\n');
        uint32_t command = *word >> 24, argument = *word & 0xFFFFFF;
        pc += 4;
        if (command == kGeEnd)
            return true;
        // Argument bits 16 to 19 become address bits 24 to 27: after 0x10080000 the base is
        // 0x08000000, and a jump with argument 0x001230 goes to 0x08001230.
        if (command == kGeBase)
            base = (argument >> 16 & 0xF) << 24;
        else if (command == kGeJump)
            pc = (base | argument) & ~3u;
        else if (command == kGeCall) {
            // The stack has 8 entries, the same depth the interpreter allows.
            if (depth == 8)
                return false;
            // pc has already moved past the call word, so a return resumes at the word after it.
            stack[depth++] = pc;
            pc = (base | argument) & ~3u;
        } else if (command == kGeReturn) {
            if (depth == 0)
                return false;
            pc = stack[--depth];
        }
    }
    return false;
}

}  // namespace plat
