#pragma once
// Whole-file operations. Nothing here throws: every failure is a status
// carrying a readable message.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Ossward::Engine {

struct IoStatus {
  bool ok = true;
  std::string message;
  explicit operator bool() const { return ok; }
  static IoStatus Ok() { return {}; }
  static IoStatus Fail(std::string m) { return {false, std::move(m)}; }
};

template <class T>
struct IoResult {
  std::optional<T> value;
  std::string message;
  // Set on a failed read when nothing exists at the path, so that callers
  // can tell a first start from a file they are not allowed to read.
  bool missing = false;
  explicit operator bool() const { return value.has_value(); }
};

// The file operations behind Files::*, replaceable so that tests can inject
// failures (a full disk, a torn write) at any step.
class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  virtual bool Exists(const std::string& path) = 0;
  virtual IoResult<std::string> ReadAllText(const std::string& path) = 0;
  // As ReadAllText, but a file of more than `limit` bytes fails without
  // being read, so a huge file cannot exhaust memory. Doubles that model
  // only ReadAllText get this check after their read.
  virtual IoResult<std::string> ReadAllTextUpTo(const std::string& path, std::size_t limit);
  // Create or replace. Whatever stood at the path, a link included, is
  // replaced by a new file, never written through. When durable, the data
  // is flushed to the device before returning.
  virtual IoStatus WriteAllText(const std::string& path, std::string_view text, bool durable) = 0;
  // Replaces `to` in the same way: a link there is removed, not followed.
  virtual IoStatus Copy(const std::string& from, const std::string& to) = 0;
  virtual IoStatus Delete(const std::string& path) = 0;
  // Fails when `to` exists.
  virtual IoStatus Move(const std::string& from, const std::string& to) = 0;
  // Renames over an existing `to` in one step.
  virtual IoStatus Replace(const std::string& from, const std::string& to) = 0;
  virtual IoStatus CreateDirectories(const std::string& path) = 0;
  // Flushes a folder's entries (after a rename) to the device.
  virtual IoStatus SyncDirectory(const std::string& path) = 0;
  // The names (not paths) of the entries of a folder. Doubles get the real
  // folder's.
  virtual IoResult<std::vector<std::string>> List(const std::string& folder);
};

// The real file system (std::filesystem with error codes, POSIX for fsync).
IFileSystem& RealFileSystem();

namespace Files {
std::string Combine(std::string_view folder, std::string_view name);
bool Exists(const std::string& path);
IoResult<std::string> ReadAllText(const std::string& path);  // strips a UTF-8 byte-order mark
IoResult<std::string> ReadAllTextUpTo(const std::string& path, std::size_t limit);
IoResult<std::vector<std::string>> List(const std::string& folder);
[[nodiscard]] IoStatus WriteAllText(const std::string& path, std::string_view text, bool durable = false);
[[nodiscard]] IoStatus Copy(const std::string& from, const std::string& to);  // replaces `to`
[[nodiscard]] IoStatus Delete(const std::string& path);                       // missing file: ok
[[nodiscard]] IoStatus Move(const std::string& from, const std::string& to);  // fails if `to` exists
[[nodiscard]] IoStatus Replace(const std::string& from, const std::string& to);
[[nodiscard]] IoStatus CreateDirectories(const std::string& path);
[[nodiscard]] IoStatus SyncDirectory(const std::string& path);

// The real file system's file, open for reading, when it is a regular file;
// null with a message otherwise. Opening never waits, so a named pipe or a
// device standing where an image or a save should be is refused at once.
std::FILE* OpenRegularFile(const std::string& path, std::string& error);

// An advisory lock on a folder (the real file system's), held while the
// object lives, so that two games never write one data folder at once. Only
// programs that ask for the lock are kept out.
class FolderLock {
 public:
  enum class State { Held, TakenElsewhere, Unavailable };
  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Never waits. Unavailable (with a message) when the folder cannot be
  // opened or its file system keeps no locks.
  State Take(const std::string& folder, std::string& error);
  void Release();
  bool Held() const { return m_Fd >= 0; }

 private:
  int m_Fd = -1;
};

// A name for a temporary file beside `path` that no other save uses: the
// path, ".tmp-", this process and a count of the names it made.
std::string UniqueTempPath(const std::string& path);
// Whether `name` is a temporary file name made from `fileName` by
// UniqueTempPath, or the plain ".tmp" name older versions used.
bool IsTempNameOf(std::string_view name, std::string_view fileName);

// Tests swap the implementation; nullptr restores the real one.
void SetFileSystem(IFileSystem* fs);
IFileSystem& Current();
}  // namespace Files

}  // namespace Velmora::Ossward::Engine
