#include "platform/os/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/core/log.h"

extern char** environ;

namespace tw {
namespace {

struct BrowserState {
  bool logOnly = false;
  std::string lastLink;
  std::vector<pid_t> openers;  // started and not yet reaped
};

BrowserState& State() {
  static BrowserState state;
  return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

// A space or control character could split or disguise the link on its way to the opener.
bool HasUnsafeCharacter(std::string_view url) {
  return std::any_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

#if defined(__APPLE__)
constexpr const char* kOpener = "open";
#else
constexpr const char* kOpener = "xdg-open";
#endif

bool SpawnOpener(const std::string& url) {
  std::string opener = kOpener;
  char* argv[] = {opener.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, kOpener, nullptr, nullptr, argv, environ);
  if (error != 0) {
    LogError(std::string("could not start ") + kOpener + ": " + std::strerror(error));
    return false;
  }
  State().openers.push_back(pid);
  return true;
}

// Openers usually hand the link on and end quickly, but some wait for the browser: they are
// reaped later instead of holding up the frame.
void ReapOpeners() {
  auto& pids = State().openers;
  std::erase_if(pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Control characters are shown as \xNN so a hostile link cannot forge log lines.
std::string Printable(std::string_view url) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool IsWebLink(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else
    return false;
  return !rest.empty() && rest.front() != '/' && !HasUnsafeCharacter(url);
}

bool OpenLink(std::string_view url) {
  State().lastLink = std::string(url);
  if (!IsWebLink(url)) {
    LogError("refused to open \"" + Printable(url) + "\": only http and https links are opened");
    return false;
  }
  Log("open link " + std::string(url));
  if (State().logOnly) return true;
  ReapOpeners();
  return SpawnOpener(State().lastLink);
}

void SetLinksLogOnly(bool logOnly) {
  State().logOnly = logOnly;
}

const std::string& LastLinkAsked() {
  return State().lastLink;
}

}  // namespace tw
