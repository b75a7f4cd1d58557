#pragma once
// The persisted integer preferences the game's progress lives in.
// A key that was never written reads as 0, or as the default the reader passes.

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tw {

class Prefs {
 public:
  virtual ~Prefs() = default;
  virtual int GetInt(const std::string& key, int fallback) const = 0;
  int GetInt(const std::string& key) const { return GetInt(key, 0); }
  // Stored at once: a later read sees it, and a process killed after the call returns keeps it,
  // unless a transaction is open or the store cannot save right now (see SaveProblem).
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual std::map<std::string, int> All() const = 0;

  // Writes between the outermost BeginTransaction and its EndTransaction reach the disk together
  // or not at all. Use PrefsTransaction rather than calling these.
  virtual void BeginTransaction() {}
  virtual void EndTransaction() {}
  // The engine calls this once a frame: another try for writes the disk refused.
  virtual void RetryPendingWrites() {}
  // Why progress cannot be saved right now, for the player; empty while it can.
  virtual std::string SaveProblem() const { return {}; }

  // Recorded flights, kept beside the progress under names of their own ("last.2.1"), never as
  // progress values: each is one block of bytes, written at once and on its own. A store that
  // cannot save keeps them for this run only.
  virtual void KeepRecording(const std::string& name, const std::string& bytes) {
    recordings_[name] = bytes;
  }
  virtual std::optional<std::string> FindRecording(const std::string& name) {
    auto it = recordings_.find(name);
    if (it == recordings_.end()) return std::nullopt;
    return it->second;
  }
  // A recording the game cannot read goes out of the way, as a bad row does: it is never offered
  // again, and what it held is kept (with `why`) for whoever wants to look at it.
  virtual void SetRecordingAside(const std::string& name, const std::string& why) {
    (void)why;
    recordings_.erase(name);
  }

  // Changes whenever a value may have changed, and is never the same for two stores (nor 0): a
  // reader that keeps what it read (the flight's settings, read every physics step) reads again
  // only when this differs from the revision it read at.
  virtual uint64_t Revision() const { return revision_; }

 protected:
  // Implementations call this whenever their values change.
  void Touch() { revision_ = NextRevision(); }
  // The recordings of a store that keeps them in memory, or that its disk has not taken yet.
  std::map<std::string, std::string> recordings_;

 private:
  static uint64_t NextRevision() {
    static std::atomic<uint64_t> last{0};
    return ++last;
  }
  uint64_t revision_ = NextRevision();
};

// The writes of one game event (a completed level: award, advance, unlock, rate-us count), so
// that a kill in the middle cannot keep half of them.
class PrefsTransaction {
 public:
  explicit PrefsTransaction(Prefs& prefs) : prefs_(prefs) { prefs_.BeginTransaction(); }
  ~PrefsTransaction() { prefs_.EndTransaction(); }
  PrefsTransaction(const PrefsTransaction&) = delete;
  PrefsTransaction& operator=(const PrefsTransaction&) = delete;

 private:
  Prefs& prefs_;
};

// Keeps values for the life of the process only (tests, `--prefs :memory:`).
class MemoryPrefs : public Prefs {
 public:
  int GetInt(const std::string& key, int fallback) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  void SetInt(const std::string& key, int value) override {
    values_[key] = value;
    Touch();
  }
  bool HasKey(const std::string& key) const override { return values_.contains(key); }
  std::map<std::string, int> All() const override { return values_; }

 private:
  std::map<std::string, int> values_;
};

}  // namespace tw
