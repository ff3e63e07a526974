/*
 * Implements file access on POSIX calls and std::filesystem, reporting failures as messages. The
 * free functions in Files forward to the current file system, which is the one given to
 * SetFileSystem or else the single real one. Real reads share an opener that accepts regular files
 * only, and real writes share a helper that always starts a new file. FolderLock and
 * OpenRegularFile go straight to the operating system, so an override does not affect them. To
 * keep the old contents until new ones are complete, a caller writes durably to a path from
 * UniqueTempPath, then calls Replace, then SyncDirectory on the folder.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

namespace Velmora::Ossward::Engine {
namespace fs = std::filesystem;

namespace {

std::string Describe(const std::string& what, const std::string& path, const std::error_code& ec) {
  return what + " " + path + ": " + ec.message();
}

std::string ErrnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

// Removes whatever entry stands at the path (a link is removed, not
// followed) and creates a new file there that no one else can have opened.
IoStatus CreateFresh(const std::string& path, int& fd) {
  // ENOENT only means there was nothing to remove.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    return IoStatus::Fail("cannot create " + path + ": " + ErrnoText(errno));
  // O_EXCL makes the open fail if an entry appeared at the path after the unlink, instead of
  // opening that entry.
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return IoStatus::Fail("cannot create " + path + ": " + ErrnoText(errno));
  return IoStatus::Ok();
}

// Loops because write may take fewer bytes than asked: if 65536 of 100000 go out, the next call
// asks for 34464 from offset 65536. The descriptor stays open on success and on failure, so
// closing it is the caller's job.
IoStatus WriteAll(int fd, const std::string& path, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoStatus::Fail("cannot write " + path + ": " + ErrnoText(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  return IoStatus::Ok();
}

// Flushes when asked, then closes; either failing fails the write.
IoStatus Finish(int fd, const std::string& path, bool durable) {
  if (durable && ::fsync(fd) != 0) {
    // Saved first, since close can overwrite errno.
    const int e = errno;
    ::close(fd);
    return IoStatus::Fail("cannot flush " + path + ": " + ErrnoText(e));
  }
  // Some file systems report a delayed write error only at close, so the result counts. The
  // descriptor is not closed a second time, as its number may already belong to another file.
  if (::close(fd) != 0) return IoStatus::Fail("cannot close " + path + ": " + ErrnoText(errno));
  return IoStatus::Ok();
}

// Opens a file for reading only when it is a regular one. The open itself
// never waits: a named pipe or a device put where a save file should be
// would otherwise block until someone writes to it, which may be never.
int OpenReadOnly(const std::string& path, struct stat& st, std::string& why, bool* missing) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int e = errno;
    // No such entry, or a file where a folder of the path should be:
    // either way nothing can exist there.
    if (missing) *missing = e == ENOENT || e == ENOTDIR;
    why = "cannot open " + path + ": " + ErrnoText(e);
    return -1;
  }
  // Asks about the open descriptor, not the path, so the type checked belongs to the very file
  // that will be read even if the path changes meanwhile.
  if (::fstat(fd, &st) != 0) {
    why = "cannot read " + path + ": " + ErrnoText(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "cannot read " + path + (S_ISDIR(st.st_mode) ? ": it is a directory" : ": it is not a regular file");
    ::close(fd);
    return -1;
  }
  // Reads of a regular file never wait anyway; clearing the flag keeps
  // them plain on every file system.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

class PosixFileSystem final : public IFileSystem {
 public:
  bool Exists(const std::string& path) override {
    std::error_code ec;
    // A path that cannot be examined, for instance for lack of permission, reads as absent.
    return fs::exists(path, ec) && !ec;
  }

  IoResult<std::string> ReadAllText(const std::string& path) override {
    return ReadAllTextUpTo(path, std::numeric_limits<std::size_t>::max());
  }

  IoResult<std::string> ReadAllTextUpTo(const std::string& path, std::size_t limit) override {
    IoResult<std::string> r;
    struct stat st {};
    const int fd = OpenReadOnly(path, st, r.message, &r.missing);
    if (fd < 0) return r;
    const auto tooLarge = [&] {
      return "cannot read " + path + ": it is larger than the limit of " + std::to_string(limit) + " bytes";
    };
    // Refuses a file known to be too large before reading it. The size is only a first hint: some
    // special files report 0 yet have contents, so the loop below reads to the end regardless.
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > limit) {
      r.message = tooLarge();
      ::close(fd);
      return r;
    }
    std::string text;
    try {
      if (st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
      char buf[65536];
      // text.size() never passes limit, so the subtraction below cannot wrap. With a limit of 10
      // and 8 bytes held there is room for 2, and a read of 3 is refused.
      for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
          if (errno == EINTR) continue;
          r.message = "cannot read " + path + ": " + ErrnoText(errno);
          ::close(fd);
          return r;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (static_cast<std::size_t>(n) > limit - text.size()) {
          r.message = tooLarge();
          ::close(fd);
          return r;
        }
        text.append(buf, static_cast<std::size_t>(n));
      }
    } catch (const std::bad_alloc&) {
      r.message = "cannot read " + path + ": out of memory";
      ::close(fd);
      return r;
    }
    ::close(fd);
    // Drops a UTF-8 byte order mark, so parsers see the text's first real character. Its three
    // bytes have already counted towards the limit.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
      text.erase(0, 3);
    }
    r.value = std::move(text);
    return r;
  }

  // Any earlier file at the path is gone before the first byte is written, and a failed write
  // leaves the partial new file in place.
  IoStatus WriteAllText(const std::string& path, std::string_view text, bool durable) override {
    int fd = -1;
    if (auto s = CreateFresh(path, fd); !s) return s;
    if (auto s = WriteAll(fd, path, text.data(), text.size()); !s) {
      ::close(fd);
      return s;
    }
    return Finish(fd, path, durable);
  }

  IoStatus Copy(const std::string& from, const std::string& to) override {
    struct stat st {};
    std::string why;
    // Opened before the target is removed, so a missing or unreadable source leaves the target
    // untouched. Copying a file onto itself also works, because the open descriptor still reads
    // the unlinked contents.
    const int in = OpenReadOnly(from, st, why, nullptr);
    if (in < 0) return IoStatus::Fail("cannot copy " + from + " to " + to + ": " + why);
    int out = -1;
    if (auto s = CreateFresh(to, out); !s) {
      ::close(in);
      return IoStatus::Fail("cannot copy " + from + " to " + to + ": " + s.message);
    }
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(in, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int e = errno;
        ::close(in);
        ::close(out);
        return IoStatus::Fail("cannot copy " + from + " to " + to + ": " + ErrnoText(e));
      }
      if (n == 0) break;
      if (auto s = WriteAll(out, to, buf, static_cast<std::size_t>(n)); !s) {
        ::close(in);
        ::close(out);
        return IoStatus::Fail("cannot copy " + from + " to " + to + ": " + s.message);
      }
    }
    ::close(in);
    // The copy is not flushed to disk, and it gets the mode set by CreateFresh, not the source's.
    return Finish(out, to, false);
  }

  IoStatus Delete(const std::string& path) override {
    std::error_code ec;
    // Removing something that is not there sets no error, so deleting twice succeeds. An empty
    // folder is removed as well.
    fs::remove(path, ec);
    if (ec) return IoStatus::Fail(Describe("cannot delete", path, ec));
    return IoStatus::Ok();
  }

  IoStatus Move(const std::string& from, const std::string& to) override {
    std::error_code ec;
    // A rename alone would replace an existing file, so the target is looked for first.
    if (fs::exists(to, ec)) return IoStatus::Fail("cannot move " + from + " to " + to + ": the target exists");
    fs::rename(from, to, ec);
    if (ec) return IoStatus::Fail(Describe("cannot move " + from + " to", to, ec));
    return IoStatus::Ok();
  }

  // Replaces an existing target in one step, so a reader opening it finds either the old file or
  // the new one. Both paths must be on the same file system, or the rename fails.
  IoStatus Replace(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0)
      return IoStatus::Fail("cannot replace " + to + " with " + from + ": " + ErrnoText(errno));
    return IoStatus::Ok();
  }

  IoStatus CreateDirectories(const std::string& path) override {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return IoStatus::Fail(Describe("cannot create folder", path, ec));
    // An existing entry need not make create_directories fail, so this confirms that a folder
    // really stands at the path.
    if (!fs::is_directory(path, ec)) return IoStatus::Fail("cannot create folder " + path + ": not a folder");
    return IoStatus::Ok();
  }

  // Makes the folder's entries durable: a flushed file can still lose its new name in a power cut
  // until its folder is flushed too. An empty path means the current folder.
  IoStatus SyncDirectory(const std::string& path) override {
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return IoStatus::Fail("cannot open folder " + path + ": " + ErrnoText(errno));
    const int rc = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename itself stands.
    if (rc != 0 && e != EINVAL && e != EROFS)
      return IoStatus::Fail("cannot flush folder " + path + ": " + ErrnoText(e));
    return IoStatus::Ok();
  }

  IoResult<std::vector<std::string>> List(const std::string& folder) override {
    IoResult<std::vector<std::string>> r;
    std::error_code ec;
    // Gathered apart from the result, so a listing that fails part-way returns no names at all.
    // They are bare names in no particular order, subfolders included.
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      names.push_back(it->path().filename().string());
    if (ec) {
      r.missing = ec == std::errc::no_such_file_or_directory;
      r.message = Describe("cannot list", folder, ec);
      return r;
    }
    r.value = std::move(names);
    return r;
  }
};

// Not owned: whoever sets it must keep it alive until it is replaced or reset to null.
IFileSystem* s_Override = nullptr;

}  // namespace

// Fallback built on ReadAllText. The whole file is read before its size is checked, so the limit
// bounds what is returned, not the memory used.
IoResult<std::string> IFileSystem::ReadAllTextUpTo(const std::string& path, std::size_t limit) {
  IoResult<std::string> r = ReadAllText(path);
  if (r && r.value->size() > limit) {
    r.value.reset();
    r.message = "cannot read " + path + ": it is larger than the limit of " + std::to_string(limit) + " bytes";
  }
  return r;
}

// Lists the real disk, so an implementation that keeps its files elsewhere has to override this.
IoResult<std::vector<std::string>> IFileSystem::List(const std::string& folder) {
  return RealFileSystem().List(folder);
}

IFileSystem& RealFileSystem() {
  static PosixFileSystem real;
  return real;
}

namespace Files {
void SetFileSystem(IFileSystem* f) { s_Override = f; }
IFileSystem& Current() { return s_Override ? *s_Override : RealFileSystem(); }

// "saves" and "saves/" joined with "a.json" both give "saves/a.json". An empty folder gives the
// bare name, not "/a.json", which would point at the root.
std::string Combine(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string r(folder);
  if (r.back() != '/') r += '/';
  r += name;
  return r;
}
bool Exists(const std::string& p) { return Current().Exists(p); }
IoResult<std::string> ReadAllText(const std::string& p) { return Current().ReadAllText(p); }
IoResult<std::string> ReadAllTextUpTo(const std::string& p, std::size_t limit) {
  return Current().ReadAllTextUpTo(p, limit);
}
IoResult<std::vector<std::string>> List(const std::string& folder) { return Current().List(folder); }
IoStatus WriteAllText(const std::string& p, std::string_view t, bool durable) {
  return Current().WriteAllText(p, t, durable);
}
IoStatus Copy(const std::string& a, const std::string& b) { return Current().Copy(a, b); }
IoStatus Delete(const std::string& p) { return Current().Delete(p); }
IoStatus Move(const std::string& a, const std::string& b) { return Current().Move(a, b); }
IoStatus Replace(const std::string& a, const std::string& b) { return Current().Replace(a, b); }
IoStatus CreateDirectories(const std::string& p) { return Current().CreateDirectories(p); }
IoStatus SyncDirectory(const std::string& p) { return Current().SyncDirectory(p); }

FolderLock::State FolderLock::Take(const std::string& folder, std::string& error) {
  // Any lock already held is dropped first, even if taking the new one then fails.
  Release();
  // O_CLOEXEC matters here: a program started by this process would otherwise inherit the
  // descriptor and keep the lock alive after Release.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open folder " + folder + ": " + ErrnoText(errno);
    return State::Unavailable;
  }
  // LOCK_NB returns at once instead of waiting. The lock belongs to this particular open, so a
  // second FolderLock on the same folder is refused even within one process.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    if (e == EINTR) continue;
    ::close(fd);
    error = "cannot lock folder " + folder + ": " + ErrnoText(e);
    return e == EWOULDBLOCK ? State::TakenElsewhere : State::Unavailable;
  }
  m_Fd = fd;
  return State::Held;
}

void FolderLock::Release() {
  if (m_Fd < 0) return;
  ::close(m_Fd);  // closing the only descriptor drops the lock
  m_Fd = -1;
}

// The process id separates running processes and the counter separates calls: the first call in
// process 812 for "a.json" gives "a.json.tmp-812-1". The result stays in the same folder, as the
// rename in Replace needs.
std::string UniqueTempPath(const std::string& path) {
  static std::atomic<unsigned long> s_Made{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++s_Made);
}

// For "a.json" this accepts "a.json.tmp" and "a.json.tmp-812-1", but not "a.json" itself or
// "a.json.tmpx".
bool IsTempNameOf(std::string_view name, std::string_view fileName) {
  if (!name.starts_with(fileName)) return false;
  const std::string_view rest = name.substr(fileName.size());
  return rest == ".tmp" || rest.starts_with(".tmp-");
}

// The caller owns the returned stream, and fclose also closes the descriptor. When fdopen fails it
// has not taken the descriptor over, so it is closed here.
std::FILE* OpenRegularFile(const std::string& path, std::string& error) {
  struct stat st {};
  const int fd = OpenReadOnly(path, st, error, nullptr);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    error = "cannot read " + path + ": " + ErrnoText(errno);
    ::close(fd);
  }
  return file;
}
}  // namespace Files

}  // namespace Velmora::Ossward::Engine
