#pragma once
// Puts the player's sound and music volumes on a scene's sound board: the effects and the radio
// play at their scene volume times the setting.

#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"

class SoundVolumes : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<SoundVolumes>& t);

  tw::Ref<tw::AudioSource> effects;
  tw::Ref<tw::AudioSource> radio;

  void Apply();  // the settings as stored now

 protected:
  void OnCreate() override;

 private:
  float effectsVolume_ = 1.0f;  // as the scene set them
  float radioVolume_ = 1.0f;
};
