#include "platform/os/browser.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/os/backend/sdl_library.h"

namespace tw {
namespace {

struct BrowserState {
  bool logOnly = false;
  bool noBrowser = false;
  std::string lastLink;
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

// On the Linux desktop SDL hands the link to xdg-open in a process of its own and reports success
// whether or not that exists, so it is looked for on the PATH first, as the exec would.
bool OpenerFound() {
#if defined(__linux__) && !defined(__ANDROID__)
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    const size_t colon = std::min(dirs.find(':'), dirs.size());
    const std::string_view dir = dirs.substr(0, colon);
    const std::string opener = std::string(dir.empty() ? "." : dir) + "/xdg-open";
    if (access(opener.c_str(), X_OK) == 0) return true;
    dirs.remove_prefix(std::min(colon + 1, dirs.size()));
  }
  return false;
#else
  return true;  // the system's own call answers for itself
#endif
}

LinkResult NoBrowser(std::string_view url) {
  LogError("no browser found to open " + std::string(url));
  return LinkResult::kNoBrowser;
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

LinkResult OpenLink(std::string_view url) {
  State().lastLink = std::string(url);
  if (!IsWebLink(url)) {
    LogError("refused to open \"" + Printable(url) + "\": only http and https links are opened");
    return LinkResult::kRefused;
  }
  Log("open link " + std::string(url));
  if (State().noBrowser) return NoBrowser(url);
  if (State().logOnly) return LinkResult::kOpened;
  if (!OpenerFound()) return NoBrowser(url);
  // SDL starts the platform's opener (xdg-open, open, the Android or iOS intent) without a shell
  // and does not wait for the browser.
  std::string error;
  const SdlLibrary* sdl = LoadSdl(error);
  if (!sdl) {
    LogError("could not open the link: cannot load SDL (" + error + ")");
    return LinkResult::kNoBrowser;
  }
  if (sdl->OpenURL(State().lastLink.c_str()) != 0) {
    LogError(std::string("could not open the link: ") + sdl->GetError());
    return LinkResult::kNoBrowser;
  }
  return LinkResult::kOpened;
}

void SetLinksLogOnly(bool logOnly) {
  State().logOnly = logOnly;
}

void SetNoBrowser(bool none) {
  State().noBrowser = none;
}

const std::string& LastLinkAsked() {
  return State().lastLink;
}

}  // namespace tw
