#pragma once
// Draws its subtree as one unit at its own order in the world sort; inside,
// the members sort by their own orders (a rig's parts at 20 * i + order).

#include "engine/core/Component.h"

namespace Velmora::Ossward::Engine {

class SortingGroup : public Behaviour {
 public:
  int SortingOrder() const { return m_SortingOrder; }
  void SetSortingOrder(int order) { m_SortingOrder = order; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int m_SortingOrder = 0;
};

}  // namespace Velmora::Ossward::Engine
