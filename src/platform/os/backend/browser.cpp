#include "platform/os/browser.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/os/backend/sdl_library.h"

namespace tw {
namespace {

struct BrowserState {
  bool logOnly = false;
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
  // SDL starts the platform's opener (xdg-open, open, the Android or iOS intent) without a shell
  // and does not wait for the browser.
  std::string error;
  const SdlLibrary* sdl = LoadSdl(error);
  if (!sdl) {
    LogError("could not open the link: cannot load SDL (" + error + ")");
    return false;
  }
  if (sdl->OpenURL(State().lastLink.c_str()) != 0) {
    LogError(std::string("could not open the link: ") + sdl->GetError());
    return false;
  }
  return true;
}

void SetLinksLogOnly(bool logOnly) {
  State().logOnly = logOnly;
}

const std::string& LastLinkAsked() {
  return State().lastLink;
}

}  // namespace tw
