// Particle systems and distortion meshes: built, set up and destroyed only
// (the clients never update or draw them).
#pragma once

#include <cstdint>
#include <vector>

#include "hge/layer/HgeSprite.h"

namespace hge {

class CHgeParticleSystem {
 public:
  static constexpr std::size_t kDescriptionBytes = 125;
  static constexpr int kMaxParticles = 500;

  CHgeParticleSystem(const char* filename, CHgeSprite* sprite);
  ~CHgeParticleSystem();
  CHgeParticleSystem(const CHgeParticleSystem&) = delete;
  CHgeParticleSystem& operator=(const CHgeParticleSystem&) = delete;

  // The description as loaded (zeros when the file is missing) and its sprite.
  const std::uint8_t* Description() const { return description_; }
  CHgeSprite* GetSprite() const { return sprite_; }
  float GetAge() const { return age_; }
  float GetScale() const { return scale_; }
  bool UpdatesBoundingBox() const { return updateBoundingBox_; }

 private:
  HGE* hge_;
  std::uint8_t description_[kDescriptionBytes] = {};
  CHgeSprite* sprite_ = nullptr;
  // The running state: never advanced here (the clients do not update
  // systems), only reset when the description is loaded.
  float age_ = -2.0f;
  float scale_ = 1.0f;
  bool updateBoundingBox_ = false;
  std::vector<std::uint8_t> particles_;  // room for 500 of 84 bytes
};

class CHgeParticleManager {
 public:
  static constexpr int kMaxSystems = 100;
  CHgeParticleManager() = default;
  ~CHgeParticleManager();
  CHgeParticleManager(const CHgeParticleManager&) = delete;
  CHgeParticleManager& operator=(const CHgeParticleManager&) = delete;
  int Count() const { return count_; }

 private:
  int count_ = 0;
  CHgeParticleSystem* systems_[kMaxSystems] = {};
};

class CHgeDistortionMesh {
 public:
  CHgeDistortionMesh(int cols, int rows);
  ~CHgeDistortionMesh();
  CHgeDistortionMesh(const CHgeDistortionMesh&) = delete;
  CHgeDistortionMesh& operator=(const CHgeDistortionMesh&) = delete;

  void SetTexture(HTEXTURE texture) { quad_.tex = texture; }
  void SetBlendMode(int blend) { quad_.blend = blend; }
  void SetTextureRect(float x, float y, float w, float h);
  void Clear(DWORD color = 0xFFFFFFFFu, float z = 0.5f);

  int GetCols() const { return cols_; }
  int GetRows() const { return rows_; }
  const hgeVertex& Vertex(int col, int row) const { return vertices_[static_cast<std::size_t>(row) * cols_ + col]; }
  HTEXTURE GetTexture() const { return quad_.tex; }
  int GetBlendMode() const { return quad_.blend; }

 private:
  HGE* hge_;
  std::vector<hgeVertex> vertices_;
  int rows_, cols_;
  float cellW_ = 0, cellH_ = 0;
  float tx_ = 0, ty_ = 0, width_ = 0, height_ = 0;
  hgeQuad quad_{};
};

}  // namespace hge
