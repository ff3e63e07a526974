/*
 * Builds a frame's draw list and can hand the same kind of list to an installed writer to save a
 * picture. SaveSnapshot goes through Build, so it shares the interface's screen size with
 * presented frames.
 */
#include "engine/render/FrameDrawing.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiSystem.h"

namespace Velmora::Ossward::Engine::FrameDrawing {
namespace {
SnapshotWriter& Writer() {
  static SnapshotWriter s_Writer;
  return s_Writer;
}
}  // namespace

void Build(DrawList& out, Vector2Int screenPx) {
  out.Clear();
  const Vector2 screen{static_cast<float>(screenPx.x), static_cast<float>(screenPx.y)};
  // Must come before Layout, which works for the size set here. A snapshot of another size leaves
  // that size behind, and the next Build puts its own back through this test.
  if (UiSystem::ScreenSize() != screen) UiSystem::SetScreenSize(screen);
  UiSystem::Layout();
  // World items go in first, so canvases cover them when the list is drawn in order.
  WorldDrawing::Build(out, screen);
  UiSystem::BuildDrawList(out);
}

Color ClearColor() {
  const Camera* cam = Camera::Main();
  return cam ? cam->BackgroundColor() : Camera::DefaultBackground;
}

void SetSnapshotWriter(SnapshotWriter writer) { Writer() = std::move(writer); }
bool HasSnapshotWriter() { return static_cast<bool>(Writer()); }

bool SaveSnapshot(const std::filesystem::path& png, Vector2Int size, std::string* errorOut) {
  std::string error;
  bool ok = false;
  if (!Writer()) {
    error = "no snapshot writer is installed (the SDL backend provides one)";
  } else if (size.x <= 0 || size.y <= 0) {
    error = "the snapshot size must be positive";
  } else {
    static DrawList s_List;  // reused: snapshots of a long run should not churn memory
    Build(s_List, size);
    ok = Writer()(s_List, size, ClearColor(), png, error);
  }
  if (!ok) {
    // A writer may fail without giving a message; callers still get one.
    if (error.empty()) error = "the snapshot could not be written";
    Log::Warning("Snapshot " + png.string() + " not saved: " + error);
    if (errorOut) *errorOut = error;
  }
  return ok;
}

}  // namespace Velmora::Ossward::Engine::FrameDrawing
