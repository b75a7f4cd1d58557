#include "level/air_craft_working.h"

#include "level/game_complete_script.h"
#include "presentation/sound_manager.h"

int AirCraftWorking::TotalLevelCash = 0;

void AirCraftWorking::Declare(tw::TypeBuilder<AirCraftWorking>& t) {
  t.Field("gamecond", &AirCraftWorking::gamecond)
      .Field("particles", &AirCraftWorking::particles)
      .Field("sound", &AirCraftWorking::sound)
      .Field("cointext", &AirCraftWorking::cointext)
      .Field("warningText", &AirCraftWorking::warningText)
      .Field("CashText", &AirCraftWorking::CashText)
      .Field("RewardText", &AirCraftWorking::RewardText);
}

void AirCraftWorking::Start() {}
void AirCraftWorking::OnCollisionEnter(tw::GameObject&) {}
void AirCraftWorking::OnTriggerEnter(tw::GameObject&) {}
void AirCraftWorking::OnTriggerStay(tw::GameObject&) {}
