#include "game/actor.h"

ActorRecord players[4] = {};
