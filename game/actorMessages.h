// Senders of the multiplayer messages that carry a player's, an enemy's or
// a hatchet's record (the kinds and the queue are in common/netMessages).
// Each queues one frame and returns at once.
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
// Only a host sends enemy states.
void SendEnemyState(const ActorRecord& enemy);
// The owner, position and direction of hatchets[hatchetSlot].
void SendHatchetThrown(int hatchetSlot);
