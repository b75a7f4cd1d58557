#pragma once
// Opening a web page in the system browser (rating page, more apps, privacy policy). Only http
// and https links are ever handed on, to SDL_OpenURL (the platform's opener, never a shell);
// anything else is logged as an error and nothing runs. A device with no opener says so, for
// the game to tell the player. Headless runs only log the link. The last link asked for is kept
// so play scripts and tests can check it.

#include <string>
#include <string_view>

namespace tw {

// An http or https link (scheme in any case) with something after "//" and no control
// characters or spaces.
bool IsWebLink(std::string_view url);

enum class LinkResult {
  kOpened,     // handed to the opener (or, while only logging, acceptable)
  kRefused,    // not a web link: nothing runs
  kNoBrowser,  // nothing on this device can open it
};
LinkResult OpenLink(std::string_view url);

// With true, links are logged and never opened: headless runs and tests.
void SetLinksLogOnly(bool logOnly);
// With true, every web link finds no browser, as on a device without one; nothing runs. For
// play scripts and tests, which must never start a browser.
void SetNoBrowser(bool none);

// The last link OpenLink was asked for, refused or not; empty before the first.
const std::string& LastLinkAsked();

}  // namespace tw
