/*
 * Plays the radio through source1 and every other sound through source2. Short effects go through
 * OneShot, while the horn sets the clip of source2 so that it can be stopped on release. Sources
 * and the named clips are checked with Missing first, so a gap in the scene data is logged and the
 * sound skipped.
 */
#include "presentation/sound_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

void SoundManager::Declare(tw::TypeBuilder<SoundManager>& t) {
  t.Field("source1", &SoundManager::source1)
      .Field("source2", &SoundManager::source2)
      .Field("buttonclick", &SoundManager::buttonclick)
      .Field("HornSoundclip", &SoundManager::HornSoundclip)
      .Field("hurrahSound", &SoundManager::hurrahSound)
      .Field("signalClip", &SoundManager::signalClip)
      .Field("crashclip", &SoundManager::crashclip)
      .Field("radiosounds", &SoundManager::radiosounds)
      .Operation("ButtonClickSound", &SoundManager::ButtonClickSound)
      .Operation("HornSound", &SoundManager::HornSound)
      .Operation("HornSoundoff", &SoundManager::HornSoundoff)
      .Operation("signalBlinkSounds", &SoundManager::signalBlinkSounds)
      .Operation("RadioSounds", &SoundManager::RadioSounds)
      .Operation("ChildHurrah", &SoundManager::ChildHurrah)
      .Operation("CrashSound", &SoundManager::CrashSound);
}

void SoundManager::ButtonClickSound() {
  OneShot(buttonclick, "buttonclick");
}

void SoundManager::HornSound() {
  tw::AudioSource* effects = Effects();
  if (!effects || Missing(HornSoundclip, "HornSoundclip")) return;
  // Started with Play, not as a one-shot, so that HornSoundoff can end it with Stop.
  effects->SetClip(HornSoundclip);
  effects->Play();
}

void SoundManager::HornSoundoff() {
  tw::AudioSource* effects = Effects();
  if (!effects) return;
  // Releasing the horn must silence it even when the clip is missing from the data.
  if (!Missing(HornSoundclip, "HornSoundclip")) effects->SetClip(HornSoundclip);
  effects->Stop();
}

void SoundManager::signalBlinkSounds() {
  OneShot(signalClip, "signalClip");
}

void SoundManager::RadioSounds() {
  // With three clips, calls one to three play them in order, the fourth only resets count and
  // leaves the source alone, and the fifth plays the first clip again. An empty list returns here
  // without a report.
  if (count >= static_cast<int>(radiosounds.size())) {
    count = 0;
    return;
  }
  if (Missing(source1.get(), "source1 (the radio source)")) return;
  source1->SetClip(radiosounds[count]);
  source1->Play();
  ++count;
}

void SoundManager::ChildHurrah() {
  OneShot(hurrahSound, "hurrahSound");
}

void SoundManager::CrashSound() {
  OneShot(crashclip, "crashclip");
}

void SoundManager::OneShot(const tw::AudioClip* clip, const char* field) {
  tw::AudioSource* effects = Effects();
  // The source is checked before the clip, so when both are unset only source2 is reported.
  if (effects && !Missing(clip, field)) effects->PlayOneShot(clip);
}

tw::AudioSource* SoundManager::Effects() {
  return Missing(source2.get(), "source2 (the effects source)") ? nullptr : source2.get();
}

// Each missing piece is reported once: a blinking indicator would otherwise flood the log.
bool SoundManager::Missing(bool present, const char* field) {
  if (present) return false;
  // insert gives true in second only for a field not yet in the set, so each field is logged on
  // its first miss.
  if (reported_.insert(field).second)
    tw::LogError("SoundManager on " + Object().Path() + ": " + field + " is not set");
  return true;
}
