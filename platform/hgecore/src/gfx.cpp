// Drawing: a back buffer of the window's size, drawn into by SDL2's software
// renderer (textured triangles, per-vertex colour, alpha blend or add) and,
// for the textured quads and triangles it would draw slowly (scaled or
// turned), by the engine's own span rasteriser with the same result. A
// scene's calls are noted and drawn at its end, only within the box where
// they differ from the last scene's, and the engine window is shown again
// there. Z values are ignored.

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/hgecore/src/engine.h"
#include "platform/raster/raster.h"
#include "win/afxgeom.h"
#include "win/wingdi.h"
#include "win/winuser.h"

namespace hgecore {

namespace {

// The DWORD packs alpha, red, green and blue from the top byte down, so the shifts reorder it:
// 0x80FF4000 becomes r 255, g 64, b 0, a 128.
SDL_Color ToSdl(DWORD c) {
  return SDL_Color{static_cast<Uint8>((c >> 16) & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
                   static_cast<Uint8>(c & 0xFF), static_cast<Uint8>(c >> 24)};
}

// Images in memory: PNG, or an uncompressed 24/32-bit BMP.
bool DecodeBmp(const std::uint8_t* d, std::size_t n, gdi::Surface* out) {
  // BMP fields are little-endian. These two readers do no bounds check of their own: the length
  // test below runs before their first use, and 54 bytes cover the highest byte they read, at
  // offset 33.
  auto u16 = [&](std::size_t o) { return static_cast<std::uint32_t>(d[o] | (d[o + 1] << 8)); };
  auto u32 = [&](std::size_t o) { return u16(o) | (u16(o + 2) << 16); };
  if (n < 54 || d[0] != 'B' || d[1] != 'M') return false;
  std::uint32_t offset = u32(10);
  std::int32_t w = static_cast<std::int32_t>(u32(18));
  std::int32_t h = static_cast<std::int32_t>(u32(22));
  std::uint32_t bpp = u16(28), compression = u32(30);
  if ((bpp != 24 && bpp != 32) || (compression != 0 && compression != 3) || w <= 0 || h == 0) return false;
  bool bottomUp = h > 0;
  // A negative height marks rows stored top first. It is negated in 64 bits because the smallest
  // 32-bit value has no positive counterpart.
  std::int64_t rows = bottomUp ? h : -static_cast<std::int64_t>(h);
  if (w > 16384 || rows > 16384) return false;
  // Stored rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, and (15
  // + 3) & ~3 gives 16.
  std::size_t stride = ((static_cast<std::size_t>(w) * bpp / 8) + 3) & ~std::size_t(3);
  // The offset is tested first so that n - offset cannot wrap. Dividing by the stride, instead of
  // multiplying it by the rows, leaves no product to overflow.
  if (offset > n || (n - offset) / stride < static_cast<std::size_t>(rows)) return false;
  out->Resize(w, static_cast<int>(rows));
  for (std::int64_t y = 0; y < rows; ++y) {
    // The surface is filled top row first, so a bottom-up image is read backwards: of 3 rows,
    // output row 0 comes from stored row 2.
    const std::uint8_t* src = d + offset + stride * static_cast<std::size_t>(bottomUp ? rows - 1 - y : y);
    std::uint32_t* dst = out->Row(static_cast<int>(y));
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = src + x * (bpp / 8);
      std::uint32_t a = bpp == 32 ? p[3] : 0xFF;
      dst[x] = (a << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
  }
  return true;
}

// Whole pixels around `v`, within `width` x `height`.
RECT BoxOf(const hgeVertex* v, int count, int width, int height) {
  float x1 = v[0].x, y1 = v[0].y, x2 = v[0].x, y2 = v[0].y;
  for (int i = 1; i < count; ++i) {
    x1 = std::min(x1, v[i].x);
    y1 = std::min(y1, v[i].y);
    x2 = std::max(x2, v[i].x);
    y2 = std::max(y2, v[i].y);
  }
  // Clamped before the conversion; a NaN corner takes the whole buffer.
  auto at = [](float f, int limit, float otherwise) {
    const float c = f >= 0 ? std::min(f, static_cast<float>(limit)) : f < 0 ? 0.0f : otherwise;
    return static_cast<int>(c);
  };
  // One pixel is added on each side beyond the rounding, and right and bottom are exclusive.
  // Inside a large enough buffer, x from 10.5 to 20.2 gives left 9 and right 22.
  RECT r{at(std::floor(x1) - 1, width, 0), at(std::floor(y1) - 1, height, 0),
         at(std::ceil(x2) + 1, width, static_cast<float>(width)), at(std::ceil(y2) + 1, height, static_cast<float>(height))};
  // A shape wholly outside the buffer is clamped to one edge and becomes empty: in a width of 640,
  // x from 700 to 720 gives 640 for both sides. An empty box adds nothing to the unions in
  // ChangedArea.
  if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
  return r;
}

}  // namespace

// Equal calls must put down equal pixels, since ChangedArea leaves out what compares equal. That
// is why the texture's version counts beside its handle. The box is not compared, as it follows
// from the corners and the buffer size, and neither is z, which drawing ignores. A clear has no
// corners and is told apart by its colour.
bool DrawCall::operator==(const DrawCall& o) const {
  if (corners != o.corners || tex != o.tex || texVersion != o.texVersion || blend != o.blend || filter != o.filter ||
      color != o.color)
    return false;
  for (int i = 0; i < corners; ++i) {
    const hgeVertex &a = v[i], &b = o.v[i];
    if (a.x != b.x || a.y != b.y || a.col != b.col || a.tx != b.tx || a.ty != b.ty) return false;
  }
  return true;
}

// Returns one rectangle around everything that may differ between two scenes, empty when their
// calls are the same. Both the old and the new box of a differing call count, because a shape that
// moved must also be wiped from where it was.
RECT ChangedArea(const std::vector<DrawCall>& last, const std::vector<DrawCall>& now) {
  RECT out{0, 0, 0, 0};
  if (last.size() == now.size()) {
    // Call for call: a pixel that no differing call touches meets the same
    // calls in the same order.
    for (std::size_t i = 0; i < now.size(); ++i)
      if (!(last[i] == now[i])) {
        UnionRect(&out, &out, &last[i].box);
        UnionRect(&out, &out, &now[i].box);
      }
    return out;
  }
  // Calls added or taken away: what lies between the common start and end.
  std::size_t head = 0, tail = 0;
  while (head < last.size() && head < now.size() && last[head] == now[head]) ++head;
  // The bounds leave out the common start, so no call is counted in both head and tail. From A B C
  // to A X B C, head is 1 and tail is 2, and only the box of X is added.
  while (tail < last.size() - head && tail < now.size() - head &&
         last[last.size() - 1 - tail] == now[now.size() - 1 - tail])
    ++tail;
  for (std::size_t i = head; i < last.size() - tail; ++i) UnionRect(&out, &out, &last[i].box);
  for (std::size_t i = head; i < now.size() - tail; ++i) UnionRect(&out, &out, &now[i].box);
  return out;
}

// Drops everything tied to the current renderer, including the record of the last scene, so the
// next scene is drawn and shown whole. The textures' own pixels stay, and PrepareTexture uploads
// them again when they are next needed.
void Engine::DestroyRenderer() {
  // The renderer frees the SDL copies of every texture with it.
  for (auto& [h, t] : textures_) {
    t->sdl = nullptr;
    t->mask = nullptr;
    t->generation = -1;
  }
  // The renderer goes before the surface it draws into.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (sdlSurface_) SDL_FreeSurface(sdlSurface_);
  renderer_ = nullptr;
  sdlSurface_ = nullptr;
  inScene_ = false;
  calls_.clear();
  shownCalls_.clear();
  drawnCalls_ = 0;
  sceneDrawnWhole_ = false;
  backShowsShown_ = false;
  shownValid_ = false;
}

// Only notes the new size and drops the old renderer; EnsureBackBuffer allocates at the start of
// the next scene. Negative sizes become 0, for which no buffer is made.
void Engine::ResizeBackBuffer(int width, int height) {
  if (width == backWidth_ && height == backHeight_ && renderer_) return;
  DestroyRenderer();
  backWidth_ = std::max(width, 0);
  backHeight_ = std::max(height, 0);
}

bool Engine::EnsureBackBuffer() {
  if (renderer_) return true;
  if (!hwnd_ || backWidth_ <= 0 || backHeight_ <= 0) return false;
  back_.Resize(backWidth_, backHeight_, 0xFF000000u);
  // The new number makes every texture's stored generation stale, so PrepareTexture creates its
  // SDL copy anew for this renderer.
  ++generation_;
  // SDL does not copy these pixels: the surface points straight into back_. The renderer and the
  // engine's own rasteriser therefore write to the same memory, and back_ must not be reallocated
  // while the surface exists.
  sdlSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(back_.pixels.data(), back_.width, back_.height, 32,
                                                   back_.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (sdlSurface_) renderer_ = SDL_CreateSoftwareRenderer(sdlSurface_);
  if (!renderer_) System_Log("Can't create the renderer: %s", SDL_GetError());
  return renderer_ != nullptr;
}

Texture* Engine::FindTexture(HTEXTURE tex) {
  auto it = textures_.find(tex);
  return it == textures_.end() ? nullptr : it->second.get();
}

// Finds a texture and brings its pixels into memory if that was put off. A texture may start as a
// name only (unread), then hold the file's bytes (encoded), and at last the pixels. Code that
// reads the pixels must come through here, while FindTexture is enough for the size.
Texture* Engine::PixelsOf(HTEXTURE tex) {
  Texture* t = FindTexture(tex);
  if (t && t->unread) {
    t->unread = false;
    DWORD length = 0;
    if (void* loaded = Resource_Load(t->name.c_str(), &length)) {
      const auto* bytes = static_cast<const std::uint8_t*>(loaded);
      t->encoded.assign(bytes, bytes + length);
      Resource_Free(loaded);
    } else {
      t->encoded.assign(1, 0);  // fails to decode below, and says so
    }
  }
  if (!t || t->encoded.empty()) return t;
  gdi::Surface image;
  // The size was promised to callers from the header alone, so a picture decoding to another size
  // is refused; otherwise the pixel array would not match width and height.
  const bool ok = gdi::LoadPngFromMemory(t->encoded.data(), t->encoded.size(), &image) && image.width == t->width &&
                  image.height == t->height;
  // Swapping with an empty vector gives the memory back, which clear() need not do. Being empty
  // also marks the decoding as done, whether it worked or not.
  std::vector<std::uint8_t>().swap(t->encoded);
  if (ok) {
    t->pixels = std::move(image.pixels);
  } else {
    // Its header promised a picture its data does not hold: it draws as nothing.
    System_Log("Can't decode texture: %s", t->name.c_str());
    t->pixels.assign(static_cast<std::size_t>(t->width) * t->height, 0);
  }
  t->dirty = true;
  return t;
}

namespace {

// A PNG file's size from its header (signature, then IHDR); false when the
// header is not there or the size is out of range.
bool PngSize(const std::uint8_t* data, std::size_t length, int* width, int* height) {
  // 33 bytes are the 8-byte signature plus the whole IHDR chunk: 4 for length, 4 for type, 13 of
  // data and 4 of CRC. The type thus stands at 12, the width at 16 and the height at 20.
  if (length < 33 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return false;
  // PNG numbers are big-endian: the bytes 0, 0, 2, 128 give 640.
  auto be32 = [&](int at) {
    return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) | (std::uint32_t{data[at + 2]} << 8) |
           data[at + 3];
  };
  const std::uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

}  // namespace

// Makes the SDL copy match the texture's pixels, creating it for a new renderer and uploading it
// when dirty. PixelsOf must have run before, since the upload reads t->pixels. On false the caller
// draws the shape without a texture.
bool Engine::PrepareTexture(Texture* t) {
  if (!renderer_) return false;
  if (t->generation != generation_ || !t->sdl) {
    t->sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
    t->mask = nullptr;
    t->generation = generation_;
    t->dirty = true;
    if (!t->sdl) return false;
  }
  if (t->dirty) {
    SDL_UpdateTexture(t->sdl, nullptr, t->pixels.data(), t->width * 4);
    // The mask is made from the texture's alpha, so new pixels make it stale; DrawCallClipped
    // builds it again when needed.
    if (t->mask) {
      SDL_DestroyTexture(t->mask);
      t->mask = nullptr;
    }
    t->dirty = false;
  }
  return true;
}

// Starts an empty list of calls. The last scene's list is kept in shownCalls_ for Gfx_EndScene to
// compare with. Fails inside an open scene, for a target other than 0, or when there is no back
// buffer to draw into.
bool Engine::Gfx_BeginScene(HTARGET target) {
  if (inScene_ || target != 0 || !EnsureBackBuffer()) {
    if (target != 0) System_Log("Gfx_BeginScene: render targets are not supported");
    return false;
  }
  inScene_ = true;
  calls_.clear();
  drawnCalls_ = 0;
  sceneDrawnWhole_ = false;
  return true;
}

void Engine::AddCall(const DrawCall& call) {
  calls_.push_back(call);
  // Normally a call is only noted. Once DrawSceneBefore has drawn the scene early, each further
  // call is drawn at once, and drawnCalls_ stays the number of calls already in the back buffer.
  if (sceneDrawnWhole_) DrawCalls(drawnCalls_++, Whole());
}

void Engine::Gfx_Clear(DWORD color) {
  if (!renderer_ || drawingHeld_) return;
  DrawCall call;
  call.color = color;
  call.box = Whole();
  AddCall(call);
}

void Engine::DrawGeometry(const hgeVertex* v, int count, HTEXTURE tex, int blend) {
  if (!renderer_ || drawingHeld_) return;
  DrawCall call;
  // The corners are copied, so the caller may change its quad or triangle before the scene is
  // drawn.
  std::copy(v, v + count, call.v);
  call.corners = count;
  const Texture* t = tex ? FindTexture(tex) : nullptr;
  // An unknown handle becomes 0 and the shape is drawn untextured. The version and filter are
  // taken now, because both may change before the scene ends.
  call.tex = t ? tex : 0;
  call.texVersion = t ? t->version : 0;
  call.blend = blend;
  call.filter = textureFilter_;
  call.box = BoxOf(v, count, back_.width, back_.height);
  AddCall(call);
}

// Noted calls hold a texture's handle, not its pixels. Before a texture is written to or freed, a
// scene that uses it must therefore be drawn with the pixels it was called with. The whole buffer
// is drawn, as the scene is not complete and cannot yet be compared with the last one.
void Engine::DrawSceneBefore(HTEXTURE changing) {
  if (!inScene_ || sceneDrawnWhole_) return;
  const bool used = std::any_of(calls_.begin(), calls_.end(), [&](const DrawCall& c) { return c.tex == changing; });
  if (!used) return;
  DrawCalls(0, Whole());
  drawnCalls_ = calls_.size();
  sceneDrawnWhole_ = true;
}

// Stops at the first call that cannot be kept within the clip. With the whole buffer as clip this
// does not happen, which lets Gfx_EndScene use that as its way out.
bool Engine::DrawCalls(std::size_t from, const RECT& clip) {
  for (std::size_t i = from; i < calls_.size(); ++i)
    if (!DrawCallClipped(calls_[i], clip)) return false;
  return true;
}

bool Engine::DrawCallClipped(const DrawCall& call, const RECT& clip) {
  // Before a write of ours, whatever the renderer still holds is drawn, in order.
  if (call.corners == 0) {
    SDL_RenderFlush(renderer_);
    for (int y = clip.top; y < clip.bottom; ++y)
      raster::FillRow(back_.Row(y) + clip.left, clip.right - clip.left, static_cast<std::uint32_t>(call.color));
    return true;
  }
  const hgeVertex* v = call.v;
  const int count = call.corners, blend = call.blend;
  Texture* t = call.tex ? PixelsOf(call.tex) : nullptr;
  if (t && !(blend & BLEND_COLORADD) && !t->pixels.empty()) {
    raster::Corner corners[4];
    for (int i = 0; i < count; ++i) corners[i] = raster::Corner{v[i].x, v[i].y, v[i].tx, v[i].ty, v[i].col};
    const raster::Image target{back_.pixels.data(), back_.width, back_.height};
    const raster::Image texture{t->pixels.data(), t->width, t->height};
    SDL_RenderFlush(renderer_);
    // The rasteriser may turn a shape down by returning false; it then goes on to the renderer
    // below.
    if (raster::Draw(target, raster::Box{clip.left, clip.top, clip.right, clip.bottom}, texture, corners, count,
                     (blend & BLEND_ALPHABLEND) ? raster::Blend::Alpha : raster::Blend::Add,
                     call.filter ? raster::Filter::Bilinear : raster::Filter::Nearest))
      return true;
  }
  // Left to the renderer, which draws it whole: only where the clip holds
  // all it may touch.
  const RECT whole = Whole();
  RECT inClip{};
  IntersectRect(&inClip, &call.box, &clip);
  // With a clip of 0,0 to 100,100, a box of 10,10 to 50,50 passes. A box of 90,90 to 120,120 is
  // cut to 90,90 to 100,100, no longer equals itself and is refused, as the renderer would also
  // draw outside the clip. An empty box is let through.
  if (!EqualRect(&clip, &whole) && !EqualRect(&inClip, &call.box) && !IsRectEmpty(&call.box)) return false;
  // A quad is the two triangles 0 1 2 and 0 2 3, sharing a diagonal. A triangle needs no indices,
  // as its corners are taken in order.
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  const int* indices = count == 4 ? kQuad : nullptr;
  const int nIndices = count == 4 ? 6 : 0;
  SDL_Vertex sv[4];
  for (int i = 0; i < count; ++i) {
    sv[i].position = SDL_FPoint{v[i].x, v[i].y};
    sv[i].color = ToSdl(v[i].col);
    sv[i].tex_coord = SDL_FPoint{v[i].tx, v[i].ty};
  }
  SDL_BlendMode mode = (blend & BLEND_ALPHABLEND) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
  if (!t || !PrepareTexture(t)) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, nullptr, sv, count, indices, nIndices);
    return true;
  }
  if (!(blend & BLEND_COLORADD)) {
    SDL_SetTextureBlendMode(t->sdl, mode);
    SDL_RenderGeometry(renderer_, t->sdl, sv, count, indices, nIndices);
    return true;
  }
  // Colour added to the texture: the texture weighted by the vertex alpha,
  // then the vertex colour added where the texture has alpha.
  if (!t->mask) {
    std::vector<std::uint32_t> mask(t->pixels.size());
    // The mask is white with the texture's alpha: 0x80FF0000 becomes 0x80FFFFFF. Multiplied by the
    // vertex colour, it gives that colour in the texture's shape.
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = (t->pixels[i] & 0xFF000000u) | 0x00FFFFFFu;
    t->mask = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
    if (t->mask) SDL_UpdateTexture(t->mask, nullptr, mask.data(), t->width * 4);
  }
  SDL_Vertex white[4];
  for (int i = 0; i < count; ++i) {
    white[i] = sv[i];
    // White corners leave the texture's own colours unchanged in the first pass; the vertex alpha
    // still applies. The vertex colour comes in with the mask pass.
    white[i].color.r = white[i].color.g = white[i].color.b = 255;
  }
  SDL_SetTextureBlendMode(t->sdl, mode);
  SDL_RenderGeometry(renderer_, t->sdl, white, count, indices, nIndices);
  if (t->mask) {
    SDL_SetTextureBlendMode(t->mask, SDL_BLENDMODE_ADD);
    SDL_RenderGeometry(renderer_, t->mask, sv, count, indices, nIndices);
  }
  return true;
}

void Engine::Gfx_RenderQuad(const hgeQuad* quad) {
  if (!quad || !inScene_) return;
  DrawGeometry(quad->v, 4, quad->tex, quad->blend);
}

void Engine::Gfx_RenderTriple(const hgeTriple* triple) {
  if (!triple || !inScene_) return;
  DrawGeometry(triple->v, 3, triple->tex, triple->blend);
}

// Copies an area one to one: it has the same coordinates in the back buffer and in the window.
void Engine::PresentToWindow(HDC dc, const RECT& area) {
  if (back_.width <= 0 || back_.height <= 0) return;
  HDC src = gdi::CreateSurfaceDC(&back_, POINT{0, 0}, nullptr);
  if (!src) return;
  BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, src, area.left, area.top, SRCCOPY);
  DeleteDC(src);
}

void Engine::Gfx_EndScene() {
  if (!inScene_) return;
  inScene_ = false;
  if (!renderer_ || drawingHeld_) {
    calls_.clear();
    return;
  }
  const RECT all = Whole();
  // Compared with the last scene only when both start from a clear: a scene
  // drawn over the last one can change pixels with the same calls.
  const bool comparable = !calls_.empty() && calls_.front().corners == 0 && !shownCalls_.empty() &&
                          shownCalls_.front().corners == 0;
  // Two areas are kept apart here. What must be drawn again depends on whether the back buffer
  // holds the last scene, what must be copied depends on whether the window shows it. Either falls
  // back to everything when that is not known.
  const RECT changed = comparable ? ChangedArea(shownCalls_, calls_) : all;
  const RECT drawn = comparable && backShowsShown_ ? changed : all;
  if (sceneDrawnWhole_) {
    // The early drawing covered the whole buffer, so only calls not yet drawn may follow;
    // repeating a blended one would change its pixels.
    DrawCalls(drawnCalls_, all);
  } else if (!IsRectEmpty(&drawn) && !DrawCalls(0, drawn)) {
    // From its clear again, whole.
    DrawCalls(0, all);
  }
  SDL_RenderFlush(renderer_);
  backShowsShown_ = true;
  // This scene becomes the one to compare the next with. Swapping lets both lists keep their
  // memory.
  shownCalls_.swap(calls_);
  calls_.clear();
  const bool windowShowsLast = shownValid_;
  shownValid_ = hwnd_ && IsWindow(hwnd_);
  if (!shownValid_) return;
  const RECT area = windowShowsLast ? changed : all;
  // A scene equal to the last one ends here, with nothing copied to the window.
  if (area.left >= area.right || area.top >= area.bottom) return;
  HRGN clip = CreateRectRgnIndirect(&area);
  HDC dc = GetDCEx(hwnd_, clip, DCX_CACHE | DCX_INTERSECTRGN);
  DeleteObject(clip);
  if (!dc) return;
  PresentToWindow(dc, area);
  ReleaseDC(hwnd_, dc);
}

// ---- textures ---------------------------------------------------------------------------
HTEXTURE Engine::Texture_Create(int width, int height) {
  if (width < 0 || height < 0 || width > 16384 || height > 16384) return 0;
  // An empty image still gets a (transparent) texture of one pixel.
  auto t = std::make_unique<Texture>();
  t->width = t->imageWidth = std::max(width, 1);
  t->height = t->imageHeight = std::max(height, 1);
  t->pixels.assign(static_cast<std::size_t>(t->width) * t->height, 0);
  // Handles count up and are not given out again after a free, so the same handle and version in
  // two scenes mean the same pixels.
  HTEXTURE h = nextTexture_++;
  textures_[h] = std::move(t);
  return h;
}

HTEXTURE Engine::Texture_Load(const char* filename, DWORD size, bool mipmap) {
  if (!filename) return 0;
  const std::uint8_t* data = nullptr;
  DWORD length = size;
  void* loaded = nullptr;
  // With a size, filename is not a name but the address of that many bytes of image data.
  if (size) {
    data = reinterpret_cast<const std::uint8_t*>(filename);
  } else {
    // A PNG file in a pack or on the disk is read when its pixels are first
    // used: its header gives the size.
    int w = 0, h = 0;
    if (FindResourceHead(filename, 33,
                         [&](const std::uint8_t* head, std::size_t n) { return PngSize(head, n, &w, &h); })) {
      auto t = std::make_unique<Texture>();
      t->width = t->imageWidth = w;
      t->height = t->imageHeight = h;
      t->name = filename;
      t->unread = true;
      HTEXTURE handle = nextTexture_++;
      textures_[handle] = std::move(t);
      return handle;
    }
    loaded = Resource_Load(filename, &length);
    if (!loaded) return 0;
    data = static_cast<const std::uint8_t*>(loaded);
  }
  // A PNG file is decoded when its pixels are first used: most pictures of a
  // program are not on its first table.
  int pngWidth = 0, pngHeight = 0;
  if (PngSize(data, length, &pngWidth, &pngHeight)) {
    auto t = std::make_unique<Texture>();
    t->width = t->imageWidth = pngWidth;
    t->height = t->imageHeight = pngHeight;
    // The bytes are copied, as the source is freed below or belongs to the caller and may be gone
    // by the time PixelsOf decodes them.
    t->encoded.assign(data, data + length);
    t->name = size ? "(memory)" : filename;
    if (loaded) Resource_Free(loaded);
    HTEXTURE h = nextTexture_++;
    textures_[h] = std::move(t);
    return h;
  }
  gdi::Surface image;
  bool png = length >= 8 && std::memcmp(data, "\x89PNG", 4) == 0;
  bool ok = png ? gdi::LoadPngFromMemory(data, length, &image) : DecodeBmp(data, length, &image);
  if (loaded) Resource_Free(loaded);
  if (!ok || image.width <= 0 || image.height <= 0) {
    System_Log("Can't create texture%s%s", size ? "" : ": ", size ? "" : filename);
    return 0;
  }
  auto t = std::make_unique<Texture>();
  t->width = t->imageWidth = image.width;
  t->height = t->imageHeight = image.height;
  t->pixels = std::move(image.pixels);
  HTEXTURE h = nextTexture_++;
  textures_[h] = std::move(t);
  return h;
}

void Engine::Texture_Free(HTEXTURE tex) {
  auto it = textures_.find(tex);
  if (it == textures_.end()) return;
  // Must come before the SDL copies are destroyed and the entry is erased, since noted calls may
  // still need both.
  DrawSceneBefore(tex);
  if (renderer_) {
    if (it->second->sdl) SDL_DestroyTexture(it->second->sdl);
    if (it->second->mask) SDL_DestroyTexture(it->second->mask);
  }
  textures_.erase(it);
}

int Engine::Texture_GetWidth(HTEXTURE tex, bool original) {
  Texture* t = FindTexture(tex);
  return t ? (original ? t->imageWidth : t->width) : 0;
}

int Engine::Texture_GetHeight(HTEXTURE tex, bool original) {
  Texture* t = FindTexture(tex);
  return t ? (original ? t->imageHeight : t->height) : 0;
}

// Gives a pointer to the pixel at left, top. Rows are t->width pixels apart, whatever width was
// asked for: in a texture 64 wide, left 5 and top 2 give offset 133. Null for an unknown handle, a
// texture already locked or a corner outside it.
DWORD* Engine::Texture_Lock(HTEXTURE tex, bool readOnly, int left, int top, int width, int height) {
  Texture* t = PixelsOf(tex);
  if (!t || t->locked) return nullptr;
  if (left < 0 || top < 0 || left >= t->width || top >= t->height) return nullptr;
  if (!readOnly) DrawSceneBefore(tex);
  t->locked = true;
  if (!readOnly) {
    t->dirty = true;
    // The new version makes later calls with this texture differ from the last scene's, so their
    // area is drawn again. A read-only lock leaves it alone and causes no redrawing.
    ++t->version;
  }
  static_assert(sizeof(DWORD) == sizeof(std::uint32_t));
  return reinterpret_cast<DWORD*>(t->pixels.data() + static_cast<std::size_t>(top) * t->width + left);
}

void Engine::Texture_Unlock(HTEXTURE tex) {
  if (Texture* t = FindTexture(tex)) t->locked = false;
}

// A target is an ordinary texture with a handle from the same count, and Gfx_BeginScene does not
// draw into it.
HTARGET Engine::Target_Create(int width, int height, bool zbuffer) { return Texture_Create(width, height); }
void Engine::Target_Free(HTARGET target) { Texture_Free(target); }

}  // namespace hgecore
