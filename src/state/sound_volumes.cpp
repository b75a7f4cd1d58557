/*
 * Keeps each source's scene volume from creation and scales from that copy whenever `Apply` runs.
 */
#include "state/sound_volumes.h"

#include "platform/core/engine.h"
#include "state/player_settings.h"

void SoundVolumes::Declare(tw::TypeBuilder<SoundVolumes>& t) {
  t.Field("effects", &SoundVolumes::effects)
      .Field("radio", &SoundVolumes::radio)
      .Operation("Apply", &SoundVolumes::Apply);
}

void SoundVolumes::OnCreate() {
  // Must be read before `Apply` overwrites it. Scaling from the copy keeps repeated calls from
  // compounding: 0.8 at 50 percent stays 0.4.
  if (effects) effectsVolume_ = effects->volume;
  if (radio) radioVolume_ = radio->volume;
  Apply();
}

void SoundVolumes::Apply() {
  const PlayerSettings settings = LoadSettings(GetEngine().GetPrefs());
  if (effects) effects->volume = effectsVolume_ * settings.soundVolume;
  if (radio) radio->volume = radioVolume_ * settings.musicVolume;
}
