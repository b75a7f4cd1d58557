#pragma once
// The sound board of a scene: button clicks, horn, indicator ticks, the cheer and the crash on
// the effects source, and the radio stations in turn on the radio source. Menu and level
// behaviours call it; buttons bind to its operations directly.

#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"

class SoundManager : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<SoundManager>& t);

  tw::Ref<tw::AudioSource> source1;  // the radio
  tw::Ref<tw::AudioSource> source2;  // effects
  const tw::AudioClip* buttonclick = nullptr;
  const tw::AudioClip* HornSoundclip = nullptr;
  const tw::AudioClip* hurrahSound = nullptr;
  const tw::AudioClip* signalClip = nullptr;  // indicator tick, also a checkpoint passed
  const tw::AudioClip* crashclip = nullptr;
  std::vector<const tw::AudioClip*> radiosounds;  // stations in order

  void ButtonClickSound();
  void HornSound();     // horn button down: the horn from its start
  void HornSoundoff();  // horn button up
  void signalBlinkSounds();
  // The next station; after the last one a press changes nothing and the one after starts over.
  void RadioSounds();
  void ChildHurrah();
  void CrashSound();

 private:
  void OneShot(const tw::AudioClip* clip, const char* field);
  tw::AudioSource* Effects();
  bool Missing(bool present, const char* field);

  int count = 0;                    // the next station
  std::set<std::string> reported_;  // fields already logged as missing
};
