/*
 * Projects the effect's origin to the screen, shifts it relative to the screen centre and draws
 * one atlas cell there as a pixel-sized sprite. Init looks up the texture and fixes the cell size,
 * so it has to run before Update, which stores the screen place and the cell corner in members.
 * Render reads those members back and evaluates size and colour from the tracks at the current
 * age.
 */
#include "sfx/elements/SfxScreenFlare.h"

#include "graphics/Camera.h"
#include "graphics/GeStateCache.h"
#include "graphics/GraphicsSystem.h"
#include "platform/display/GeList.h"
#include "sfx/SfxDrawSupport.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxResourceSets.h"

#include <cmath>

namespace {

enum : uint32_t {
    kTextureId = 20,
    kBlendMode = 22,
    kColumns = 24,
    kRows = 25,
    kFirstCell = 26,
    kLastCell = 27,
    kCellMode = 28,
    kFramesPerCell = 29,
    kShiftAlong = 32,
    kShiftAcross = 36,
    kSortBias = 40,
    kWidthTrack = 44,
    kHeightTrack = 60,
    kAlphaTrack = 76,
    kRedTrack = 92,
    kGreenTrack = 108,
    kBlueTrack = 124,
};

constexpr float kSmallW = 1.1920929e-7f;

}  // namespace

void SfxProjectToScreen(const CCamera* camera, const Vector4& point, float out[2])
{
    Vector4 p = Vector4{point.x, point.y, point.z, 1.0f};
    if (camera != nullptr)
        p = TransformPoint(Multiply(camera->view, camera->projection), p);
    // Dividing by a w this close to zero would give infinite or meaningless coordinates, so x and
    // y are then left undivided.
    if (std::fabs(p.w) > kSmallW) {
        p.x /= p.w;
        p.y /= p.w;
    }
    out[0] = p.x;
    out[1] = p.y;
}

void SfxNdcToScreen(const float ndc[2], float out[2])
{
    // Maps -1..1 to pixels and flips y: (0, 0) gives (240, 136), (-1, 1) the top left corner (0,
    // 0) and (1, -1) gives (480, 272).
    out[0] = ndc[0] * 240.0f + 240.0f;
    out[1] = ndc[1] * -136.0f + 136.0f;
}

bool CSfxScreenFlare::Init(const SfxSpawnContext&)
{
    const SfxRecord& r = GetRecord();
    m_texture = FindSfxTexture(r.S16(kTextureId));
    m_firstCell = r.U8(kFirstCell);
    m_cellU = m_cellV = 0.0f;
    // Without columns or rows a cell is the whole picture.
    const uint8_t columns = r.U8(kColumns), rows = r.U8(kRows);
    m_cellWidth = columns != 0 ? 1.0f / columns : 1.0f;
    m_cellHeight = rows != 0 ? 1.0f / rows : 1.0f;
    return true;
}

void CSfxScreenFlare::Update(float)
{
    const SfxRecord& r = GetRecord();
    const CSfxInstance* root = GetContext()->root;
    const Vector4 origin = root != nullptr ? root->GetWorldPosition() : Vector4{0, 0, 0, 1};
    float n[2];
    SfxProjectToScreen(g_graphicsSystem.GetCurrentCamera(), origin, n);
    // The centre is (0, 0) in these coordinates, so the negated point is the vector towards it.
    // With the origin exactly at the centre the length is 0, d stays zero and both shifts vanish.
    float d[2] = {-n[0], -n[1]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (length > 0.0f) {
        d[0] /= length;
        d[1] /= length;
    }
    // d turned by a quarter turn. For an origin at (0.5, 0), d is (-1, 0) and e is (0, -1): along
    // 0.5 reaches the centre, x 240, and across 0.1 puts y at -0.1, pixel 149.6.
    const float e[2] = {-d[1], d[0]};
    const float along = r.F32(kShiftAlong), across = r.F32(kShiftAcross);
    const float shifted[2] = {n[0] + d[0] * along + e[0] * across, n[1] + d[1] * along + e[1] * across};
    SfxNdcToScreen(shifted, m_screen);

    const uint8_t mode = r.U8(kCellMode), framesPerCell = r.U8(kFramesPerCell);
    const float a = mode == 0 && framesPerCell != 0 ? GetAge() / framesPerCell : 0.0f;
    const int32_t columns = r.U8(kColumns), rows = r.U8(kRows);
    if (columns == 0 || rows == 0) {
        m_cellU = m_cellV = 0.0f;
        return;
    }
    // The record can only lower the last cell: a 4 by 2 atlas ends at cell 7 whatever larger
    // number is given.
    int32_t last = columns * rows - 1;
    const int32_t recordLast = r.S8(kLastCell);
    if (recordLast != -1 && recordLast < last)
        last = recordLast;
    int32_t cell = m_firstCell;
    if (mode == 0) {
        // The span leaves the last cell out: first 0 and last 7 loop over cells 0 to 6.
        const int32_t n = last - m_firstCell;
        // A loop of no cells shows its first.
        if (n > 0)
            cell = SfxTruncToInt(a) % n + m_firstCell;
    }
    // Modes 1 and 2 keep the first cell above, so they get here only when that cell already lies
    // past the last one.
    if (cell > last) {
        if (mode == 1)
            cell = last;
        else if (mode == 2)
            End(kEndExpired);
    }
    m_cellU = static_cast<float>(cell % columns) / columns;
    m_cellV = static_cast<float>(cell / columns % rows) / rows;
}

bool CSfxScreenFlare::Submit()
{
    SfxSubmitRenderItemByDepth(GetRenderItem(), GetWorldPosition(), GetRecord().F32(kSortBias));
    return true;
}

void CSfxScreenFlare::GetCell(float out[4]) const
{
    out[0] = m_cellU;
    out[1] = m_cellV;
    out[2] = m_cellWidth;
    out[3] = m_cellHeight;
}

uint32_t CSfxScreenFlare::ColourWord() const
{
    const SfxRecord& r = GetRecord();
    const float age = GetAge();
    // Each byte is widened to unsigned before its shift, so an alpha of 128 or more moved up by 24
    // bits does not run into a sign bit.
    return uint32_t{r.TrackU8(kRedTrack).EvaluateU8(age)} | uint32_t{r.TrackU8(kGreenTrack).EvaluateU8(age)} << 8 |
           uint32_t{r.TrackU8(kBlueTrack).EvaluateU8(age)} << 16 |
           uint32_t{r.TrackU8(kAlphaTrack).EvaluateU8(age)} << 24;
}

void CSfxScreenFlare::Render()
{
    const SfxRecord& r = GetRecord();
    // The effect's scale stretches the size only; the shifts applied in Update are not scaled by
    // it.
    const float scale = GetContext()->scale;
    const float width = r.Track(kWidthTrack).Evaluate(GetAge()) * scale;
    const float height = r.Track(kHeightTrack).Evaluate(GetAge()) * scale;
    if (CGeStateCache* cache = g_geStateCache) {
        cache->Disable(plat::kGuAlphaTest);
        cache->Disable(plat::kGuCullFace);
    }
    SfxDrawScreenSprite(m_screen[0], m_screen[1], kSfxIdentityRotation, ColourWord(), r.S8(kBlendMode), 0, m_texture,
                        true, 0, width, height, m_cellU, m_cellV, m_cellWidth, m_cellHeight);
}
