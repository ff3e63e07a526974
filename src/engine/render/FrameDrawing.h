#pragma once
// The whole frame as a player sees it: the world through the main camera,
// then every canvas. Backends call Build once per presented frame;
// headless runs never do unless a test asks for a picture.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace Velmora::Ossward::Engine::FrameDrawing {

// Clears `out`, brings the interface layout up to date for that output
// size, then appends the world and the canvases.
void Build(DrawList& out, Vector2Int screenPx);
// The main camera's background, or a constant dark colour without a camera.
Color ClearColor();

// Turns a draw list into a PNG file; the SDL backend installs its software
// rasteriser here, so the headless host can save pictures without linking SDL.
using SnapshotWriter = std::function<bool(const DrawList& list, Vector2Int size, Color clear,
                                          const std::filesystem::path& png, std::string& error)>;
void SetSnapshotWriter(SnapshotWriter writer);
bool HasSnapshotWriter();
// Builds the current frame at that size and writes it; false with a message
// (also logged) when there is no writer or the file cannot be written.
bool SaveSnapshot(const std::filesystem::path& png, Vector2Int size, std::string* error = nullptr);

}  // namespace Velmora::Ossward::Engine::FrameDrawing
