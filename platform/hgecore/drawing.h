// Frames that run without drawing: while drawing is held, the engine's
// drawing calls (clear, quads, triples, the end of a scene) leave the back
// buffer and the window as they are, and the scene's own work (layout done
// while it draws, kept layers) still runs. Leaves out when to hold it.
#pragma once

namespace hgecore {

void HoldDrawing(bool held);
bool DrawingHeld();

}  // namespace hgecore
