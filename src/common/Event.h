#pragma once
// Multicast callbacks shared by the game and the runtime.
//
// Semantics the screens rely on:
// - handlers run synchronously, in subscription order;
// - a handler added during a Raise is not called by that Raise;
// - a handler removed during a Raise is skipped (its object may already be
//   gone), and removed slots are compacted when the outermost Raise ends;
// - a Connection outlives its Event safely: it only holds a weak reference.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Velmora::Ossward {

// Where an exception escaping an event handler is reported. The runtime
// points this at its warning log; a handler that throws never takes the
// raise, or the frame, down with it.
using EventErrorReporter = void (*)(const char* what);

namespace Detail {
inline EventErrorReporter s_EventErrorReporter = nullptr;
inline void ReportEventError(const char* what) {
  if (s_EventErrorReporter)
    s_EventErrorReporter(what);
  else
    std::fprintf(stderr, "[warning] an event handler failed: %s\n", what);
}

}  // namespace Detail

inline void SetEventErrorReporter(EventErrorReporter reporter) { Detail::s_EventErrorReporter = reporter; }

namespace Detail {
struct EventCore {
  virtual ~EventCore() = default;
  virtual void DisconnectSlot(std::uint64_t id) = 0;
  virtual bool IsSlotConnected(std::uint64_t id) const = 0;
};
}  // namespace Detail

class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<Detail::EventCore> core, std::uint64_t id) : m_Core(std::move(core)), m_Id(id) {}
  void Disconnect() {
    if (auto core = m_Core.lock()) core->DisconnectSlot(m_Id);
    m_Core.reset();
  }
  bool Connected() const {
    auto core = m_Core.lock();
    return core && core->IsSlotConnected(m_Id);
  }

 private:
  std::weak_ptr<Detail::EventCore> m_Core;
  std::uint64_t m_Id = 0;
};

// Disconnects in its destructor, so a destroyed subscriber is never called.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : m_Connection(std::move(c)) {}  // NOLINT: implicit on purpose
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ScopedConnection(ScopedConnection&& o) noexcept : m_Connection(std::exchange(o.m_Connection, {})) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      m_Connection.Disconnect();
      m_Connection = std::exchange(o.m_Connection, {});
    }
    return *this;
  }
  ScopedConnection& operator=(Connection c) {
    m_Connection.Disconnect();
    m_Connection = std::move(c);
    return *this;
  }
  ~ScopedConnection() { m_Connection.Disconnect(); }
  void Disconnect() { m_Connection.Disconnect(); }
  bool Connected() const { return m_Connection.Connected(); }
  Connection Release() { return std::exchange(m_Connection, {}); }

 private:
  Connection m_Connection;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : m_Core(std::make_shared<Core>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Connection Connect(Handler h) {
    const auto id = m_Core->Append(std::move(h), nullptr, nullptr);
    return Connection(m_Core, id);
  }

  // Identity is (target, method), so the same pair can be removed later
  // without keeping a token.
  template <class T>
  void Add(T* target, void (T::*method)(Args...)) {
    m_Core->Append([target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); }, target,
                   MethodKey(method));
  }
  template <class T>
  void Remove(T* target, void (T::*method)(Args...)) {
    m_Core->RemoveFirst(target, MethodKey(method));
  }

  void Raise(Args... args) { m_Core->Raise(args...); }
  bool HasSubscribers() const { return m_Core->LiveCount() > 0; }
  void Clear() { m_Core->Clear(); }

 private:
  template <class M>
  static std::shared_ptr<const void> MethodKey(M method) {
    // Member pointers have no portable ordering; compare their bytes.
    auto bytes = std::make_shared<std::vector<unsigned char>>(sizeof(M));
    std::memcpy(bytes->data(), &method, sizeof(M));
    return bytes;
  }

  struct Slot {
    std::uint64_t id;
    Handler handler;
    const void* target;
    std::shared_ptr<const void> method;
    bool live;
  };

  struct Core final : Detail::EventCore {
    std::vector<Slot> slots;
    std::uint64_t nextId = 1;
    int depth = 0;
    bool dirty = false;

    std::uint64_t Append(Handler h, const void* target, std::shared_ptr<const void> method) {
      const auto id = nextId++;
      slots.push_back(Slot{id, std::move(h), target, std::move(method), true});
      return id;
    }
    void Kill(std::size_t i) {
      slots[i].live = false;
      if (depth > 0) {
        dirty = true;
      } else {
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    void RemoveFirst(const void* target, const std::shared_ptr<const void>& method) {
      const auto& key = *static_cast<const std::vector<unsigned char>*>(method.get());
      for (std::size_t i = 0; i < slots.size(); ++i) {
        auto& s = slots[i];
        if (!s.live || s.target != target || !s.method) continue;
        if (*static_cast<const std::vector<unsigned char>*>(s.method.get()) == key) {
          Kill(i);
          return;
        }
      }
    }
    void DisconnectSlot(std::uint64_t id) override {
      for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].id == id && slots[i].live) {
          Kill(i);
          return;
        }
      }
    }
    bool IsSlotConnected(std::uint64_t id) const override {
      for (const auto& s : slots)
        if (s.id == id) return s.live;
      return false;
    }
    std::size_t LiveCount() const {
      std::size_t n = 0;
      for (const auto& s : slots) n += s.live ? 1 : 0;
      return n;
    }
    void Clear() {
      for (std::size_t i = slots.size(); i-- > 0;) Kill(i);
    }
    void Raise(Args&... args) {
      const std::size_t count = slots.size();  // handlers added now are not called
      ++depth;
      struct Guard {
        Core& c;
        ~Guard() {
          if (--c.depth == 0 && c.dirty) {
            std::erase_if(c.slots, [](const Slot& s) { return !s.live; });
            c.dirty = false;
          }
        }
      } guard{*this};
      for (std::size_t i = 0; i < count && i < slots.size(); ++i) {
        if (!slots[i].live) continue;
        // Copy: the handler may disconnect itself, which must not destroy
        // the callable while it runs.
        Handler h = slots[i].handler;
        try {
          h(args...);
        } catch (const std::exception& e) {
          Detail::ReportEventError(e.what());
        } catch (...) {
          Detail::ReportEventError("unknown exception");
        }
      }
    }
  };

  std::shared_ptr<Core> m_Core;
};

}  // namespace Velmora::Ossward
