#pragma once
// "{word:josa:을/를}": the value followed by the particle form that fits it.

#include "engine/localization/SmartString.h"

namespace Velmora::Ossward::Localization {

class JosaFormatter final : public Engine::ISmartFormatter {
 public:
  static constexpr const char* DisplayName = "Korean Josa";

  std::vector<std::string> Names() const override { return {"josa"}; }
  // Declines a placeholder without a pair, so the plain value stands.
  bool TryEvaluateFormat(Engine::FormattingInfo& info) override;
};

}  // namespace Velmora::Ossward::Localization
