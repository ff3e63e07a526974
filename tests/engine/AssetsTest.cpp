/*
 * Checks the asset loader against real JSON files in a temporary folder. The fixture points the
 * loader's content root there, registers a loader for Node and listens to the log, so a test can
 * judge a load by three things: the pointer returned, the number of loader runs and the lines
 * logged. Roots, registered types and cached results belong to Assets, not to the fixture, which
 * is why the setup is done afresh for each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace {
using namespace Velmora::Ossward::Engine;
namespace fs = std::filesystem;

struct Node {
  std::string id;
  const Node* next = nullptr;
};

class AssetsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test processes that run side by side out of each other's
    // folders.
    m_Root = fs::temp_directory_path() / ("ossward_assets_" + std::to_string(::getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_Root / "nodes");
    Assets::SetContentRoot(m_Root);
    // The loader captures this fixture to count its runs, so it must not be called once the
    // fixture is gone.
    Assets::RegisterType<Node>("nodes", [this](const Json::Value& doc, Node& n, std::string& err) {
      ++m_Loads;
      if (!doc.contains("id") || !doc["id"].is_string()) {
        err = "member \"id\" is missing";
        return false;
      }
      n.id = doc["id"].get<std::string>();
      // Loads recursively from inside a loader. With a cycle this asks for a node whose own loader
      // is still running.
      if (doc.contains("next")) n.next = Assets::Load<Node>(doc["next"].get<std::string>());
      return true;
    });
    m_Sink = Log::AddSink([this](Log::Level, std::string_view line) { m_Lines.emplace_back(line); });
  }
  void TearDown() override {
    // The sink writes to m_Lines, so it has to go before the fixture does.
    Log::RemoveSink(m_Sink);
    std::error_code ec;
    fs::remove_all(m_Root, ec);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    std::ofstream(m_Root / "nodes" / (name + ".json")) << text;
  }

  fs::path m_Root;
  int m_Loads = 0;
  int m_Sink = 0;
  std::vector<std::string> m_Lines;
};

TEST_F(AssetsTest, CyclesResolveToOneSharedInstance) {
  Write("a", R"({"id":"a","next":"b"})");
  Write("b", R"({"id":"b","next":"a"})");
  Write("self", R"({"id":"self","next":"self"})");
  const Node* a = Assets::Load<Node>("a");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->next, nullptr);
  // While b loads, a is not finished yet; b must be handed the same unfinished instance, or the
  // loads would recurse without end.
  EXPECT_EQ(a->next->next, a);
  const Node* self = Assets::Load<Node>("self");
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->next, self);
  EXPECT_EQ(Assets::Load<Node>("a"), a);
  // One run each for a, b and self; the repeated load of a came from the cache.
  EXPECT_EQ(m_Loads, 3);
}

TEST_F(AssetsTest, FailuresAreNullCachedAndLoggedOnce) {
  Write("broken", R"({"id":)");
  Write("wrong", R"({"name":"x"})");
  for (const char* name : {"missing", "broken", "wrong"}) {
    m_Lines.clear();
    EXPECT_EQ(Assets::Load<Node>(name), nullptr) << name;
    EXPECT_EQ(Assets::Load<Node>(name), nullptr) << name;
    // Two failed loads but one line: the second took the remembered failure instead of trying the
    // file again.
    ASSERT_EQ(m_Lines.size(), 1u) << name;
    EXPECT_NE(m_Lines[0].find(std::string(name) + ".json"), std::string::npos) << m_Lines[0];
  }
  // Only "wrong" got as far as its loader.
  EXPECT_EQ(m_Loads, 1);
}

TEST_F(AssetsTest, NamesThatCouldEscapeTheRootAreRefused) {
  fs::create_directories(m_Root / "outside");
  // A valid file that "../outside/x" would really reach from the nodes folder, so a null result
  // there means the name was refused, not that the file was absent.
  std::ofstream(m_Root / "outside" / "x.json") << R"({"id":"x"})";
  for (const char* name : {"../outside/x", "..", ".", "", "a/b", "a\\b", "x y", "\xED\x95\x9C"}) {
    EXPECT_FALSE(Assets::IsValidName(name)) << name;
    EXPECT_EQ(Assets::Load<Node>(name), nullptr) << name;
  }
  EXPECT_EQ(m_Loads, 0);
  for (const char* name : {"unit_skeleton", "Stage-001", "a.b"}) EXPECT_TRUE(Assets::IsValidName(name)) << name;
}
}  // namespace

namespace {

// Built files (the art build's catalogue and atlases) take the place of the
// content's files of the same name; anything the build did not make still
// comes from the content.
TEST_F(AssetsTest, TheGeneratedRootWinsFileByFileAndSurvivesAContentRootChange) {
  const fs::path built = m_Root / "built";
  fs::create_directories(built / "nodes");
  Write("a", R"({"id":"content a"})");
  Write("b", R"({"id":"content b"})");
  std::ofstream(built / "nodes" / "a.json") << R"({"id":"built a"})";
  Assets::SetGeneratedRoot(built);
  Assets::SetContentRoot(m_Root);
  ASSERT_NE(Assets::Load<Node>("a"), nullptr);
  EXPECT_EQ(Assets::Load<Node>("a")->id, "built a");
  EXPECT_EQ(Assets::Load<Node>("b")->id, "content b");
  EXPECT_EQ(Assets::Locate("nodes", "b.json"), m_Root / "nodes" / "b.json");
  EXPECT_EQ(Assets::Locate("nodes", "none.json"), m_Root / "nodes" / "none.json") << "the content's path, to report";
  EXPECT_EQ(Assets::Locate("nodes", "/abs/x.png"), fs::path("/abs/x.png"));
  // Clearing this root must also drop the cached "built a", or the next load would still return
  // it. It also keeps the folder from leaking into later tests.
  Assets::SetGeneratedRoot({});
  EXPECT_EQ(Assets::Load<Node>("a")->id, "content a");
}

}  // namespace
