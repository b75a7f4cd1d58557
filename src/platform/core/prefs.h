#pragma once
// The persisted integer preferences the game's progress lives in.
// A key that was never written reads as 0, or as the default the reader passes.

#include <map>
#include <string>

namespace tw {

class Prefs {
 public:
  virtual ~Prefs() = default;
  virtual int GetInt(const std::string& key, int fallback) const = 0;
  int GetInt(const std::string& key) const { return GetInt(key, 0); }
  // Stored at once: a later read sees it, and a process killed after the call returns keeps it.
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual std::map<std::string, int> All() const = 0;
};

// Keeps values for the life of the process only (tests, `--prefs :memory:`).
class MemoryPrefs : public Prefs {
 public:
  int GetInt(const std::string& key, int fallback) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  void SetInt(const std::string& key, int value) override { values_[key] = value; }
  bool HasKey(const std::string& key) const override { return values_.contains(key); }
  std::map<std::string, int> All() const override { return values_; }

 private:
  std::map<std::string, int> values_;
};

}  // namespace tw
