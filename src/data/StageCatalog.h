#pragma once
// The campaign's list of stages: one asset, named "StageCatalog".

#include <vector>

#include "data/StageData.h"

namespace Velmora::Ossward::Data {

struct StageCatalog {
  std::vector<const StageData*> stages;
  bool unlockAllForTesting = true;  // stage select opens every stage while set

  // The first stage with that number; empty entries are skipped.
  const StageData* Find(int number) const;
};

}  // namespace Velmora::Ossward::Data
