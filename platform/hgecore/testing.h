// Test and tool access to the engine stand-in: the back buffer of the last
// scene, and writing a password-protected pack.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "win/surface.h"

namespace hgecore {

// The engine's drawing surface (the engine window's size); null without an engine.
const gdi::Surface* BackBuffer();

// The next scene is drawn whole into the back buffer, as after a change
// everywhere, though it may be the last one again (for timing whole frames).
void DrawNextSceneWhole();

// Writes a ZIP pack with the given entries, each encrypted with `password`
// (traditional PKWARE); false with nothing left behind on failure.
bool WritePack(const std::string& path, const std::string& password,
               const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace hgecore
