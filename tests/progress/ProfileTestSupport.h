#pragma once
// Shared pieces of the profile store tests: a scratch folder that the store
// points at, captured warnings, a byte-exact picture of the folder, and a
// file system that fails, tears or dies on command.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "progress/PlayerProfile.h"
#include "progress/ProfileStore.h"

namespace Velmora::Ossward::Progress::Testing {

namespace fs = std::filesystem;
using Engine::IFileSystem;
using Engine::IoResult;
using Engine::IoStatus;

inline constexpr Data::ItemKind Staff = Data::ItemKind::Staff;
inline constexpr Data::ItemKind Armor = Data::ItemKind::Armor;

// Every file of a folder with its exact bytes; a subfolder shows as "<dir>".
using FolderBytes = std::map<std::string, std::string>;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A save's temporary file carries the process and a count in its name; the
// picture shows it by the name it is made from, "profile.json.tmp".
inline std::string ShownName(const std::string& name) {
  for (std::string_view file : {ProfileStore::FileName, Engine::Preferences::FileName})
    if (Engine::Files::IsTempNameOf(name, file)) return std::string(file) + ".tmp";
  return name;
}

// Files kept aside carry a count and the time of the save in their names;
// the picture numbers them by age instead ("profile.json.unreadable-1" is
// the oldest). Temporary files show as ShownName does.
inline FolderBytes Snapshot(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  FolderBytes files;
  std::map<std::string, int> asideCount;
  for (const std::string& name : names) {
    const fs::path path = folder / name;
    std::string shown = ShownName(name);
    if (const auto mark = name.find(".unreadable-"); mark != std::string::npos) {
      const std::string base = name.substr(0, mark + 12);
      shown = base + std::to_string(++asideCount[base]);
    }
    files[shown] = fs::is_directory(path) ? std::string("<dir>") : ReadBytes(path);
  }
  return files;
}

inline std::string Describe(const FolderBytes& files) {
  std::ostringstream out;
  for (const auto& [name, bytes] : files) out << "  " << name << " = " << bytes.substr(0, 60) << "\n";
  return out.str();
}

// A small profile told apart by its gold.
inline PlayerProfile ProfileWithGold(int gold) {
  PlayerProfile p;
  p.gold = gold;
  p.items = {{1, Armor, "mana_helm", 2}};
  p.seenItems = {"mana_helm"};
  p.nextItemUid = 2;
  return p;
}

// Points the store (and the preferences) at a fresh scratch folder and
// restores everything afterwards, so no test sees another's profile.
class ProfileFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ossward-profile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_Root = pattern;
    m_Folder = m_Root / "save";
    fs::create_directories(m_Folder);
    m_SavedDataPath = Engine::Application::PersistentDataPath();
    Engine::Application::SetPersistentDataPath(m_Root / "appdata");
    Engine::Preferences::Reset();
    ProfileStore::Unload();
    ProfileStore::SetFolderOverride(m_Folder.string());
    m_Sink = Engine::Log::AddSink([this](Engine::Log::Level level, std::string_view line) {
      if (level == Engine::Log::Level::Warning) m_Warnings.emplace_back(line);
    });
    Engine::Log::SetEchoToStderr(false);
    m_SavedConnection = ProfileStore::Saved.Connect([this] { ++m_SavedCount; });
  }

  void TearDown() override {
    m_SavedConnection.Disconnect();
    Engine::Files::SetFileSystem(nullptr);
    ProfileStore::Unload();
    ProfileStore::SetFolderOverride({});
    Engine::Preferences::Reset();
    Engine::Log::RemoveSink(m_Sink);
    Engine::Log::SetEchoToStderr(true);
    Engine::Application::SetPersistentDataPath(m_SavedDataPath);
    std::error_code ec;
    fs::remove_all(m_Root, ec);
  }

  std::string MainPath() const { return (m_Folder / "profile.json").string(); }
  std::string BackupPath() const { return MainPath() + ".bak"; }
  FolderBytes Files() const { return Snapshot(m_Folder); }
  void Put(const std::string& name, const std::string& bytes) const { WriteBytes(m_Folder / name, bytes); }

  // Loads as a fresh process would and checks that loading wrote nothing.
  PlayerProfile LoadAsNewProcess() {
    Engine::Files::SetFileSystem(nullptr);
    ProfileStore::Unload();
    const FolderBytes before = Files();
    PlayerProfile loaded = ProfileStore::Current();
    EXPECT_EQ(Files(), before) << "loading changed the folder";
    return loaded;
  }

  std::string ReadWarning(const std::string& path) const { return "Save file " + path + " could not be read: "; }
  std::string WriteWarning() const { return "Save file " + MainPath() + " could not be written: "; }

  fs::path m_Root;
  fs::path m_Folder;
  fs::path m_SavedDataPath;
  int m_Sink = 0;
  std::vector<std::string> m_Warnings;
  int m_SavedCount = 0;
  Connection m_SavedConnection;
};

// Forwards to the real file system until told to fail. Each mutating call is
// one numbered step; a fault hits the step of a given kind, and `DieAfter`
// makes every step after the n-th do nothing and fail, as if the process
// had stopped there.
class FaultyFileSystem final : public IFileSystem {
 public:
  enum class Step { CreateDirectories, Write, Copy, Replace, SyncDirectory, Delete, Move };
  enum class Mode {
    None,
    Refuse,  // nothing happens, the call fails
    Torn,    // the first `bytes` bytes land, then the call fails
    Lying,   // everything lands, then the call fails (a failed close or fsync)
  };

  Mode fault = Mode::None;
  Step faultStep = Step::Write;
  std::size_t bytes = 0;
  int dieAfter = -1;               // steps allowed before death; -1 never dies
  std::vector<std::string> log;    // the steps that ran, in order
  std::vector<std::string> reads;  // the files read, by name
  // Reads of these files (by name) fail with the message, as a permission
  // or device error would, although the file is there.
  std::map<std::string, std::string> readFaults;
  // Those files also seem not to exist, as std::filesystem answers for a
  // folder that cannot be searched.
  bool hideFaulted = false;

  bool Exists(const std::string& path) override {
    if (Dead() || (hideFaulted && readFaults.count(Name(path)))) return false;
    return Real().Exists(path);
  }
  IoResult<std::string> ReadAllText(const std::string& path) override {
    if (Dead()) return {std::nullopt, "dead"};
    reads.push_back(Name(path));
    if (auto it = readFaults.find(Name(path)); it != readFaults.end()) return {std::nullopt, it->second};
    return Real().ReadAllText(path);
  }
  IoResult<std::string> ReadAllTextUpTo(const std::string& path, std::size_t limit) override {
    if (Dead()) return {std::nullopt, "dead"};
    reads.push_back(Name(path));
    if (auto it = readFaults.find(Name(path)); it != readFaults.end()) return {std::nullopt, it->second};
    return Real().ReadAllTextUpTo(path, limit);
  }

  IoStatus WriteAllText(const std::string& path, std::string_view text, bool durable) override {
    if (!durable) m_AllWritesDurable = false;
    return Run(
        Step::Write, "write " + Name(path), [&] { return Real().WriteAllText(path, text, durable); },
        [&](std::size_t k) { return Real().WriteAllText(path, text.substr(0, k), false); });
  }
  IoStatus Copy(const std::string& from, const std::string& to) override {
    return Run(
        Step::Copy, "copy " + Name(from) + " " + Name(to), [&] { return Real().Copy(from, to); },
        [&](std::size_t k) {
          auto source = Real().ReadAllText(from);
          return Real().WriteAllText(to, source ? source.value->substr(0, k) : std::string(), false);
        });
  }
  IoStatus Delete(const std::string& path) override {
    return Run(
        Step::Delete, "delete " + Name(path), [&] { return Real().Delete(path); }, nullptr);
  }
  IoStatus Move(const std::string& from, const std::string& to) override {
    return Run(
        Step::Move, "move " + Name(from) + " " + Name(to), [&] { return Real().Move(from, to); }, nullptr);
  }
  IoStatus Replace(const std::string& from, const std::string& to) override {
    return Run(
        Step::Replace, "replace " + Name(from) + " " + Name(to), [&] { return Real().Replace(from, to); }, nullptr);
  }
  IoStatus CreateDirectories(const std::string& path) override {
    return Run(
        Step::CreateDirectories, "mkdir", [&] { return Real().CreateDirectories(path); }, nullptr);
  }
  IoStatus SyncDirectory(const std::string& path) override {
    return Run(
        Step::SyncDirectory, "sync", [&] { return Real().SyncDirectory(path); }, nullptr);
  }

  bool AllWritesDurable() const { return m_AllWritesDurable; }

 private:
  static IFileSystem& Real() { return Engine::RealFileSystem(); }
  static std::string Name(const std::string& path) { return ShownName(fs::path(path).filename().string()); }
  bool Dead() const { return dieAfter >= 0 && m_Steps >= dieAfter; }

  template <class Do, class Tear>
  IoStatus Run(Step step, std::string what, Do&& doIt, Tear&& tear) {
    if (Dead()) return IoStatus::Fail("the process is gone");
    ++m_Steps;
    log.push_back(what);
    if (fault == Mode::None || step != faultStep) return doIt();
    switch (fault) {
      case Mode::Refuse: return IoStatus::Fail("injected failure of " + what);
      case Mode::Torn:
        if constexpr (!std::is_same_v<std::decay_t<Tear>, std::nullptr_t>) (void)tear(bytes);
        return IoStatus::Fail("no space left on device (" + what + ")");
      case Mode::Lying: (void)doIt(); return IoStatus::Fail("injected failure after " + what);
      case Mode::None: break;
    }
    return doIt();
  }

  int m_Steps = 0;
  bool m_AllWritesDurable = true;
};

}  // namespace Velmora::Ossward::Progress::Testing
