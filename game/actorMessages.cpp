/*
 * Flattens parts of game records into arrays of 32-bit integers and hands them to the message
 * queue. Records are named by their table index, since an address means nothing on another
 * machine. Two helpers build the layouts that several message kinds share, and the remaining
 * senders build their own.
 */
#include "game/actorMessages.h"

#include <cstdint>

#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/pickups.h"

namespace {

// The slot of a player record, -1 for a record that is not one of players
// (receivers drop such an index).
int PlayerIndexOf(const ActorRecord& record) {
  for (int p = 0; p < PLAYER_COUNT; ++p) {
    if (&record == &players[p]) return p;
  }
  return -1;
}

void QueueActorFrame(BYTE kind, const ActorRecord& actor, int index) {
  // The order is the message's layout, so a change here must be matched where these kinds are
  // received. The index comes last.
  const std::int32_t values[5] = {actor.targetX, actor.targetY, actor.x, actor.y, index};
  QueueIntMessage(kind, values, 5);
}

void QueueEnemyFrame(BYTE kind, const ActorRecord& enemy) {
  // Adds the gold to the common layout, after the index. A record outside enemies is sent with
  // index -1.
  const std::int32_t values[6] = {enemy.targetX, enemy.targetY, enemy.x,
                                  enemy.y,       EnemySlotIndex(enemy), enemy.carriesGold};
  QueueIntMessage(kind, values, 6);
}

}  // namespace

void SendMoveTarget(const ActorRecord& player) {
  QueueActorFrame(MSG_MOVE_TARGET, player, PlayerIndexOf(player));
}

void SendPositionJump(const ActorRecord& player) {
  QueueActorFrame(MSG_POSITION_JUMP, player, PlayerIndexOf(player));
}

void SendDigHole(const ActorRecord& player) {
  const std::int32_t values[4] = {player.x, player.y, player.facing, PlayerIndexOf(player)};
  QueueIntMessage(MSG_HOLE_DUG, values, 4);
}

void SendBombLit(const ActorRecord& player, int x, int y, int type, int reach) {
  const std::int32_t values[5] = {x, y, type, reach, PlayerIndexOf(player)};
  QueueIntMessage(MSG_BOMB_DROPPED, values, 5);
}

void SendRopeAttach(const ActorRecord& player) {
  // Only the vertical target is sent, unlike in the movement messages.
  const std::int32_t values[4] = {player.x, player.y, player.targetY, PlayerIndexOf(player)};
  QueueIntMessage(MSG_ROPE_CAUGHT, values, 4);
}

// Queued on any machine, without the host test that SendEnemyState makes.
void SendEnemyFell(const ActorRecord& enemy) { QueueEnemyFrame(MSG_ENEMY_FELL, enemy); }

void SendEnemyState(const ActorRecord& enemy) {
  if (netIsHost == 1) QueueEnemyFrame(MSG_ENEMY_STATE, enemy);
}

void SendHatchetThrown(int hatchetSlot) {
  // A slot outside the table queues nothing, and the test must precede the read of hatchets.
  if (hatchetSlot < 0 || hatchetSlot >= HATCHET_COUNT) return;
  const Hatchet& h = hatchets[hatchetSlot];
  const std::int32_t values[4] = {h.owner, h.x, h.y, h.dirRight};
  QueueIntMessage(MSG_HATCHET_THROWN, values, 4);
}
