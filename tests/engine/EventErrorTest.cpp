#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/Event.h"
#include "engine/core/Log.h"

namespace {
using namespace Velmora::Ossward;

// A handler that throws is reported through the runtime's log, and the
// handlers after it still run: one faulty subscriber must not silence the
// rest of a raise or take the frame down.
TEST(EventErrors, AThrowingHandlerIsLoggedAndTheRaiseGoesOn) {
  std::vector<std::string> warnings;
  const int sink = Engine::Log::AddSink([&](Engine::Log::Level level, std::string_view line) {
    if (level == Engine::Log::Level::Warning) warnings.emplace_back(line);
  });
  Event<int> e;
  std::vector<int> seen;
  e.Connect([&](int v) { seen.push_back(v); });
  e.Connect([](int) { throw std::runtime_error("broken handler"); });
  e.Connect([&](int v) { seen.push_back(v * 10); });
  e.Raise(4);
  Engine::Log::RemoveSink(sink);

  EXPECT_EQ(seen, (std::vector<int>{4, 40}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("broken handler"), std::string::npos) << warnings[0];
}
}  // namespace
