// What stays the same on a table from frame to frame, kept as one
// picture. A frame's table is recorded in parts (the sprites hand their quads
// here instead of the engine); a part that has drawn the same quads for a
// while (a running clock never has), and that nothing drawn anew before it
// overlaps, is blended into a texture with the renderer's sums. The frame
// then draws that texture and the other parts' quads in their order: the
// same picture, with the cards and the background that did not move drawn
// as one quad. A single quad is never copied: it is its own picture. A frame
// run with the engine's drawing held only counts how long each part stayed:
// the picture is composed when a frame is drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "hge/layer/HgeSprite.h"

namespace hge {

class CHgeStillLayer : public CHgeQuadSink {
 public:
  CHgeStillLayer() = default;
  ~CHgeStillLayer();
  CHgeStillLayer(const CHgeStillLayer&) = delete;
  CHgeStillLayer& operator=(const CHgeStillLayer&) = delete;

  // Recording from Begin to End; Mark closes a part. End draws the frame's
  // table. Switched off, nothing is recorded and the table draws itself.
  void Begin();
  void Mark();
  void End();
  void OnQuad(const hgeQuad& quad) override;

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // How long (engine time, milliseconds) a part must draw the same before it
  // is kept: frames come only when something changed, so their count says
  // nothing of how long a part stayed.
  static constexpr int kSettleMs = 2000;
  // Starts afresh with the resources of a new engine (the texture went with
  // the engine that made it).
  void Forget();

 private:
  struct Part {
    std::vector<hgeQuad> quads;
  };
  void NewPart();
  bool Compose(HGE* hge, const std::vector<int>& kept);
  // Frees the texture; nothing is kept until parts are composed again.
  void Release(HGE* hge);

  bool enabled_ = true;
  bool recording_ = false;
  std::vector<Part> parts_, last_;
  std::vector<std::vector<hgeQuad>> spare_;  // emptied quad lists, their room kept
  std::vector<float> sameSince_;  // engine time each part started drawing what it draws
  // What the texture holds: the parts kept and their quads.
  std::vector<int> keptParts_;
  std::vector<hgeQuad> keptQuads_;
  bool composed_ = false;
  HTEXTURE texture_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace hge
