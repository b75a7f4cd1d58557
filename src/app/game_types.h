#pragma once

// Makes every component the game's scene data may name known to the loader and to bindings.
void RegisterGameTypes();
