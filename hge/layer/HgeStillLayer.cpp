// The table's unchanged parts as one texture.

#include "hge/layer/HgeStillLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/hgecore/drawing.h"
#include "platform/raster/raster.h"

namespace hge {

namespace {

// Corners compared bit for bit (a zero that changed sign counts as a change).
static_assert(sizeof(hgeVertex) == 6 * 4, "corners without padding");
bool SameQuad(const hgeQuad& a, const hgeQuad& b) {
  return a.tex == b.tex && a.blend == b.blend && std::memcmp(a.v, b.v, sizeof a.v) == 0;
}

bool SameQuads(const std::vector<hgeQuad>& a, const std::vector<hgeQuad>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameQuad);
}

struct Box {
  float x1, y1, x2, y2;
  bool Meets(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

Box BoundsOf(const hgeQuad& q) {
  Box b{q.v[0].x, q.v[0].y, q.v[0].x, q.v[0].y};
  for (const hgeVertex& v : q.v) {
    b.x1 = std::min(b.x1, v.x);
    b.y1 = std::min(b.y1, v.y);
    b.x2 = std::max(b.x2, v.x);
    b.y2 = std::max(b.y2, v.y);
  }
  // Whole pixels around it: the renderer covers pixels whose centre is inside.
  return Box{std::floor(b.x1) - 1, std::floor(b.y1) - 1, std::ceil(b.x2) + 1, std::ceil(b.y2) + 1};
}

// A quad the renderer copies texel for pixel: untinted, alpha blended, axis
// aligned on whole pixels, its texture rectangle the same size and unflipped.
struct Blit {
  int x, y, w, h;  // on the target
  int sx, sy;      // in the texture
};

bool AsBlit(HGE* hge, const hgeQuad& q, Blit* out) {
  if (!q.tex || !(q.blend & BLEND_ALPHABLEND) || (q.blend & BLEND_COLORADD)) return false;
  for (const hgeVertex& v : q.v)
    if (v.col != 0xFFFFFFFFu) return false;
  const hgeVertex *a = &q.v[0], *c = &q.v[2];
  if (q.v[1].x != c->x || q.v[1].y != a->y || q.v[3].x != a->x || q.v[3].y != c->y) return false;
  if (q.v[1].tx != c->tx || q.v[1].ty != a->ty || q.v[3].tx != a->tx || q.v[3].ty != c->ty) return false;
  const float tw = static_cast<float>(hge->Texture_GetWidth(q.tex)), th = static_cast<float>(hge->Texture_GetHeight(q.tex));
  auto whole = [](float f) { return f == std::floor(f) && std::fabs(f) < 65536.0f; };
  if (!whole(a->x) || !whole(a->y) || !whole(c->x) || !whole(c->y)) return false;
  // Texel rectangle as the renderer takes it: its corner cut down to whole
  // texels, its size what is left to the far corner, also cut down.
  const float fx = a->tx * tw, fy = a->ty * th;
  if (!(fx >= 0 && fy >= 0 && fx < 65536.0f && fy < 65536.0f)) return false;
  const int sx = static_cast<int>(fx), sy = static_cast<int>(fy);
  const int w = static_cast<int>(c->x - a->x), h = static_cast<int>(c->y - a->y);
  if (w <= 0 || h <= 0 || static_cast<int>(c->tx * tw - static_cast<float>(sx)) != w ||
      static_cast<int>(c->ty * th - static_cast<float>(sy)) != h)
    return false;
  if (sx + w > static_cast<int>(tw) || sy + h > static_cast<int>(th)) return false;
  *out = Blit{static_cast<int>(a->x), static_cast<int>(a->y), w, h, sx, sy};
  return true;
}

// Every pixel of the row with some alpha gets all of it.
void MakeTouchedOpaque(std::uint32_t* p, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(p + i);
    const __m128i v = _mm_loadu_si128(at);
    const __m128i none = _mm_cmpeq_epi32(_mm_and_si128(v, alpha), _mm_setzero_si128());
    _mm_storeu_si128(at, _mm_or_si128(v, _mm_andnot_si128(none, alpha)));
  }
#endif
  for (; i < n; ++i)
    if (p[i] >> 24) p[i] |= 0xFF000000u;
}

}  // namespace

CHgeStillLayer::~CHgeStillLayer() = default;

void CHgeStillLayer::Forget() {
  texture_ = 0;
  width_ = height_ = 0;
  composed_ = false;
  keptParts_.clear();
  keptQuads_.clear();
  last_.clear();
  spare_.clear();
  sameSince_.clear();
}

void CHgeStillLayer::Begin() {
  // The quad lists of the frame before last are kept for this one's parts.
  for (Part& p : parts_) {
    p.quads.clear();
    spare_.push_back(std::move(p.quads));
  }
  parts_.clear();
  if (!enabled_) return;
  NewPart();
  recording_ = true;
  hge::SetQuadSink(this);
}

void CHgeStillLayer::Mark() {
  if (recording_) NewPart();
}

void CHgeStillLayer::NewPart() {
  parts_.emplace_back();
  if (spare_.empty()) return;
  parts_.back().quads = std::move(spare_.back());
  spare_.pop_back();
}

void CHgeStillLayer::OnQuad(const hgeQuad& quad) { parts_.back().quads.push_back(quad); }

void CHgeStillLayer::End() {
  if (!recording_) return;
  recording_ = false;
  hge::SetQuadSink(nullptr);
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return;

  // Parts kept in the texture: the same for a while, copied texel for
  // pixel, and under nothing drawn anew before them. The first part (the
  // background) must be one of them.
  const float now = hge->Timer_GetTime();
  sameSince_.resize(parts_.size(), now);
  std::vector<bool> settled(parts_.size(), false);
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const bool same = i < last_.size() && SameQuads(parts_[i].quads, last_[i].quads);
    if (!same) sameSince_[i] = now;
    settled[i] = same && (now - sameSince_[i]) * 1000.0f >= static_cast<float>(kSettleMs);
  }
  // A frame nobody sees only keeps the time each part has stayed the same.
  if (hgecore::DrawingHeld()) {
    last_.swap(parts_);
    hge->Release();
    return;
  }
  std::vector<int> kept;
  std::vector<Box> drawnAnew;
  Blit blit;
  for (int i = 0; i < static_cast<int>(parts_.size()); ++i) {
    const Part& p = parts_[i];
    bool keep = settled[i] && (i == 0 || !kept.empty());
    for (std::size_t k = 0; keep && k < p.quads.size(); ++k) {
      keep = AsBlit(hge, p.quads[k], &blit);
      const Box b = BoundsOf(p.quads[k]);
      for (const Box& above : drawnAnew)
        if (keep && b.Meets(above)) keep = false;
    }
    if (keep) {
      if (!p.quads.empty()) kept.push_back(i);
    } else {
      for (const hgeQuad& q : p.quads) drawnAnew.push_back(BoundsOf(q));
    }
  }
  if (kept.empty() || kept.front() != 0) kept.clear();

  std::vector<hgeQuad> quads;
  for (int i : kept) quads.insert(quads.end(), parts_[i].quads.begin(), parts_[i].quads.end());
  // One quad kept (a background made into one texture already) is its own
  // picture: drawn as it is, with no full-size copy of it.
  if (quads.size() < 2) {
    kept.clear();
    Release(hge);
  }
  if (!kept.empty()) {
    if (kept != keptParts_ || !SameQuads(quads, keptQuads_)) {
      keptParts_ = kept;
      keptQuads_ = std::move(quads);
      composed_ = Compose(hge, kept);
    }
  }
  const bool useTexture = !kept.empty() && composed_;
  if (useTexture) {
    hgeQuad q{};
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const float x[4] = {0, w, w, 0}, y[4] = {0, 0, h, h};
    for (int k = 0; k < 4; ++k) {
      q.v[k] = hgeVertex{x[k], y[k], 0.5f, 0xFFFFFFFFu, x[k] / w, y[k] / h};
    }
    q.tex = texture_;
    q.blend = BLEND_DEFAULT;
    hge->Gfx_RenderQuad(&q);
  }
  std::size_t next = 0;
  for (int i = 0; i < static_cast<int>(parts_.size()); ++i) {
    if (useTexture && next < keptParts_.size() && keptParts_[next] == i) {
      ++next;
      continue;
    }
    for (const hgeQuad& q : parts_[i].quads) hge->Gfx_RenderQuad(&q);
  }
  hge->Release();
  last_.swap(parts_);
}

void CHgeStillLayer::Release(HGE* hge) {
  if (texture_) hge->Texture_Free(texture_);
  texture_ = 0;
  width_ = height_ = 0;
  composed_ = false;
  keptParts_.clear();
  keptQuads_.clear();
}

bool CHgeStillLayer::Compose(HGE* hge, const std::vector<int>& kept) {
  int w = 0, h = 0;
  Blit blit;
  for (int i : kept)
    for (const hgeQuad& q : parts_[i].quads) {
      if (!AsBlit(hge, q, &blit)) return false;
      w = std::max(w, blit.x + blit.w);
      h = std::max(h, blit.y + blit.h);
    }
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
  if (!texture_ || w != width_ || h != height_) {
    if (texture_) hge->Texture_Free(texture_);
    texture_ = hge->Texture_Create(w, h);
    width_ = w;
    height_ = h;
    if (!texture_) return false;
  }
  // Blended straight into the texture, over nothing.
  DWORD* to = hge->Texture_Lock(texture_, false);
  if (!to) return false;
  const int pitch = hge->Texture_GetWidth(texture_);
  auto row = [&](int j) { return reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(j) * pitch); };
  for (int j = 0; j < h; ++j) std::memset(row(j), 0, static_cast<std::size_t>(w) * sizeof(std::uint32_t));
  bool ok = true;
  for (int i : kept)
    for (const hgeQuad& q : parts_[i].quads) {
      AsBlit(hge, q, &blit);
      const DWORD* from = ok ? hge->Texture_Lock(q.tex, true) : nullptr;
      if (!from) {
        ok = false;
        break;
      }
      const int fromPitch = hge->Texture_GetWidth(q.tex), left = std::max(0, -blit.x);
      for (int j = std::max(0, -blit.y); j < blit.h; ++j)
        raster::BlendPlainRow(
            reinterpret_cast<const std::uint32_t*>(from + static_cast<std::size_t>(blit.sy + j) * fromPitch + blit.sx + left),
            row(blit.y + j) + blit.x + left, blit.w - left);
      hge->Texture_Unlock(q.tex);
    }
  // Drawn over the cleared buffer, an opaque texel gives back its colour;
  // what the parts touched is made opaque (its alpha is seen nowhere).
  for (int j = 0; ok && j < h; ++j) MakeTouchedOpaque(row(j), w);
  hge->Texture_Unlock(texture_);
  return ok;
}

}  // namespace hge
