#include "engine/core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Velmora::Ossward::Engine {
namespace fs = std::filesystem;

namespace {

std::string Describe(const std::string& what, const std::string& path, const std::error_code& ec) {
  return what + " " + path + ": " + ec.message();
}

std::string ErrnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

class PosixFileSystem final : public IFileSystem {
 public:
  bool Exists(const std::string& path) override {
    std::error_code ec;
    return fs::exists(path, ec) && !ec;
  }

  IoResult<std::string> ReadAllText(const std::string& path) override {
    IoResult<std::string> r;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      r.message = "cannot read " + path + ": it is a directory";
      return r;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      r.message = "cannot open " + path + ": " + ErrnoText(errno);
      return r;
    }
    std::string text;
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        r.message = "cannot read " + path + ": " + ErrnoText(errno);
        ::close(fd);
        return r;
      }
      if (n == 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
      text.erase(0, 3);
    }
    r.value = std::move(text);
    return r;
  }

  IoStatus WriteAllText(const std::string& path, std::string_view text, bool durable) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return IoStatus::Fail("cannot create " + path + ": " + ErrnoText(errno));
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        ::close(fd);
        return IoStatus::Fail("cannot write " + path + ": " + ErrnoText(e));
      }
      done += static_cast<std::size_t>(n);
    }
    if (durable && ::fsync(fd) != 0) {
      const int e = errno;
      ::close(fd);
      return IoStatus::Fail("cannot flush " + path + ": " + ErrnoText(e));
    }
    if (::close(fd) != 0) return IoStatus::Fail("cannot close " + path + ": " + ErrnoText(errno));
    return IoStatus::Ok();
  }

  IoStatus Copy(const std::string& from, const std::string& to) override {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return IoStatus::Fail(Describe("cannot copy " + from + " to", to, ec));
    return IoStatus::Ok();
  }

  IoStatus Delete(const std::string& path) override {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return IoStatus::Fail(Describe("cannot delete", path, ec));
    return IoStatus::Ok();
  }

  IoStatus Move(const std::string& from, const std::string& to) override {
    std::error_code ec;
    if (fs::exists(to, ec)) return IoStatus::Fail("cannot move " + from + " to " + to + ": the target exists");
    fs::rename(from, to, ec);
    if (ec) return IoStatus::Fail(Describe("cannot move " + from + " to", to, ec));
    return IoStatus::Ok();
  }

  IoStatus Replace(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0)
      return IoStatus::Fail("cannot replace " + to + " with " + from + ": " + ErrnoText(errno));
    return IoStatus::Ok();
  }

  IoStatus CreateDirectories(const std::string& path) override {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return IoStatus::Fail(Describe("cannot create folder", path, ec));
    if (!fs::is_directory(path, ec)) return IoStatus::Fail("cannot create folder " + path + ": not a folder");
    return IoStatus::Ok();
  }

  IoStatus SyncDirectory(const std::string& path) override {
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return IoStatus::Fail("cannot open folder " + path + ": " + ErrnoText(errno));
    const int rc = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename itself stands.
    if (rc != 0 && e != EINVAL && e != EROFS) return IoStatus::Fail("cannot flush folder " + path + ": " + ErrnoText(e));
    return IoStatus::Ok();
  }
};

IFileSystem* s_Override = nullptr;

}  // namespace

IFileSystem& RealFileSystem() {
  static PosixFileSystem real;
  return real;
}

namespace Files {
void SetFileSystem(IFileSystem* f) { s_Override = f; }
IFileSystem& Current() { return s_Override ? *s_Override : RealFileSystem(); }

std::string Combine(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string r(folder);
  if (r.back() != '/') r += '/';
  r += name;
  return r;
}
bool Exists(const std::string& p) { return Current().Exists(p); }
IoResult<std::string> ReadAllText(const std::string& p) { return Current().ReadAllText(p); }
IoStatus WriteAllText(const std::string& p, std::string_view t, bool durable) {
  return Current().WriteAllText(p, t, durable);
}
IoStatus Copy(const std::string& a, const std::string& b) { return Current().Copy(a, b); }
IoStatus Delete(const std::string& p) { return Current().Delete(p); }
IoStatus Move(const std::string& a, const std::string& b) { return Current().Move(a, b); }
IoStatus Replace(const std::string& a, const std::string& b) { return Current().Replace(a, b); }
IoStatus CreateDirectories(const std::string& p) { return Current().CreateDirectories(p); }
IoStatus SyncDirectory(const std::string& p) { return Current().SyncDirectory(p); }
}  // namespace Files

}  // namespace Velmora::Ossward::Engine
