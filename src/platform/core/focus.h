#pragma once
// Tells the running behaviours that the game lost or regained the player's attention.

namespace tw {

class Engine;

void SendApplicationFocus(Engine& engine, bool hasFocus);

}  // namespace tw
