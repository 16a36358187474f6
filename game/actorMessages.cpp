#include "game/actorMessages.h"

#include "game/actor.h"

void SendMoveTarget(const ActorRecord&) {}
void SendPositionJump(const ActorRecord&) {}
void SendDigHole(const ActorRecord&) {}
void SendBombLit(const ActorRecord&, int, int, int, int) {}
void SendRopeAttach(const ActorRecord&) {}
void SendEnemyFell(const ActorRecord&) {}
void SendEnemyState(const ActorRecord&) {}
void SendHatchetThrown(int) {}
