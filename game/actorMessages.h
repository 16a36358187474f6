// Senders of the multiplayer messages that carry a player's, an enemy's or
// a hatchet's record (the kinds and the queue are in common/netMessages).
// Each queues one frame and returns at once. They queue nothing until the
// message kinds are built.
#pragma once

struct ActorRecord;

// A player record is one of players, an enemy record one of enemies; the
// index sent is the record's position in its table.
void SendMoveTarget(const ActorRecord& player);
void SendPositionJump(const ActorRecord& player);
void SendDigHole(const ActorRecord& player);
void SendBombLit(const ActorRecord& player, int x, int y, int type, int reach);
void SendRopeAttach(const ActorRecord& player);
void SendEnemyFell(const ActorRecord& enemy);
void SendEnemyState(const ActorRecord& enemy);
void SendHatchetThrown(int hatchetSlot);
