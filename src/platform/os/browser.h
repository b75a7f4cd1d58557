#pragma once
// Opening a web page in the system browser (rating page, more apps, privacy policy). Only http
// and https links are ever handed on, to SDL_OpenURL (the platform's opener, never a shell);
// anything else is logged as an error and nothing runs. Headless runs only log the link. The last
// link asked for is kept so play scripts and tests can check it.

#include <string>
#include <string_view>

namespace tw {

// An http or https link (scheme in any case) with something after "//" and no control
// characters or spaces.
bool IsWebLink(std::string_view url);

// True when the link was handed to the opener (or, while only logging, when it was acceptable).
bool OpenLink(std::string_view url);

// With true, links are logged and never opened: headless runs and tests.
void SetLinksLogOnly(bool logOnly);

// The last link OpenLink was asked for, refused or not; empty before the first.
const std::string& LastLinkAsked();

}  // namespace tw
