/*
 * Fills the process-wide type registry that scene loading and bindings look components up in. One
 * function does all the work: it registers the platform's types, then adds the game's own, each as
 * a C++ class paired with the text name that scene data uses for it. The includes are needed
 * because the registry's template is instantiated per class and so needs its full definition.
 * Nothing is returned and no state is held here, so the registry itself is the only result, and it
 * must be filled before a scene that names these types is loaded.
 */
#include "app/game_types.h"

#include "ads/admob_event.h"
#include "ads/ads_buttoncalling.h"
#include "ads/ads_manager.h"
#include "ads/applovin_custom_events.h"
#include "ads/chartboost_event.h"
#include "ads/vexel_ads_event_listener.h"
#include "controls/aeroplane_user_control_4axis.h"
#include "controls/bus_user_control.h"
#include "controls/game_control.h"
#include "controls/gear_readout.h"
#include "controls/throttle_readout.h"
#include "level/aeroplane_controller.h"
#include "level/air_craft_working.h"
#include "level/approach_cue.h"
#include "level/brake_cue.h"
#include "level/game_complete_script.h"
#include "level/ghost_flight.h"
#include "level/goal_marker.h"
#include "level/lesson_hints.h"
#include "level/level_manager.h"
#include "level/level_set_for_mode.h"
#include "level/replay_camera.h"
#include "level/replay_controls.h"
#include "level/run_recorder.h"
#include "level/timeer_script.h"
#include "level/vehicle_manager.h"
#include "level/wheel_brakes.h"
#include "menus/level_selection_script.h"
#include "menus/main_menu_scipt.h"
#include "menus/mode_selection.h"
#include "menus/press_feedback.h"
#include "menus/settings_screen.h"
#include "menus/show_in_modes.h"
#include "menus/turntable.h"
#include "menus/vehicle_selection.h"
#include "platform/platform_types.h"
#include "platform/ui/ui.h"
#include "presentation/attitude_indicator.h"
#include "presentation/camera_controller.h"
#include "presentation/rotate_coin.h"
#include "presentation/rotate_tyres.h"
#include "presentation/sky_palette.h"
#include "presentation/smooth_follow1.h"
#include "presentation/sound_manager.h"
#include "presentation/speedo_meter_working.h"
#include "presentation/star_rotation.h"
#include "presentation/text_typing.h"
#include "state/constants.h"
#include "state/sound_volumes.h"
#include "traffic/character_movement.h"
#include "traffic/check_signal_for_player.h"
#include "traffic/check_signals.h"
#include "traffic/checkparking.h"
#include "traffic/chowk_signal_manager.h"
#include "traffic/detect_player_ahead.h"
#include "traffic/parking_anim_script.h"
#include "traffic/passenger_drop_movement.h"
#include "traffic/red_light_cue.h"
#include "traffic/shuttle_map.h"
#include "traffic/shuttle_shift.h"
#include "traffic/trafic_car_manager.h"

// To add a component, include its header above and add one line here. A class that is compiled in
// but has no line cannot be named by scene data through this registry.
void RegisterGameTypes() {
  // The platform's types are registered from here as well, so a caller needs this one call to have
  // both sets.
  tw::RegisterPlatformTypes();
  // Global returns the shared registry by reference. Binding it with & matters, as the entries
  // must go into that one object.
  tw::TypeRegistry& r = tw::TypeRegistry::Global();
  // The template argument picks the class and the string is the name it is found by. Nothing ties
  // the two together at compile time, so renaming a class leaves the string as it was. That keeps
  // existing scene data loading, while changing the string breaks any data that still uses the old
  // name.
  r.Register<Constants>("Constants");
  r.Register<LevelManager>("LevelManager");
  r.Register<LessonHints>("LessonHints");
  r.Register<AdsManager>("AdsManager");
  r.Register<AdmobEvent>("AdmobEvent");
  r.Register<ChartboostEvent>("ChartboostEvent");
  r.Register<VexelAdsEventListener>("VexelAdsEventListener");
  r.Register<ApplovinCustomEvents>("ApplovinCustomEvents");
  r.Register<AdsButtoncalling>("AdsButtoncalling");
  r.Register<AeroplaneController>("AeroplaneController");
  r.Register<SpeedoMeterWorking>("SpeedoMeterWorking");
  r.Register<ThrottleReadout>("ThrottleReadout");
  r.Register<WheelBrakes>("WheelBrakes");
  r.Register<SmoothFollow1>("SmoothFollow1");
  r.Register<CameraController>("CameraController");
  r.Register<SoundManager>("SoundManager");
  // The spelling is part of the name: class, header and string all read "Scipt", and correcting
  // the string alone would cut off scene data written with it.
  r.Register<MainMenuScipt>("MainMenuScipt");
  r.Register<ModeSelection>("ModeSelection");
  r.Register<LevelSelectionScript>("LevelSelectionScript");
  // Some names start with a small letter, here and further down. They match their classes exactly,
  // and a tidied capital would be a different name.
  r.Register<vehicleSelection>("vehicleSelection");
  r.Register<ShowInModes>("ShowInModes");
  r.Register<Turntable>("Turntable");
  r.Register<PressFeedback>("PressFeedback");
  r.Register<GameCompleteScript>("GameCompleteScript");
  r.Register<TimeerScript>("TimeerScript");
  r.Register<AirCraftWorking>("AirCraftWorking");
  r.Register<AeroplaneUserControl4Axis>("AeroplaneUserControl4Axis");
  r.Register<GameControl>("GameControl");
  r.Register<VehicleManager>("VehicleManager");
  r.Register<LevelSetForMode>("LevelSetForMode");
  r.Register<BusUserControl>("BusUserControl");
  r.Register<GearReadout>("GearReadout");
  r.Register<checkparking>("checkparking");
  r.Register<characterMovement>("characterMovement");
  r.Register<PassengerDropMovement>("PassengerDropMovement");
  r.Register<ParkingAnimScript>("ParkingAnimScript");
  r.Register<ChowkSignalManager>("ChowkSignalManager");
  // This name is close to checkSignals below. A swapped type and string would still compile and
  // would attach the wrong class.
  r.Register<checkSignalForPlayer>("checkSignalForPlayer");
  r.Register<RedLightCue>("RedLightCue");
  r.Register<checkSignals>("checkSignals");
  r.Register<DetectPlayerAhead>("DetectPlayerAhead");
  r.Register<TraficCarManager>("TraficCarManager");
  r.Register<ShuttleShift>("ShuttleShift");
  r.Register<ShuttleMap>("ShuttleMap");
  r.Register<TextTyping>("TextTyping");
  r.Register<RotateCoin>("RotateCoin");
  r.Register<rotateTyres>("rotateTyres");
  r.Register<starRotation>("starRotation");
  r.Register<GoalMarker>("GoalMarker");
  r.Register<BrakeCue>("BrakeCue");
  r.Register<ApproachCue>("ApproachCue");
  r.Register<SettingsScreen>("SettingsScreen");
  r.Register<SoundVolumes>("SoundVolumes");
  r.Register<AttitudeIndicator>("AttitudeIndicator");
  r.Register<SkyPalette>("SkyPalette");
  r.Register<RunRecorder>("RunRecorder");
  r.Register<GhostFlight>("GhostFlight");
  r.Register<ReplayCamera>("ReplayCamera");
  r.Register<ReplayControls>("ReplayControls");
}
