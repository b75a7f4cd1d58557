/*
 * Enters the platform's component classes in the global TypeRegistry, each under the name that
 * scene data uses for it. Most are registered directly, while the physics and audio groups are
 * added by functions of their own, called in the middle of the list.
 */
#include "platform/platform_types.h"

#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"
#include "platform/input/action_controls.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_agent.h"
#include "platform/physics/traffic_mover.h"
#include "platform/render/animation.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/shadow.h"
#include "platform/render/terrain.h"
#include "platform/ui/below_banner.h"
#include "platform/ui/control_words.h"
#include "platform/ui/dialog.h"
#include "platform/ui/instruments.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_rect.h"

namespace tw {

void RegisterPlatformTypes() {
  // RegisterPhysicsTypes fetches this same global registry itself, which is why it takes no
  // argument.
  TypeRegistry& r = TypeRegistry::Global();
  r.Register<Text>("Text");
  r.Register<Slider>("Slider");
  r.Register<Image>("Image");
  r.Register<Button>("Button");
  r.Register<Dialog>("Dialog");
  r.Register<Hint>("Hint");
  r.Register<ControlWords>("ControlWords");
  // Adds RigidBody, Collider and WheelCollider.
  RegisterPhysicsTypes();
  r.Register<FollowCamera>("FollowCamera");
  RegisterAudioTypes();
  r.Register<UiRect>("UiRect");
  r.Register<BelowBanner>("BelowBanner");
  r.Register<WorldMarker>("WorldMarker");
  r.Register<Horizon>("Horizon");
  r.Register<ActionButton>("ActionButton");
  r.Register<ActionSlider>("ActionSlider");
  r.Register<Camera>("Camera");
  r.Register<Mesh>("Mesh");
  r.Register<DirectionalLight>("DirectionalLight");
  r.Register<Animation>("Animation");
  r.Register<Animator>("Animator");
  // NavAgent and TrafficMover sit in the physics directory, but RegisterPhysicsTypes does not
  // cover them, so they are registered here.
  r.Register<NavAgent>("NavAgent");
  r.Register<TrafficMover>("TrafficMover");
  r.Register<Terrain>("Terrain");
  r.Register<Shadow>("Shadow");
}

}  // namespace tw
