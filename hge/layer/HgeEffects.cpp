// Particle system loading and the distortion mesh grid.

#include "hge/layer/HgeEffects.h"

#include <algorithm>
#include <cstring>

namespace hge {

// Loads a particle description into a fixed buffer and lays out the vertex grid of a distortion
// mesh. Particle system and mesh each take an engine reference when built and release it when
// destroyed. The mesh starts with defaults only: SetTextureRect works out cell sizes, positions
// and texture coordinates, and Clear reuses those cell sizes.
CHgeParticleSystem::CHgeParticleSystem(const char* filename, CHgeSprite* sprite)
    : hge_(hgeCreate(HGE_VERSION)), particles_(static_cast<std::size_t>(kMaxParticles) * 84, 0) {
  DWORD size = 0;
  void* data = hge_ && filename ? hge_->Resource_Load(filename, &size) : nullptr;
  if (!data) return;
  // At most 125 bytes are kept; a shorter file leaves the rest zero.
  std::memcpy(description_, data, std::min<std::size_t>(size, kDescriptionBytes));
  hge_->Resource_Free(data);
  sprite_ = sprite;
  age_ = -2.0f;
  scale_ = 1.0f;
  updateBoundingBox_ = true;
}

CHgeParticleSystem::~CHgeParticleSystem() {
  if (hge_) hge_->Release();
}

CHgeParticleManager::~CHgeParticleManager() {
  for (int i = 0; i < count_; ++i) delete systems_[i];
}

CHgeDistortionMesh::CHgeDistortionMesh(int cols, int rows)
    : hge_(hgeCreate(HGE_VERSION)), rows_(std::max(rows, 1)), cols_(std::max(cols, 1)) {
  vertices_.assign(static_cast<std::size_t>(rows_) * cols_, hgeVertex{0, 0, 0.5f, 0xFFFFFFFFu, 0, 0});
  quad_.tex = 0;
  quad_.blend = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE;
}

CHgeDistortionMesh::~CHgeDistortionMesh() {
  if (hge_) hge_->Release();
}

void CHgeDistortionMesh::SetTextureRect(float x, float y, float w, float h) {
  tx_ = x;
  ty_ = y;
  width_ = w;
  height_ = h;
  float tw = w, th = h;
  // Without a texture the rectangle's own size is the divisor. SetTexture does not recompute
  // coordinates, so it belongs before this call.
  if (quad_.tex && hge_) {
    tw = static_cast<float>(hge_->Texture_GetWidth(quad_.tex));
    th = static_cast<float>(hge_->Texture_GetHeight(quad_.tex));
  }
  // A single column or row has no cells: its vertices stay at the edge.
  cellW_ = cols_ > 1 ? w / static_cast<float>(cols_ - 1) : 0.0f;
  // Five rows over a height of 100 give four cells of 25, putting the last row at 100.
  cellH_ = rows_ > 1 ? h / static_cast<float>(rows_ - 1) : 0.0f;
  for (int j = 0; j < rows_; ++j) {
    for (int i = 0; i < cols_; ++i) {
      hgeVertex& v = vertices_[static_cast<std::size_t>(j) * cols_ + i];
      v.x = static_cast<float>(i) * cellW_;
      v.y = static_cast<float>(j) * cellH_;
      v.tx = tw != 0 ? (v.x + x) / tw : 0.0f;
      v.ty = th != 0 ? (v.y + y) / th : 0.0f;
    }
  }
}

// Puts displaced vertices back on the grid and keeps their texture coordinates. Before
// SetTextureRect the cell sizes are zero, so every vertex lands on (0, 0).
void CHgeDistortionMesh::Clear(DWORD color, float z) {
  for (int j = 0; j < rows_; ++j) {
    for (int i = 0; i < cols_; ++i) {
      hgeVertex& v = vertices_[static_cast<std::size_t>(j) * cols_ + i];
      v.x = static_cast<float>(i) * cellW_;
      v.y = static_cast<float>(j) * cellH_;
      v.col = color;
      v.z = z;
    }
  }
}

}  // namespace hge
