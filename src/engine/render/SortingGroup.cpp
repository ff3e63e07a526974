/*
 * Passes +1 to WorldDrawing::Detail::Mark when the group is enabled and -1 when it is disabled.
 */
#include "engine/render/SortingGroup.h"

#include "engine/render/WorldRenderer.h"

namespace Velmora::Ossward::Engine {

void SortingGroup::OnEnable() { WorldDrawing::Detail::Mark(*this, +1); }
void SortingGroup::OnDisable() { WorldDrawing::Detail::Mark(*this, -1); }

}  // namespace Velmora::Ossward::Engine
