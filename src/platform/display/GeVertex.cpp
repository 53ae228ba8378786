/*
 * Turns a draw call's vertex data into projected triangles and sprites for a sink. CaptureCall
 * copies matrices, lights, viewport and flags out of the engine into a CallVertices.
 * AssemblePrimitives then decodes vertices from that copy, transforms and lights them, clips and
 * culls triangles and calls the sink for a half-open range of primitives. CallPrimitives gives how
 * many primitives a call has, and SampledTextureRows works out which texture rows it can read. The
 * vertex and index pointers are kept, not copied, so that memory must stay in place until assembly
 * is over. Indexed triangles share decoded vertices through a per-thread cache.
 */
#include "platform/display/GeVertex.h"

#include "platform/display/GeRaster.h"

#include <cmath>
#include <cstdio>
#include <vector>

// Culling: with the cull order 1 (the system's setting) a triangle is front
// when its vertices run clockwise in frame-buffer coordinates (y down), which
// is counter-clockwise in the picture with y up; back faces are dropped.
// Order 0 reverses that. Every second triangle of a strip is reversed first.
// Sprites are never culled.
namespace plat::ge {
namespace {

// A vertex before the divide by w. All its fields are still linear along an edge here, so
// ClipPlane may interpolate them plainly. u and v are already in texels of level 0, and
// screen-coordinate vertices carry cw = 1.
struct ClipVertex
{
    float cx, cy, cz, cw;
    float u, v;
    Colour colour;
    float fog;
};

// Type 0 means the element is absent. Its size of 0 makes MakeLayout give it no room in the
// vertex.
uint32_t ElementSize(uint32_t type) { return type == 1 ? 1 : type == 2 ? 2 : type == 3 ? 4 : 0; }

// Reads count elements of type as floats. Fixed-point values are scaled to
// about ±1 unless raw (screen coordinates).
[[gnu::always_inline]] inline void ReadElements(const uint8_t* p, uint32_t type, uint32_t count, bool isSigned,
                                                bool raw, float* out)
{
    // Signed and unsigned values scale differently: signed byte 127 gives 1.0 and -128 about
    // -1.008, while unsigned byte 128 gives 1.0 and 255 about 1.99. Weights and texture
    // coordinates are read unsigned, positions and normals signed.
    switch (type) {
    case 1:
        for (uint32_t i = 0; i < count; ++i) {
            // Dividing by 128 is exact: multiplying by its inverse is the same.
            out[i] = isSigned ? float(Load<int8_t>(p + i)) : float(Load<uint8_t>(p + i));
            if (!raw)
                out[i] = isSigned ? out[i] / 127.0f : out[i] * (1.0f / 128.0f);
        }
        break;
    case 2:
        for (uint32_t i = 0; i < count; ++i) {
            out[i] = isSigned ? float(Load<int16_t>(p + 2 * i)) : float(Load<uint16_t>(p + 2 * i));
            if (!raw)
                out[i] = isSigned ? out[i] / 32767.0f : out[i] * (1.0f / 32768.0f);
        }
        break;
    case 3:
        for (uint32_t i = 0; i < count; ++i)
            out[i] = Load<float>(p + 4 * i);
        break;
    default:
        for (uint32_t i = 0; i < count; ++i)
            out[i] = 0;
    }
}

// The matrix is twelve floats, three a row, with the translation in the last row. Pass w = 1 for
// points and w = 0 for directions, which must not pick up the translation.
[[gnu::always_inline]] inline void Transform3x4(const float* m, const float in[3], float w, float out[3])
{
    for (int c = 0; c < 3; ++c)
        out[c] = in[0] * m[c] + in[1] * m[3 + c] + in[2] * m[6 + c] + w * m[9 + c];
}

// Transform3x4 with the three results in lanes 0 to 2: the same operations.
[[gnu::always_inline]] inline F4 Transform(const MatrixRows& m, F4 x, F4 y, F4 z, F4 w)
{
    return x * m.row[0] + y * m.row[1] + z * m.row[2] + w * m.row[3];
}

// Widens the packed three-float rows to four lanes, with 0 in the unused lane, so that Transform
// can work on whole rows.
MatrixRows RowsOf(const float* m)
{
    MatrixRows rows;
    for (int r = 0; r < 4; ++r)
        rows.row[r] = Set4(m[3 * r], m[3 * r + 1], m[3 * r + 2], 0.0f);
    return rows;
}

inline void Lanes(F4 v, float out[3])
{
    alignas(16) float lanes[4];
    StoreF4(lanes, v);
    out[0] = lanes[0];
    out[1] = lanes[1];
    out[2] = lanes[2];
}

// Lights one vertex with pos and normal in eye space. Colours run from 0 to 255, so each product
// of two is divided by 255 to stay in that range. The sum may pass 255 with several lights and is
// clamped only at the end.
Colour ShadeVertex(const CallVertices& call, const float pos[3], const float normal[3], const Colour& vertex,
                   bool hasColour)
{
    const Lighting& e = call.lighting;
    // A vertex without its own colour keeps the register materials, whatever the colour-material
    // bits say.
    uint32_t cm = hasColour ? e.colourMaterial : 0;
    Colour matAmb = e.materialAmbient, matDiff = e.materialDiffuse, matSpec = e.materialSpecular;
    if (cm & 1)
        matAmb = vertex;
    if (cm & 2)
        matDiff = vertex;
    if (cm & 4)
        matSpec = vertex;
    const Colour& amb = e.ambient;
    float r = amb.r * matAmb.r / 255, g = amb.g * matAmb.g / 255, b = amb.b * matAmb.b / 255;
    float n[3] = {normal[0], normal[1], normal[2]};
    float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A zero normal stays zero instead of becoming NaN. Its diffuse term is then 0, so only the
    // ambient terms light the vertex.
    if (len > 0) {
        n[0] /= len;
        n[1] /= len;
        n[2] /= len;
    }
    if (e.reverseNormals) {
        n[0] = -n[0];
        n[1] = -n[1];
        n[2] = -n[2];
    }
    float power = e.specularPower;
    for (int i = 0; i < 4; ++i) {
        if (!e.lightOn[i])
            continue;
        const Light& l = e.lights[i];
        float L[3], att = 1;
        // Type 0 has a direction and no position: the vector is the same for every vertex of the
        // call and there is no falloff.
        if (l.type == 0) {
            L[0] = e.toLight[i][0];
            L[1] = e.toLight[i][1];
            L[2] = e.toLight[i][2];
        } else {
            for (int k = 0; k < 3; ++k)
                L[k] = e.position[i][k] - pos[k];
            // The distance must be taken before L is normalised below. Falloff only ever dims: q =
            // 4 gives 0.25, while q = 0.5 would give 2 and is held at 1. A q of 0 or less also
            // counts as no falloff.
            float dist = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
            float q =
                l.param[kGeLightAttConst] + l.param[kGeLightAttLinear] * dist + l.param[kGeLightAttQuad] * dist * dist;
            att = q > 0 ? std::min(1.0f, 1 / q) : 1;
        }
        float ll = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
        // When the vertex sits exactly on the light, L stays zero and gives no diffuse or specular
        // part.
        if (ll > 0) {
            L[0] /= ll;
            L[1] /= ll;
            L[2] /= ll;
        }
        if (l.type == 2) {
            const float* dv = e.spot[i];
            float dl = e.spotLength[i];
            // L points from the vertex to the light and dv along the beam, hence the minus sign: a
            // vertex straight down the beam has cosine 1. L is already of unit length, so only the
            // length of dv is divided out.
            float cosine = dl > 0 ? -(L[0] * dv[0] + L[1] * dv[1] + L[2] * dv[2]) / dl : 0;
            // Outside the cone att becomes 0, which removes this light's ambient part too. The max
            // keeps the base of pow from going negative when the cutoff itself is below 0.
            att *=
                cosine >= l.param[kGeLightSpotCutoff] ? std::pow(std::max(cosine, 0.0f), l.param[kGeLightSpotExp]) : 0;
        }
        float diffuse = std::max(0.0f, n[0] * L[0] + n[1] * L[1] + n[2] * L[2]);
        const Colour &la = e.lightAmbient[i], &ld = e.lightDiffuse[i], &ls = e.lightSpecular[i];
        r += att * (la.r * matAmb.r + ld.r * matDiff.r * diffuse) / 255;
        g += att * (la.g * matAmb.g + ld.g * matDiff.g * diffuse) / 255;
        b += att * (la.b * matAmb.b + ld.b * matDiff.b * diffuse) / 255;
        if ((l.components & 4) && diffuse > 0) {
            // The half vector between the light and a viewer taken to be along +z in eye space for
            // every vertex. The vertex position therefore does not enter the viewing direction.
            float h[3] = {L[0], L[1], L[2] + 1};
            float hl = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
            float s = hl > 0 ? std::max(0.0f, (n[0] * h[0] + n[1] * h[1] + n[2] * h[2]) / hl) : 0;
            s = std::pow(s, power);
            r += att * s * ls.r * matSpec.r / 255;
            g += att * s * ls.g * matSpec.g / 255;
            b += att * s * ls.b * matSpec.b / 255;
        }
    }
    // A translucent ambient light makes every lit vertex translucent.
    return {Clamp255(r), Clamp255(g), Clamp255(b), Clamp255(matAmb.a * amb.a / 255)};
}

// Clips a polygon against one plane: keeps the side where distance(v) >= 0.
// Returns the vertex count (at most count + 1).
template <typename Distance>
int ClipPlane(const ClipVertex* in, int count, ClipVertex* out, Distance distance)
{
    int n = 0;
    // Walks the edges a to b, wrapping from the last vertex to the first. Each inside vertex is
    // copied and each edge that changes side adds its crossing point, so the vertices keep their
    // winding order. A convex polygon crosses a plane at most twice, which is why one extra slot
    // is enough.
    for (int i = 0; i < count; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % count];
        float da = distance(a), db = distance(b);
        bool aIn = da >= 0, bIn = db >= 0;
        if (aIn)
            out[n++] = a;
        if (aIn != bIn) {
            // The signs of da and db differ here, so the divisor is not 0. With da = 3 and db =
            // -1, s is 0.75: the crossing lies three quarters of the way from a to b.
            float s = da / (da - db);
            auto lerp = [s](float x, float y) { return x + (y - x) * s; };
            out[n++] = {lerp(a.cx, b.cx),
                        lerp(a.cy, b.cy),
                        lerp(a.cz, b.cz),
                        lerp(a.cw, b.cw),
                        lerp(a.u, b.u),
                        lerp(a.v, b.v),
                        {lerp(a.colour.r, b.colour.r), lerp(a.colour.g, b.colour.g), lerp(a.colour.b, b.colour.b),
                         lerp(a.colour.a, b.colour.a)},
                        lerp(a.fog, b.fog)};
        }
    }
    return n;
}

// Keeps the part of a triangle in front of the eye (w above a small
// epsilon) and, with the clip planes on, in front of the near plane
// (z >= −w). out holds at least 5 vertices.
int ClipTriangle(const ClipVertex* in, bool nearPlane, ClipVertex* out)
{
    // The first plane can turn three vertices into four, and the second four into five. Cutting by
    // w comes first and is done even with the clip planes off, because Project divides by w.
    ClipVertex first[4];
    int n = ClipPlane(in, 3, first, [](const ClipVertex& v) { return v.cw - 1e-4f; });
    if (!nearPlane || n < 3) {
        for (int i = 0; i < n; ++i)
            out[i] = first[i];
        return n;
    }
    return ClipPlane(first, n, out, [](const ClipVertex& v) { return v.cz + v.cw; });
}

// Twice the signed area of the triangle a, b, p. It is positive when they run clockwise with y
// down: (0,0), (1,0), (0,1) gives +1.
inline float Edge(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Below 2^60 a 3 × 4 transform of a vector stays below 2^122: finite.
constexpr float kSkinBound = 1.152921504606846976e18f;

// A NaN fails the comparisons, so it counts as unbounded and the zero-weight shortcut stays off.
bool Bounded(const float v[3])
{
    return std::fabs(v[0]) <= kSkinBound && std::fabs(v[1]) <= kSkinBound && std::fabs(v[2]) <= kSkinBound;
}

// Reads the vertex at index and takes it to clip space, with its colour lit if the call is lit. It
// reads only the call and the vertex memory, so the same index gives the same result each time,
// which the vertex cache relies on.
ClipVertex Decode(const CallVertices& call, uint32_t index)
{
    const Layout& layout = call.layout;
    const uint8_t* p = call.vertices + size_t(index) * layout.size;
    ClipVertex out{};
    float pos[3], normal[3] = {0, 0, 1}, uv[2] = {0, 0};
    ReadElements(p + layout.posOff, layout.posType, 3, true, layout.through, pos);
    if (layout.normalType != 0)
        ReadElements(p + layout.normalOff, layout.normalType, 3, true, false, normal);
    if (layout.texType != 0)
        ReadElements(p + layout.texOff, layout.texType, 2, false, layout.through, uv);
    Colour colour = call.material;
    // Colour types 4 to 7 hold a colour: 7 is a 32-bit value, 4 to 6 are 16-bit formats 0 to 2 for
    // ToRgba. Lower values leave the material colour in place.
    bool hasColour = layout.colourType >= 4;
    if (hasColour) {
        uint32_t raw = layout.colourType == 7 ? Load<uint32_t>(p + layout.colourOff)
                                              : ToRgba(layout.colourType - 4, Load<uint16_t>(p + layout.colourOff));
        colour = Unpack8888(raw);
    }
    // Screen-coordinate vertices skip skinning, matrices, lighting and the texture scale and
    // offset. Their position and texture coordinates are used as stored, with w and fog at 1.
    if (layout.through) {
        out = {pos[0], pos[1], pos[2], 1, uv[0], uv[1], colour, 1};
        return out;
    }
    F4 px = Set1(pos[0]), py = Set1(pos[1]), pz = Set1(pos[2]);
    F4 nx = Set1(normal[0]), ny = Set1(normal[1]), nz = Set1(normal[2]);
    const F4 one = Set1(1.0f), zero = Set1(0.0f);
    if (layout.weightType != 0) {
        float w[8];
        ReadElements(p + layout.weightOff, layout.weightType, layout.weightCount, false, false, w);
        F4 sp = zero, sn = zero;
        // A bone of weight 0 adds ±0 to sums that start at +0 and so are
        // never -0: skipping it changes nothing, as long as its products are
        // finite (0 × infinity would be NaN).
        const bool skipUnweighted = call.bonesBounded && Bounded(pos) && Bounded(normal);
        // The weighted sums are not divided by the total weight, so the weights should add up to 1
        // by themselves: two byte weights of 64 are 0.5 each. Normals are transformed with w = 0
        // to leave out the bones' translations.
        for (uint32_t i = 0; i < layout.weightCount; ++i) {
            if (skipUnweighted && w[i] == 0)
                continue;
            F4 weight = Set1(w[i]);
            sp = sp + weight * Transform(call.boneRows[i], px, py, pz, one);
            sn = sn + weight * Transform(call.boneRows[i], nx, ny, nz, zero);
        }
        px = Broadcast<0>(sp);
        py = Broadcast<1>(sp);
        pz = Broadcast<2>(sp);
        nx = Broadcast<0>(sn);
        ny = Broadcast<1>(sn);
        nz = Broadcast<2>(sn);
    }
    float eye[3], nEye[3];
    F4 world = Transform(call.worldRows, px, py, pz, one);
    F4 eyeLanes = Transform(call.viewRows, Broadcast<0>(world), Broadcast<1>(world), Broadcast<2>(world), one);
    Lanes(eyeLanes, eye);
    // The projection's four columns at once: each lane's last term is the
    // matrix entry itself, as the scalar sum has it.
    F4 clip = Broadcast<0>(eyeLanes) * call.projRows[0] + Broadcast<1>(eyeLanes) * call.projRows[1] +
              Broadcast<2>(eyeLanes) * call.projRows[2] + call.projRows[3];
    alignas(16) float c[4];
    StoreF4(c, clip);
    out.cx = c[0];
    out.cy = c[1];
    out.cz = c[2];
    out.cw = c[3];
    // Normals go through the same world and view matrices as positions. The scale this leaves in
    // their length does not matter, since ShadeVertex normalises them.
    if (call.lit) {
        F4 nWorld = Transform(call.worldRows, nx, ny, nz, zero);
        Lanes(Transform(call.viewRows, Broadcast<0>(nWorld), Broadcast<1>(nWorld), Broadcast<2>(nWorld), zero), nEye);
        colour = ShadeVertex(call, eye, nEye, colour, hasColour);
    }
    out.colour = colour;
    // Gives level-0 texels: a coordinate of 0.5 with scale 1 and offset 0 on a texture 256 wide
    // becomes 128.
    out.u = (uv[0] * call.scaleU + call.offU) * call.texW;
    out.v = (uv[1] * call.scaleV + call.offV) * call.texH;
    // With fogFar = 100, fogDist = 0.02 and an eye z of -75 the factor is 0.5. It is not clamped
    // here, so it can leave 0..1 and still interpolate linearly. An infinite or NaN fogDist gives
    // 1 instead of spreading into the pixels.
    out.fog = std::isfinite(call.fogDist) ? (call.fogFar + eye[2]) * call.fogDist : 1;
    return out;
}

// Divides by w and applies the viewport. Attributes are stored multiplied by 1/w because those
// products, unlike the attributes, are linear on the screen: dividing an interpolated u by the
// interpolated invW gives back the perspective-correct value. With screen coordinates iw is 1 and
// the attributes stay as they are.
ScreenVertex Project(const CallVertices& call, const ClipVertex& c)
{
    ScreenVertex s;
    float iw = 1.0f / c.cw;
    if (call.layout.through) {
        s.x = c.cx;
        s.y = c.cy;
        s.z = c.cz;
        iw = 1;
    } else {
        s.x = c.cx * iw * call.sx + call.cx;
        s.y = c.cy * iw * call.sy + call.cy;
        s.z = c.cz * iw * call.sz + call.cz;
    }
    s.invW = iw;
    s.u = c.u * iw;
    s.v = c.v * iw;
    s.r = c.colour.r * iw;
    s.g = c.colour.g * iw;
    s.b = c.colour.b * iw;
    s.a = c.colour.a * iw;
    s.fog = c.fog * iw;
    return s;
}

uint32_t VertexIndex(const CallVertices& call, uint32_t i)
{
    // Without indices the vertices are used in order. Index type 1 is one byte, and any other type
    // is read as 16 bits.
    if (call.indices == nullptr)
        return i;
    return call.layout.indexType == 1 ? uint32_t(call.indices[i]) : uint32_t(Load<uint16_t>(call.indices + 2 * i));
}

// The vertices of an indexed call, decoded (and projected when unclipped)
// once each; a stamp per vertex tells this call's from older ones. One per
// thread: a namespace-scope thread_local is built on first use in each
// thread, workers included.
struct VertexCache
{
    // The four arrays are indexed by vertex number and grow together. An entry is valid only while
    // its stamp equals the cache's, and projected only if unclipped is also set.
    std::vector<ClipVertex> decoded;
    std::vector<ScreenVertex> projected;
    std::vector<uint8_t> unclipped;
    std::vector<uint32_t> stamps;
    uint32_t stamp = 0;
};
thread_local VertexCache t_vertexCache;

// Sets up one call's triangles.
class Assembler
{
public:
    Assembler(const CallVertices& call, const PrimitiveSink& sink) : m_call(call), m_sink(sink) {}

    // An indexed primitive names most vertices several times (a closed mesh
    // about six): each is decoded, and projected when clipping keeps it as
    // it is, once a call. Decoding depends only on the vertex and on state
    // the call copied, and a triangle whose three vertices pass
    // ClipTriangle's own tests comes out of it unchanged, so the values are
    // the same as working them out at every use.
    void StartCache()
    {
        VertexCache& cache = t_vertexCache;
        if (m_call.indices == nullptr)
            return;
        uint32_t count = m_call.vertexCount;
        // The arrays never shrink, so a small call after a large one allocates nothing. New stamps
        // are 0, a value the current stamp never has after the step below.
        if (cache.decoded.size() < count) {
            cache.decoded.resize(count);
            cache.projected.resize(count);
            cache.unclipped.resize(count);
            cache.stamps.resize(count, 0);
        }
        // Raising the stamp drops all entries at once without touching them. When it wraps to 0,
        // very old stamps could match again, so they are cleared and counting restarts at 1.
        if (++cache.stamp == 0) {
            std::fill(cache.stamps.begin(), cache.stamps.end(), 0);
            cache.stamp = 1;
        }
    }

    // Makes sure vertex i of the call is in the cache and returns its vertex number, not its
    // position in the index list. That number must be below vertexCount, the size the arrays were
    // grown to.
    uint32_t Cached(uint32_t i)
    {
        VertexCache& cache = t_vertexCache;
        uint32_t index = VertexIndex(m_call, i);
        if (cache.stamps[index] != cache.stamp) {
            const ClipVertex& v = cache.decoded[index] = Decode(m_call, index);
            // These are the two distance tests of ClipTriangle and must change along with them.
            // Otherwise a triangle that needs cutting would bypass the clipper.
            cache.unclipped[index] =
                m_call.layout.through || (v.cw - 1e-4f >= 0 && (!m_call.nearPlane || v.cz + v.cw >= 0));
            if (cache.unclipped[index])
                cache.projected[index] = Project(m_call, v);
            cache.stamps[index] = cache.stamp;
        }
        return index;
    }

    // Culls, then hands over the fan of a clipped polygon.
    void Emit(const ScreenVertex* s, int n, const ScreenVertex& provoking, bool reversed)
    {
        // Clipping keeps the winding, so the first three corners decide for the whole polygon. The
        // sign is flipped for reversed strip triangles, whose vertices alternate in direction.
        // Clears are not culled.
        if (m_call.cull && !m_call.clearMode) {
            float area = Edge(s[0].x, s[0].y, s[1].x, s[1].y, s[2].x, s[2].y);
            if (reversed)
                area = -area;
            bool clockwise = area > 0;
            if (clockwise != m_call.frontClockwise)
                return;
        }
        // Splits a convex polygon into triangles that share corner 0: five corners give (0,1,2),
        // (0,2,3) and (0,3,4).
        for (int i = 1; i + 1 < n; ++i)
            m_sink.triangle(m_sink.context, s[0], s[i], s[i + 1], provoking);
    }

    void Triangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, bool reversed)
    {
        ClipVertex in[3] = {a, b, c};
        ClipVertex clipped[6];
        bool through = m_call.layout.through;
        // Fewer than three corners left means the triangle lies wholly outside. Screen-coordinate
        // triangles have no meaningful w and go on uncut.
        int n = through ? 3 : ClipTriangle(in, m_call.nearPlane, clipped);
        const ClipVertex* poly = through ? in : clipped;
        if (n < 3)
            return;
        ScreenVertex s[6];
        for (int i = 0; i < n; ++i)
            s[i] = Project(m_call, poly[i]);
        // The provoking vertex is the third one as given, passed separately because clipping may
        // have removed it from the polygon.
        Emit(s, n, Project(m_call, c), reversed);
    }

    // Takes vertex numbers returned by Cached. If any corner fails the clip tests, its projection
    // was not stored, so the triangle goes the full way from the decoded vertices.
    void IndexedTriangle(uint32_t a, uint32_t b, uint32_t c, bool reversed)
    {
        const VertexCache& cache = t_vertexCache;
        if (!cache.unclipped[a] || !cache.unclipped[b] || !cache.unclipped[c]) {
            Triangle(cache.decoded[a], cache.decoded[b], cache.decoded[c], reversed);
            return;
        }
        const ScreenVertex s[3] = {cache.projected[a], cache.projected[b], cache.projected[c]};
        Emit(s, 3, cache.projected[c], reversed);
    }

    // Triangles first to last − 1 (numbered as the primitive makes them) in
    // list order.
    void Triangles(uint32_t first, uint32_t last)
    {
        // Needed before the strip and fan cases, which fetch their first two vertices ahead of the
        // loop and would read them even for an empty range.
        if (first >= last)
            return;
        StartCache();
        bool indexed = m_call.indices != nullptr;
        switch (m_call.primitive) {
        case kGePrimTriangles:
            for (uint32_t k = first; k < last; ++k) {
                uint32_t i = 3 * k;
                if (indexed)
                    IndexedTriangle(Cached(i), Cached(i + 1), Cached(i + 2), false);
                else
                    Triangle(Decode(m_call, i), Decode(m_call, i + 1), Decode(m_call, i + 2), false);
            }
            break;
        case kGePrimTriangleStrip:
            // Triangle k uses vertices k, k + 1 and k + 2, so any range can start by fetching just
            // two vertices. The loop's i is k + 2, which has the same parity as k: a range
            // starting at triangle 3 begins with i = 5, which is odd and reversed, just as in the
            // whole strip.
            if (indexed) {
                uint32_t a = Cached(first), b = Cached(first + 1);
                for (uint32_t i = first + 2; i < last + 2; ++i) {
                    uint32_t c = Cached(i);
                    IndexedTriangle(a, b, c, (i & 1) != 0);
                    a = b;
                    b = c;
                }
            } else {
                ClipVertex a = Decode(m_call, first), b = Decode(m_call, first + 1);
                for (uint32_t i = first + 2; i < last + 2; ++i) {
                    ClipVertex c = Decode(m_call, i);
                    Triangle(a, b, c, (i & 1) != 0);
                    a = b;
                    b = c;
                }
            }
            break;
        default:  // fan
            // Triangle k uses vertices 0, k + 1 and k + 2. The centre has to be fetched for every
            // range, even one that starts late in the fan.
            if (indexed) {
                uint32_t centre = Cached(0), b = Cached(first + 1);
                for (uint32_t i = first + 2; i < last + 2; ++i) {
                    uint32_t c = Cached(i);
                    IndexedTriangle(centre, b, c, false);
                    b = c;
                }
            } else {
                ClipVertex centre = Decode(m_call, 0), b = Decode(m_call, first + 1);
                for (uint32_t i = first + 2; i < last + 2; ++i) {
                    ClipVertex c = Decode(m_call, i);
                    Triangle(centre, b, c, false);
                    b = c;
                }
            }
            break;
        }
    }

    void Sprites(uint32_t first, uint32_t last)
    {
        for (uint32_t k = first; k < last; ++k) {
            ClipVertex a = Decode(m_call, VertexIndex(m_call, 2 * k)),
                       b = Decode(m_call, VertexIndex(m_call, 2 * k + 1));
            // Sprites are not clipped. One with either corner at or behind the eye is dropped
            // whole, which also keeps Project from dividing by 0.
            if (!m_call.layout.through && (a.cw <= 0 || b.cw <= 0))
                continue;
            m_sink.sprite(m_sink.context, Project(m_call, a), Project(m_call, b));
        }
    }

private:
    // Both are references, so the call and the sink must outlive the assembler.
    const CallVertices& m_call;
    const PrimitiveSink& m_sink;
};

}  // namespace

Layout MakeLayout(uint32_t vtype)
{
    Layout l;
    l.texType = vtype >> kGeVertexTexShift & 3;
    l.colourType = vtype >> kGeVertexColourShift & 7;
    l.normalType = vtype >> kGeVertexNormalShift & 3;
    l.posType = vtype >> kGeVertexPosShift & 3;
    l.weightType = vtype >> kGeVertexWeightShift & 3;
    l.indexType = vtype >> kGeVertexIndexShift & 3;
    // The three bits store the count less one, giving 1 to 8 weights.
    l.weightCount = (vtype >> kGeVertexWeightCountShift & 7) + 1;
    l.through = (vtype & kGeVertexThrough) != 0;
    uint32_t offset = 0, align = 1;
    auto place = [&](uint32_t elementSize, uint32_t count, uint32_t* at) {
        if (elementSize == 0)
            return;
        // Rounds up to a multiple of the element's own size. Three byte weights end at 3, so
        // 16-bit texture coordinates start at 4 and end at 8, and a float position follows at 8.
        offset = (offset + elementSize - 1) / elementSize * elementSize;
        *at = offset;
        offset += elementSize * count;
        align = std::max(align, elementSize);
    };
    // The order of these calls is the order of the elements in memory: weights, texture, colour,
    // normal, position. Swapping two would move every offset after them.
    if (l.weightType != 0)
        place(ElementSize(l.weightType), l.weightCount, &l.weightOff);
    place(ElementSize(l.texType), 2, &l.texOff);
    if (l.colourType >= 4)
        place(l.colourType == 7 ? 4 : 2, 1, &l.colourOff);
    place(ElementSize(l.normalType), 3, &l.normalOff);
    place(ElementSize(l.posType), 3, &l.posOff);
    // The stride is rounded up to the largest element so that the next vertex is aligned as well:
    // a 32-bit colour and a 16-bit position take 10 bytes and give a size of 12.
    l.size = (offset + align - 1) / align * align;
    return l;
}

// Copies what Decode and Project need, so later changes to the engine's registers and matrices do
// not reach this call. State added to either of them has to be captured here too.
void CaptureCall(const Engine& e, const Layout& layout, uint32_t primitive, uint32_t count, const uint8_t* vertices,
                 const uint8_t* indices, uint32_t vertexCount, const Target& target, CallVertices* call)
{
    call->layout = layout;
    call->primitive = primitive;
    call->count = count;
    call->vertexCount = vertexCount;
    call->vertices = vertices;
    call->indices = indices;
    std::memcpy(call->world, e.world, sizeof(call->world));
    std::memcpy(call->view, e.view, sizeof(call->view));
    std::memcpy(call->proj, e.proj, sizeof(call->proj));
    call->worldRows = RowsOf(e.world);
    call->viewRows = RowsOf(e.view);
    // The projection has four floats a row, while world, view and bones have three and go through
    // RowsOf.
    for (int r = 0; r < 4; ++r)
        call->projRows[r] = LoadF4(e.proj + 4 * r);
    call->bonesBounded = false;
    if (layout.weightType != 0 && !layout.through) {
        for (uint32_t i = 0; i < layout.weightCount; ++i)
            call->boneRows[i] = RowsOf(e.bones[i]);
        call->bonesBounded = true;
        for (uint32_t i = 0; i < layout.weightCount; ++i)
            for (int k = 0; k < 12; ++k)
                call->bonesBounded = call->bonesBounded && std::fabs(e.bones[i][k]) <= kSkinBound;
    }
    // Screen-coordinate calls are never lit. When lit is false the lighting block is left unfilled
    // and must not be read.
    call->lit = Enabled(e, kGeLightingEnable) && !layout.through;
    if (call->lit) {
        const uint32_t* r = e.reg;
        Lighting& l = call->lighting;
        l.colourMaterial = r[kGeColourMaterial] & 7;
        // Only the ambient colours get an alpha, which ShadeVertex multiplies for the result.
        // Diffuse and specular are left with alpha 0.
        l.materialAmbient = Unpack8888((r[kGeMaterialAmbient] & 0xFFFFFF) | (r[kGeMaterialAlpha] & 0xFF) << 24);
        l.materialDiffuse = Unpack8888(r[kGeMaterialDiffuse] & 0xFFFFFF);
        l.materialSpecular = Unpack8888(r[kGeMaterialSpecular] & 0xFFFFFF);
        l.ambient = Unpack8888((r[kGeAmbientColour] & 0xFFFFFF) | (r[kGeAmbientAlpha] & 0xFF) << 24);
        l.reverseNormals = Enabled(e, kGeReverseNormals);
        l.specularPower = Float(e, kGeSpecularPower);
        for (int i = 0; i < 4; ++i) {
            l.lightOn[i] = Enabled(e, uint8_t(kGeLight0Enable + i));
            const Light& light = l.lights[i] = e.lights[i];
            const float* p = light.param;
            float direction[3] = {p[kGeLightDirX], p[kGeLightDirY], p[kGeLightDirZ]};
            float position[3] = {p[kGeLightPosX], p[kGeLightPosY], p[kGeLightPosZ]};
            // Light vectors are taken to eye space once a call, the space ShadeVertex gets its
            // positions and normals in. Directions use w = 0, positions w = 1.
            Transform3x4(call->view, direction, 0, l.toLight[i]);
            Transform3x4(call->view, position, 1, l.position[i]);
            float* dv = l.spot[i];
            Transform3x4(call->view, direction, 0, dv);
            l.spotLength[i] = std::sqrt(dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2]);
            l.lightAmbient[i] = Unpack8888(light.ambient);
            l.lightDiffuse[i] = Unpack8888(light.diffuse);
            l.lightSpecular[i] = Unpack8888(light.specular);
        }
    }
    call->texW = float(target.texture.levels[0].width);
    call->texH = float(target.texture.levels[0].height);
    call->scaleU = Float(e, kGeTexScaleU);
    call->scaleV = Float(e, kGeTexScaleV);
    call->offU = Float(e, kGeTexOffsetU);
    call->offV = Float(e, kGeTexOffsetV);
    call->material = Unpack8888((e.reg[kGeMaterialAmbient] & 0xFFFFFF) | (e.reg[kGeMaterialAlpha] & 0xFF) << 24);
    call->fogFar = Float(e, kGeFogFar);
    call->fogDist = Float(e, kGeFogDist);
    call->sx = Float(e, kGeViewportScaleX);
    call->sy = Float(e, kGeViewportScaleY);
    call->sz = Float(e, kGeViewportScaleZ);
    // The offset counts sixteenths of a pixel: a centre of 2048 with an offset of 28928, which is
    // 1808 pixels, puts the centre at 240 in the frame buffer.
    call->cx = Float(e, kGeViewportCentreX) - float(e.reg[kGeOffsetX] & 0xFFFF) / 16.0f;
    call->cy = Float(e, kGeViewportCentreY) - float(e.reg[kGeOffsetY] & 0xFFFF) / 16.0f;
    call->cz = Float(e, kGeViewportCentreZ);
    call->cull = Enabled(e, kGeCullEnable);
    call->nearPlane = Enabled(e, kGeClipEnable);
    call->frontClockwise = (e.reg[kGeCullOrder] & 1) != 0;
    call->clearMode = target.clearMode;
}

// Leftover vertices are ignored: 7 vertices make 2 separate triangles, or 5 in a strip or fan. The
// test for 3 keeps the unsigned subtraction from wrapping.
uint32_t CallPrimitives(const CallVertices& call)
{
    switch (call.primitive) {
    case kGePrimTriangles:
        return call.count / 3;
    case kGePrimTriangleStrip:
    case kGePrimTriangleFan:
        return call.count >= 3 ? call.count - 2 : 0;
    case kGePrimSprites:
        return call.count / 2;
    default:
        return 0;
    }
}

// Handles primitives first to last - 1. Each range fetches the vertices it needs itself, so a call
// can be split into ranges, and last must not exceed CallPrimitives.
void AssemblePrimitives(const CallVertices& call, uint32_t first, uint32_t last, const PrimitiveSink& sink)
{
    Assembler assembler(call, sink);
    switch (call.primitive) {
    case kGePrimTriangles:
    case kGePrimTriangleStrip:
    case kGePrimTriangleFan:
        assembler.Triangles(first, last);
        break;
    case kGePrimSprites:
        assembler.Sprites(first, last);
        break;
    default: {
        static bool reported = false;
        if (!reported)
            std::fprintf(stderr, "ge: points and lines are not drawn\n");
        reported = true;
        break;
    }
    }
}

// Both ends are inclusive. They start as an empty range with first above last, and stay so if no
// sprite is drawn.
void SampledTextureRows(const CallVertices& call, const Target& target, int32_t* first, int32_t* last)
{
    *first = 1 << 30;
    *last = -(1 << 30);
    if (call.primitive == kGePrimSprites && call.layout.through) {
        // Sprites sample at pixel centres only, rows in order: the first and
        // last drawn rows give the exact range.
        for (uint32_t i = 0; i + 1 < call.count; i += 2) {
            ScreenVertex a = Project(call, Decode(call, VertexIndex(call, i)));
            ScreenVertex b = Project(call, Decode(call, VertexIndex(call, i + 1)));
            Box box;
            if (!SpriteBounds(target, a, b, &box))
                continue;
            float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
            // Pairs each v with the upper or lower edge, since a sprite's corners may come in
            // either order.
            float vT = a.y <= b.y ? a.v : b.v, vB = a.y <= b.y ? b.v : a.v;
            float dv = (vB - vT) / (bottom - top);
            // For y from 10 to 20 and v from 0 to 20, dv is 2. Rows 10 to 19 then sample v from 1
            // to 19, which gives texture rows 0 to 19.
            float v0 = vT + (float(box.y0) + 0.5f - top) * dv, v1 = vT + (float(box.y1) + 0.5f - top) * dv;
            // Bilinear filtering takes the rows of v - 0.5 and the one below.
            *first = std::min(*first, FloorInt(std::min(v0, v1) - 0.5f));
            *last = std::max(*last, FloorInt(std::max(v0, v1) - 0.5f) + 1);
        }
        return;
    }
    // Interpolation stays inside the vertices' range, up to rounding.
    float vMin = kMaxCoordinate, vMax = -kMaxCoordinate;
    const Layout& layout = call.layout;
    // Looks at every vertex, even those no index names, so the range may be wider than needed but
    // not narrower. v is worked out as in Decode. The margin of two rows takes in the filter's
    // neighbours and rounding: 3.2 to 9.7 gives 1 to 11.
    for (uint32_t i = 0; i < call.vertexCount; ++i) {
        float uv[2] = {0, 0};
        if (layout.texType != 0)
            ReadElements(call.vertices + size_t(i) * layout.size + layout.texOff, layout.texType, 2, false,
                         layout.through, uv);
        float v = layout.through ? uv[1] : (uv[1] * call.scaleV + call.offV) * call.texH;
        vMin = std::min(vMin, v);
        vMax = std::max(vMax, v);
    }
    *first = FloorInt(vMin) - 2;
    *last = FloorInt(vMax) + 2;
}

}  // namespace plat::ge
