#pragma once
// Registers every component the engine itself provides (widgets, physics, cameras, meshes,
// sound), so scene data can name them. Call once before loading a scene.

namespace tw {
void RegisterPlatformTypes();
}  // namespace tw
