/*
 * Holds the one definition of the static event its users share.
 */
#include "state/event_manager.h"

tw::Event EventManager::NextCheckPoint;
