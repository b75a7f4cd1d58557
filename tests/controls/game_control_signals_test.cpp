// The road panel of the control panel: indicators, hazard lights, horn and radio.

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "controls/game_control.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine_host.h"
#include "presentation/sound_manager.h"
#include "test_support.h"

namespace {

using tw::GameObject;

// At this step the 0.3 s lit phase lasts 15 frames and the 0.5 s dark phase 25.
constexpr double kStep = 0.02;

// A control panel wired by hand to its sound board, lamps and lit overlays. The constructor ends
// with one frame, run only after all the wiring, so the components first update with everything in
// place.
struct RoadPanel {
  RoadPanel() {
    RegisterGameTypes();
    engine.SetPhysicsStep([](double) {});
    GameObject& board = engine.CreateObject("SoundManager");
    radio = &engine.CreateObject("Radio", &board).AddComponent<tw::AudioSource>();
    effects = &engine.CreateObject("Effects", &board).AddComponent<tw::AudioSource>();
    sound = &board.AddComponent<SoundManager>();
    sound->source1 = radio;
    sound->source2 = effects;
    sound->buttonclick = tw::FindClip("click");
    sound->signalClip = tw::FindClip("tick");
    sound->HornSoundclip = tw::FindClip("horn");
    sound->radiosounds = {tw::FindClip("radio1"), tw::FindClip("radio2")};
    control = &engine.CreateObject("Gameplay").AddComponent<GameControl>();
    control->sound = sound;
    lights = &engine.CreateObject("Indicators");
    right = &engine.CreateObject("Right", lights);
    left = &engine.CreateObject("Left", lights);
    // Both lamps start off, so Dark() holds before the first press.
    right->SetActive(false);
    left->SetActive(false);
    control->carsignals = lights;
    control->leftSignalActiveBtn = Overlay("LeftLit");
    control->rightSignalActiveBtn = Overlay("RightLit");
    control->parkingSignalActiveBtn = Overlay("HazardLit");
    engine.Frame(kStep);
  }
  GameObject* Overlay(const char* name) {
    GameObject& o = engine.CreateObject(name);
    o.SetActive(false);
    return &o;
  }
  // Rounding matters because a quotient such as 0.32 / 0.02 may land just below 16, and cutting it
  // off would lose a frame.
  void Run(double seconds) {
    for (int i = 0; i < std::lround(seconds / kStep); ++i) engine.Frame(kStep);
  }
  int Ticks() const {
    // Every button press clicks once; the rest of the one-shots are ticks.
    return effects->OneShotsStarted() - presses;
  }
  // Signal buttons have to be pressed through here, since a direct call would play its click
  // uncounted and Ticks() would take it for a tick.
  void Press(void (GameControl::*op)(GameObject*)) {
    (control->*op)(nullptr);
    ++presses;
  }
  // Looks at each lamp's own flag and not at the parent, so a lamp left switched on under a parent
  // that is off does not count as dark.
  bool Dark() const {
    return !right->ActiveSelf() && !left->ActiveSelf() &&
           !control->leftSignalActiveBtn->ActiveSelf() &&
           !control->rightSignalActiveBtn->ActiveSelf() &&
           !control->parkingSignalActiveBtn->ActiveSelf();
  }

  // Owns the objects that the pointers below refer to.
  tw::EngineHost engine;
  tw::AudioSource* radio;
  tw::AudioSource* effects;
  SoundManager* sound;
  GameControl* control;
  GameObject* lights;
  GameObject* right;
  GameObject* left;
  int presses = 0;
};

TEST(GameControlSignals, TheLeftIndicatorBlinksLitForPoint3DarkForPoint5WithATickEachTime) {
  RoadPanel p;
  p.Press(&GameControl::leftSignal);
  EXPECT_TRUE(p.left->ActiveSelf());
  EXPECT_TRUE(p.control->leftSignalActiveBtn->ActiveSelf());
  EXPECT_FALSE(p.right->ActiveSelf());
  // One frame past the end of the lit phase; the run after it ends at 0.82 s, one frame into the
  // second blink.
  p.Run(0.32);
  EXPECT_FALSE(p.left->ActiveSelf());
  p.Run(0.5);
  EXPECT_TRUE(p.left->ActiveSelf());
  // This stops at 3.94 s, after the blinks at 0, 0.8, 1.6, 2.4 and 3.2 s, hence five ticks.
  p.Run(4.0 - 0.82 - 0.06);  // just short of the sixth blink at 4.0 s
  EXPECT_EQ(p.Ticks(), 5);
}

TEST(GameControlSignals, ASecondPressOfAnySignalButtonStopsTheBlinking) {
  RoadPanel p;
  p.Press(&GameControl::leftSignal);
  p.Press(&GameControl::leftSignal);
  EXPECT_TRUE(p.Dark());
  // Two seconds is more than two blink periods, so a blink still running would have lit a lamp or
  // ticked again. The single tick is the one that came with the first press.
  p.Run(2.0);
  EXPECT_TRUE(p.Dark());
  EXPECT_EQ(p.Ticks(), 1);
  // Left, then right: all stops, and only a second press of right starts it.
  p.Press(&GameControl::leftSignal);
  p.Press(&GameControl::rightSignal);
  EXPECT_TRUE(p.Dark());
  p.Press(&GameControl::rightSignal);
  EXPECT_TRUE(p.right->ActiveSelf());
  EXPECT_TRUE(p.control->rightSignalActiveBtn->ActiveSelf());
}

TEST(GameControlSignals, TheHazardBlinksBothLightsAndStoppedWhileDarkLeavesThemOff) {
  RoadPanel p;
  p.Press(&GameControl::ParkingSignal);
  EXPECT_TRUE(p.lights->ActiveSelf());
  EXPECT_TRUE(p.right->ActiveSelf() && p.left->ActiveSelf());
  // 0.4 s lies between the end of the lit phase at 0.3 s and the next blink at 0.8 s.
  p.Run(0.4);  // in the dark phase: the whole of carsignals is off
  EXPECT_FALSE(p.lights->ActiveSelf());
  p.Press(&GameControl::ParkingSignal);
  EXPECT_FALSE(p.lights->ActiveSelf());
  EXPECT_TRUE(p.Dark());
  // The hazard was stopped with the parent switched off, so the left signal must switch it on
  // again; otherwise the lamp would be active itself but not in the hierarchy.
  p.Press(&GameControl::leftSignal);
  EXPECT_TRUE(p.lights->ActiveSelf());
  EXPECT_TRUE(p.left->ActiveInHierarchy());
}

TEST(GameControlSignals, BlinkingStandsStillWhilePaused) {
  RoadPanel p;
  p.Press(&GameControl::rightSignal);
  p.Run(0.1);
  // The lamp has 0.2 s of its lit phase left at this point. The three seconds of frames at scale
  // zero must use up none of it, and the 0.3 s run afterwards then takes it into the dark phase.
  p.engine.GetTime().timeScale = 0.0;
  p.Run(3.0);
  EXPECT_TRUE(p.right->ActiveSelf());
  EXPECT_EQ(p.Ticks(), 1);
  p.engine.GetTime().timeScale = 1.0;
  p.Run(0.3);
  EXPECT_FALSE(p.right->ActiveSelf());
}

TEST(GameControlSignals, TheHornSoundsWhileHeldAndTheRadioStepsOnItsOwnSource) {
  RoadPanel p;
  GameObject& hornButton = p.engine.CreateObject("Horn");
  p.control->radiobtn();
  EXPECT_EQ(p.radio->Clip()->name, "radio1");
  p.control->HornBtnClick(&hornButton);
  EXPECT_EQ(hornButton.GetTransform().LocalScale(), glm::vec3(0.8f));
  EXPECT_TRUE(p.effects->IsPlaying());
  EXPECT_EQ(p.effects->Clip()->name, "horn");
  // Letting go stops only the effects source; the radio has its own and plays on through the horn.
  p.control->HornBtnOff(&hornButton);
  EXPECT_EQ(hornButton.GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_FALSE(p.effects->IsPlaying());
  EXPECT_TRUE(p.radio->IsPlaying());
  p.control->radiobtn();
  EXPECT_EQ(p.radio->Clip()->name, "radio2");
}

}  // namespace
