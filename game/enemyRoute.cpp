/*
 * Picks a route for an enemy toward a player and walks the enemy along it, one cell at a time.
 * PlanEnemyPath fixes the goal cell and starts a chain of nodes at the enemy's own cell;
 * SearchEnemyPath extends that chain greedily toward the goal, backs up from dead ends, and pauses
 * when its share of the frame is spent, to resume in a later call. StepEnemyAlongPath follows the
 * same chain through currentNode and turns each node into a pixel target, so search and follower
 * share nodes that pathHead owns. On a client in a network game, planning and stepping return at
 * once. Enemies also drop into holes, let go of gold and lay bombs along the way.
 */
#include "game/enemyRoute.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/match.h"
#include "common/netMessages.h"
#include "common/session.h"
#include "game/actor.h"
#include "game/actorMessages.h"
#include "game/bombs.h"
#include "game/enemyThink.h"
#include "game/pickups.h"
#include "host/keyboard.h"
#include "host/timer.h"
#include "levels/level.h"

namespace {

constexpr int SEARCH_COLUMNS = 40;
constexpr int SEARCH_ROWS = 30;
// Larger than any distance between two cells of the 40 x 30 search area (at most about 48.6), so
// the first direction offered is accepted.
constexpr float START_SCORE = 320.0f;
constexpr double CLIMB_BONUS = 0.55;
constexpr int THINK_DELAY = 15;
constexpr int HOLE_FALL_TICKS = 320;
constexpr int BOMB_COOLDOWN = 160;
constexpr int ENEMY_BOMB_FUSE = 80;
constexpr int ENEMY_BOMB_OWNER = 15;
constexpr int ENEMY_BOMB_TYPE = 3;

bool IsClient() { return netInGame == 1 && netIsHost == 0; }
bool IsHost() { return netInGame == 1 && netIsHost == 1; }
bool InSession() { return netInGame == 1; }

bool InField(int col, int row) { return col >= 0 && col < SEARCH_COLUMNS && row >= 0 && row < SEARCH_ROWS; }

// Cells of the level grids, row 30 (the floor under the field) included. A
// cell off the grid has no flags and no hole.
int TileFlagsAt(int col, int row) { return IsGridCell(col, row) ? level.tileFlags[col][row] : TILE_FLAG_NONE; }
bool IsHoleCell(int col, int row) {
  if (!IsGridCell(col, row)) return false;
  // Both 0 and -1 mean there is no hole; any other timer value counts as one.
  const int timer = level.holeTimer[col][row];
  return timer > 0 || timer < -1;
}

int SearchMarkAt(const ActorRecord& enemy, int col, int row) {
  // Cells outside the field read as visited, which keeps the search inside it. Row 30 exists in
  // the level grids but is never entered.
  return InField(col, row) ? enemy.searchGrid[col][row] : GRID_VISITED;
}
void MarkSearchCell(ActorRecord& enemy, int col, int row, int mark) {
  if (InField(col, row)) enemy.searchGrid[col][row] = mark;
}

// Clamped so that the root node lies inside the search grid even when the enemy's position does
// not: x = 650 gives column 39, not 40.
int CellOf(int pixels, int cells) { return std::clamp(pixels / TILE_SIZE, 0, cells - 1); }

// The first carried gold piece lies again at (x, y). Returns it, or null
// when no piece is carried.
GoldPiece* DropCarriedGold(int x, int y) {
  // A piece is found by its state alone, so callers check the enemy's carriesGold first and clear
  // it afterwards.
  for (GoldPiece& gold : goldPieces) {
    if (gold.state != 2) continue;
    gold.state = 1;
    gold.x = x;
    gold.y = y;
    return &gold;
  }
  return nullptr;
}

// The cell under the enemy's feet, where a hole drop lands it.
int CellBelow(const ActorRecord& enemy) { return (enemy.y + TILE_SIZE) / TILE_SIZE; }

// A hole directly under the enemy with nobody in it, and no bar to hang on.
bool FreeHoleBelow(const ActorRecord& enemy) {
  const int col = enemy.x / TILE_SIZE;
  const int row = CellBelow(enemy);
  return IsHoleCell(col, row) && IsHoleFreeOfEnemies(col, row) == 1 &&
         enemy.ProbeActorContact() != CONTACT_BAR;
}

// The enemy drops into the hole under it: aimed at the hole's cell and held
// there for 320 frames.
void FallIntoHole(EnemyRecord& enemy) {
  // This sets the target and tells the session; the caller starts holeTicks and clears pathDone.
  // An enemy at y = 32 has 48 / 16 = 3 as the cell below and gets targetY 48.
  enemy.targetX = enemy.x;
  enemy.targetY = CellBelow(enemy) * TILE_SIZE;
  if (InSession()) SendEnemyFell(enemy);
}

int ElapsedMs(const EnemyRecord& enemy) {
  // The unsigned subtraction stays right when the millisecond clock wraps, and the cap keeps the
  // cast from turning negative.
  return static_cast<int>(std::min<DWORD>(timeGetTime() - enemy.searchStart, INT_MAX));
}

// About 8 ms are shared among the living enemies in whole milliseconds: three enemies get 2 ms
// each, nine or more get 0. With 0 a search pauses after every forward step.
int BudgetMs() { return liveEnemyCount > 0 ? 8 / liveEnemyCount : 0; }

// The player an enemy chases: player slot 0 in single play; on the host
// the nearest connected living player (the later slot on equal distance),
// or the flag's carrier.
int ChooseChasedPlayer(const ActorRecord& enemy) {
  if (netInGame == 0) return 0;
  int chased = 0;
  int nearest = INT_MAX;
  for (int slot = 0; slot < PLAYER_COUNT; ++slot) {
    const ActorRecord& player = players[slot];
    int value = static_cast<int>(ComputeDistance(enemy.x, player.x, enemy.y, player.y));
    if (slot == 0 && player.state != 1) value = 4999;
    if (slot != 0 && (player.connected == 0 || player.state != 1)) value = 5000;
    if (value <= nearest) {
      nearest = value;
      chased = slot;
    }
  }
  if (matchFlag.carrier >= 0 && matchFlag.carrier < PLAYER_COUNT) chased = matchFlag.carrier;
  return chased;
}

// A cell cleared for a sideways step: not solid, not entered in this
// search, no kill tile.
bool Enterable(const ActorRecord& enemy, int col, int row) {
  return GridTileType(col, row) != SOLID && SearchMarkAt(enemy, col, row) != GRID_VISITED &&
         TileFlagsAt(col, row) != TILE_FLAG_KILL;
}

// Something to walk along from (col, row): solid or a ladder below, or a
// ladder or bar in the cell itself.
bool WalkSupport(int col, int row) {
  const int below = GridTileType(col, row + 1);
  const int here = GridTileType(col, row);
  return below == LADDER || below == SOLID || here == LADDER || here == MONKEY_BAR;
}

float Score(int col, int row, int goalCol, int goalRow, bool bonus) {
  float score = ComputeDistance(col, goalCol, row, goalRow);
  // The bonus lets a ladder or bar win over a plain cell up to 0.55 of a cell nearer the goal: a
  // ladder at distance 5.0 scores 4.45 and beats a plain cell at 4.5.
  if (bonus) score = static_cast<float>(score - CLIMB_BONUS);
  return score;
}

struct Candidate {
  bool found = false;
  int col = 0;
  int row = 0;
  float score = START_SCORE;

  // Equal scores go to the later direction.
  void Offer(int c, int r, float s) {
    if (s > score) return;
    found = true;
    col = c;
    row = r;
    score = s;
  }
};

// The best of the four neighbours of (c, r): Up, Right, Down, Left.
Candidate BestStep(EnemyRecord& enemy, int c, int r) {
  const int tc = enemy.targetCol;
  const int tr = enemy.targetRow;
  Candidate best;
  // FindEnemyAtCell comes last in each direction's test because it marks an occupied cell as
  // visited. Called earlier, it would close cells that this step could not enter anyway but that
  // another route might still use.
  if (r > 0 && GridTileType(c, r - 1) != SOLID && SearchMarkAt(enemy, c, r - 1) != GRID_VISITED &&
      TileFlagsAt(c, r - 1) != TILE_FLAG_KILL && GridTileType(c, r) == LADDER &&
      FindEnemyAtCell(&enemy, c, r - 1) == -1) {
    // Up is taken whatever its score: it is looked at first.
    best.found = true;
    best.col = c;
    best.row = r - 1;
    // Right, Down and Left can still replace this with an equal or lower score.
    best.score = Score(c, r - 1, tc, tr, true);
  }
  // Support is asked of the cell being left, not of the one entered, so a route may walk off an
  // edge. In the air there is neither ladder nor support, which leaves Down as the one possible
  // step until something holds the enemy.
  const bool support = WalkSupport(c, r);
  if (c < SEARCH_COLUMNS - 1 && Enterable(enemy, c + 1, r) && support &&
      FindEnemyAtCell(&enemy, c + 1, r) == -1) {
    const int there = GridTileType(c + 1, r);
    best.Offer(c + 1, r, Score(c + 1, r, tc, tr, there == LADDER || there == MONKEY_BAR));
  }
  if (r < SEARCH_ROWS - 1 && GridTileType(c, r + 1) != SOLID && TileFlagsAt(c, r + 1) != TILE_FLAG_KILL &&
      SearchMarkAt(enemy, c, r + 1) != GRID_VISITED && FindEnemyAtCell(&enemy, c, r + 1) == -1) {
    best.Offer(c, r + 1, Score(c, r + 1, tc, tr, GridTileType(c, r + 1) == LADDER));
  }
  if (c > 0 && Enterable(enemy, c - 1, r) && support && FindEnemyAtCell(&enemy, c - 1, r) == -1) {
    const int there = GridTileType(c - 1, r);
    best.Offer(c - 1, r, Score(c - 1, r, tc, tr, there == LADDER || there == MONKEY_BAR));
  }
  return best;
}

// A dead end at the root: the enemy stands, plans again in 15 frames, and
// drops into a free hole under it.
void StandAtDeadEnd(EnemyRecord& enemy) {
  enemy.searchFinished = 1;
  enemy.targetX = enemy.x;
  enemy.targetY = enemy.y;
  enemy.pathDone = 1;
  enemy.searchSuspended = 0;
  enemy.thinkDelay = THINK_DELAY;
  enemy.needsPlan = 1;
  // An enemy still being held, or with a step pending, must not drop again.
  if (enemy.holeTicks < 2 && enemy.stepPending == 0 && FreeHoleBelow(enemy)) {
    FallIntoHole(enemy);
    if (enemy.carriesGold != 0) {
      // The gold stays in the row above the hole: for y = 37 the cell below is 3, and 48 - 16 puts
      // the piece at 32.
      DropCarriedGold(enemy.x, CellBelow(enemy) * TILE_SIZE - TILE_SIZE);
      enemy.carriesGold = 0;
    }
    enemy.holeTicks = HOLE_FALL_TICKS;
    enemy.pathDone = 0;
  }
}

// The search stops here and goes on from `next` in a later frame.
void Suspend(EnemyRecord& enemy, PathNode* next, int delay) {
  // The node stays owned by the chain under pathHead. The chain must survive until the search
  // resumes, since resumeNode merely points into it.
  enemy.searchSuspended = 1;
  enemy.resumeNode = next;
  enemy.pathDone = 0;
  enemy.thinkDelay = delay;
}

// The bomber lays a bomb when a player is close below it, or level with it
// and near.
bool BomberSeesPlayer(const ActorRecord& enemy) {
  bool besideX = false;
  bool withinY = false;
  bool lower = false;
  bool sameRow = false;
  bool nearX = false;
  for (int slot = 0; slot < PLAYER_COUNT; ++slot) {
    const ActorRecord& player = players[slot];
    if (slot != 0 && player.connected == 0) continue;
    const int dx = std::abs(enemy.x - player.x);
    const int dy = std::abs(enemy.y - player.y);
    // The limits are whole cells plus one pixel: at most 16 pixels sideways for a player below, 80
    // pixels (five cells) of height, and 112 pixels (seven cells) along the same row. As y grows
    // downward, a larger y is lower.
    besideX = besideX || dx < 17;
    withinY = withinY || dy < 81;
    lower = lower || player.y > enemy.y;
    sameRow = sameRow || player.y == enemy.y;
    nearX = nearX || dx < 113;
  }
  if (besideX) return withinY && lower;
  return sameRow && nearX;
}

void RunBomberCheck(EnemyRecord& enemy) {
  if (enemy.bombCooldown != 0 || enemy.bomber != 1 || enemy.facing == FACING_CLIMB) return;
  if (!BomberSeesPlayer(enemy)) return;
  DropEnemyBomb(enemy.x, enemy.y, enemy.facing);
  // DropEnemyBomb reports no result, so the wait starts even when no slot was free or the cell
  // ahead was blocked.
  enemy.bombCooldown = BOMB_COOLDOWN;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer nodes go through the global heap, because recycling them would hide
// uses of a freed node.
#define OREVAULT_NODE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OREVAULT_NODE_POOL 0
#endif
#endif
#ifndef OREVAULT_NODE_POOL
#define OREVAULT_NODE_POOL 1
#endif

namespace {
// Freed nodes, linked through their first bytes.
struct FreeNode {
  FreeNode* next;
};
// Pooled nodes are kept for reuse and not returned to the heap. Nothing locks the list, so nodes
// must be created and deleted on one thread.
FreeNode* freeNodes = nullptr;
}  // namespace

void* PathNode::operator new(std::size_t size) {
  // The size test keeps a derived class of another size from receiving a recycled block.
  if (OREVAULT_NODE_POOL && size == sizeof(PathNode) && freeNodes != nullptr) {
    FreeNode* node = freeNodes;
    freeNodes = node->next;
    return node;
  }
  return ::operator new(size);
}

void PathNode::operator delete(void* node) {
  if (node == nullptr) return;
  if (OREVAULT_NODE_POOL) {
    // The destructor has already run, so the link may overwrite the node's fields. A pointer kept
    // to this node would now read list data.
    FreeNode* freed = static_cast<FreeNode*>(node);
    freed->next = freeNodes;
    freeNodes = freed;
    return;
  }
  ::operator delete(node);
}

PathNode::PathNode(int column, int cellRow) : col(column), row(cellRow), passed(0) { PathNodeInit(*this); }

// Deleting a node deletes everything after it in the chain. It does not touch the parent's child
// pointer; whoever deletes must clear that first, as AppendPathNode and PopPathNode do.
PathNode::~PathNode() { PathNodeRelease(*this); }

void PathNodeInit(PathNode& node) {
  node.parent = nullptr;
  node.child = nullptr;
}

void PathNodeRelease(PathNode& node) {
  // Unlinked one at a time, so a long chain never nests deletes.
  PathNode* next = node.child;
  node.child = nullptr;
  node.parent = nullptr;
  while (next != nullptr) {
    PathNode* after = next->child;
    next->child = nullptr;
    delete next;
    next = after;
  }
}

// Any continuation the node already had is freed before the new one is linked. The new node
// belongs to the chain and becomes its end.
PathNode* AppendPathNode(PathNode& node, int col, int row) {
  PathNode* old = node.child;
  node.child = nullptr;
  delete old;
  PathNode* next = new PathNode(col, row);
  next->parent = &node;
  node.child = next;
  return next;
}

// Frees the node with everything after it and returns its parent. Given the head, which has no
// parent, it frees the whole path and returns null, so callers must then replace their pointers
// into it.
PathNode* PopPathNode(PathNode* node) {
  if (node == nullptr) return nullptr;
  PathNode* parent = node->parent;
  if (parent != nullptr) parent->child = nullptr;
  delete node;
  return parent;
}

// Arguments are paired by axis, both x values first. It serves pixels and cells alike, in the unit
// it is given.
float ComputeDistance(int x1, int x2, int y1, int y2) {
  const float dx = static_cast<float>(x2 - x1);
  const float dy = static_cast<float>(y2 - y1);
  return std::sqrt(dx * dx + dy * dy);
}

// Returns the first living enemy overlapping the cell, or -1. With an asker, enemies 20 or more
// pixels away from it are ignored, and a hit closes the cell for the asker's current search. With
// null it is a plain query that changes nothing.
int FindEnemyAtCell(ActorRecord* asker, int col, int row) {
  const int cellX = col * TILE_SIZE;
  const int cellY = row * TILE_SIZE;
  for (int i = 0; i < ENEMY_COUNT; ++i) {
    const EnemyRecord& other = enemies[i];
    if (other.state != 1 || &other == asker) continue;
    const int dx = other.x - cellX;
    const int dy = other.y - cellY;
    if (dx <= -16 || dx >= 16 || dy <= -16 || dy >= 16) continue;
    if (asker != nullptr && ComputeDistance(other.x, asker->x, other.y, asker->y) >= 20.0f) continue;
    if (asker != nullptr) MarkSearchCell(*asker, col, row, GRID_VISITED);
    return i;
  }
  return -1;
}

int IsHoleFreeOfEnemies(int col, int row) {
  // A cell without a hole also answers 1, so callers must test IsHoleCell themselves. An occupant
  // counts once it sits exactly on the cell, not while it is still falling in.
  if (!IsHoleCell(col, row)) return 1;
  for (const EnemyRecord& enemy : enemies) {
    if (enemy.state == 1 && enemy.x == col * TILE_SIZE && enemy.y == row * TILE_SIZE) return 0;
  }
  return 1;
}

int PlanEnemyPath(EnemyRecord& enemy) {
  if (IsClient()) return 0;
  // A suspended search keeps its goal cell, marks and chain, so the chased player's movement
  // counts only from the next fresh plan.
  const bool fresh = enemy.searchSuspended == 0;
  if (fresh) {
    enemy.resumeNode = nullptr;
    const ActorRecord& chased = players[ChooseChasedPlayer(enemy)];
    enemy.targetCol = chased.x / TILE_SIZE;
    enemy.targetRow = chased.y / TILE_SIZE;
    for (auto& column : enemy.searchGrid) {
      for (std::int32_t& cell : column) {
        // A blocked cell counts as visited for this one search and opens on the next fresh plan.
        // The tests must stay exclusive and in one pass, or a blocked cell could open at once.
        if (cell == GRID_VISITED) {
          cell = GRID_OPEN;
        } else if (cell == GRID_BLOCKED) {
          cell = GRID_VISITED;
        }
      }
    }
    // This frees the whole old chain, so every pointer into it is replaced before the search runs.
    PopPathNode(enemy.pathHead);
    enemy.pathHead = new PathNode(CellOf(enemy.x, SEARCH_COLUMNS), CellOf(enemy.y, SEARCH_ROWS));
    enemy.pathCursor = enemy.pathHead;
    enemy.currentNode = enemy.pathHead;
  }
  // The clock restarts on each call, giving a resumed search a full share of time again.
  enemy.searchStart = timeGetTime();
  enemy.searchFinished = 0;
  SearchEnemyPath(enemy, fresh ? enemy.pathCursor : enemy.resumeNode);
  if (IsHost()) SendEnemyState(enemy);
  return 0;
}

// Returns 1 when even the start cell offers no step, and 0 when the goal is found, the search
// pauses or it stops.
int SearchEnemyPath(EnemyRecord& enemy, PathNode* node) {
  if (IsClient()) return 0;
  // Reading a key pumps the desktop's events, so the key is read once per
  // call rather than once per step.
  if ((GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0) enemy.searchFinished = 1;
  while (node != nullptr) {
    const int c = node->col;
    const int r = node->row;
    if ((c == enemy.targetCol && r == enemy.targetRow) || enemy.searchFinished == 1) return 0;

    const Candidate best = BestStep(enemy, c, r);
    // The cell is closed once its best step is known. When the search later backs up to a node,
    // the failed branch is already visited and BestStep picks the next best one.
    MarkSearchCell(enemy, c, r, GRID_VISITED);

    if (best.found) {
      PathNode* next = AppendPathNode(*node, best.col, best.row);
      if (best.col == enemy.targetCol && best.row == enemy.targetRow) {
        enemy.searchFinished = 1;
        enemy.pathDone = 1;
        enemy.resumeNode = nullptr;
        enemy.needsPlan = 0;
        enemy.searchSuspended = 0;
        enemy.thinkDelay = THINK_DELAY;
        return 0;
      }
      if (liveEnemyCount <= 0) return 0;
      if (ElapsedMs(enemy) < BudgetMs()) {
        node = next;
        continue;
      }
      // With six living enemies and a shift of 0 the wait is 2 + 2 + 15 = 19; more enemies spread
      // their searches further apart.
      Suspend(enemy, next, liveEnemyCount / 3 + (2 << enemyThinkShift) + THINK_DELAY);
      return 0;
    }

    if (node->parent == nullptr) {
      StandAtDeadEnd(enemy);
      return 1;
    }
    // The passed mark covers nodes the follower has left and the one it is heading for. Popping
    // here could free the node currentNode points to, so the route is given up and a fresh plan
    // requested.
    if (node->parent->passed == 1) {
      // The follower is already past the place to back up to.
      enemy.targetX = enemy.x;
      // The target is the top of the next row down: y = 37 gives 32 + 16 = 48.
      enemy.targetY = (enemy.y / TILE_SIZE) * TILE_SIZE + TILE_SIZE;
      enemy.currentNode = nullptr;
      enemy.needsPlan = 1;
      enemy.thinkDelay = THINK_DELAY;
      enemy.searchSuspended = 0;
      return 0;
    }
    PathNode* back = PopPathNode(node);
    if (liveEnemyCount <= 0) return 0;
    if (ElapsedMs(enemy) > BudgetMs()) {
      // Here the shifted part is capped at 50: with six enemies and a shift of 5 the wait is 50 +
      // 2 + 15 = 67, against 81 after a forward step.
      Suspend(enemy, back, std::min(2 << enemyThinkShift, 50) + liveEnemyCount / 3 + THINK_DELAY);
      enemy.needsPlan = 0;
      return 0;
    }
    node = back;
  }
  return 0;
}

void StepEnemyAlongPath(EnemyRecord& enemy) {
  if (IsClient()) return;
  PathNode* node = enemy.currentNode;
  // Without a node to walk to, the one thing left to do is drop into a free hole underneath.
  if (node == nullptr) {
    if (FreeHoleBelow(enemy)) {
      FallIntoHole(enemy);
      if (IsHost() && enemy.carriesGold != 0) {
        DropCarriedGold(enemy.x, CellBelow(enemy) * TILE_SIZE - TILE_SIZE);
        enemy.carriesGold = 0;
      }
      enemy.holeTicks = HOLE_FALL_TICKS;
      enemy.pathDone = 0;
    }
  } else if (enemy.x == node->col * TILE_SIZE && enemy.y == node->row * TILE_SIZE) {
    if (enemy.holeTicks <= 1 && enemy.stepPending == 0 && FreeHoleBelow(enemy)) {
      FallIntoHole(enemy);
      enemy.speed = 1;
      if (enemy.carriesGold != 0) {
        const GoldPiece* gold = DropCarriedGold(enemy.x, CellBelow(enemy) * TILE_SIZE - TILE_SIZE);
        if (IsHost() && gold != nullptr) SendGoldEvent(gold->x, gold->y, 1);
        enemy.carriesGold = 0;
      }
      enemy.holeTicks = HOLE_FALL_TICKS;
      enemy.pathDone = 0;
    } else {
      RunBomberCheck(enemy);
      if (node->child == nullptr) {
        // The follower has caught up with the end of the chain. Clearing the suspended mark makes
        // the next plan start from the enemy's present cell instead of resuming the old search.
        enemy.searchSuspended = 0;
        enemy.needsPlan = 1;
        enemy.currentNode = nullptr;
      } else {
        // Both nodes are marked, the one reached and the next one, so that the search does not
        // back up over them.
        node->passed = 1;
        enemy.currentNode = node->child;
        enemy.currentNode->passed = 1;
      }
    }
  } else {
    if (enemy.x != node->col * TILE_SIZE) {
      enemy.targetX = node->col * TILE_SIZE;
      // A target of -1 means no movement on that axis. If both axes differ, the vertical block
      // below runs last and wins, so the enemy moves vertically first.
      enemy.targetY = -1;
      // Sent while the enemy is aligned on the axis it moves along, not on every pixel of the
      // step.
      if (InSession() && enemy.x % TILE_SIZE == 0) SendEnemyState(enemy);
    }
    if (enemy.y != node->row * TILE_SIZE) {
      enemy.targetY = node->row * TILE_SIZE;
      enemy.targetX = -1;
      if (InSession() && enemy.y % TILE_SIZE == 0) SendEnemyState(enemy);
    }
  }
  if (enemy.stepPending != 0) --enemy.stepPending;
}

void DropEnemyBomb(int x, int y, int facing) {
  Bomb* bomb = nullptr;
  for (Bomb& slot : bombs) {
    if (slot.state == 0) {
      bomb = &slot;
      break;
    }
  }
  if (bomb == nullptr) return;
  // The bomb goes into the next cell in the facing direction: x = 37 facing left gives 32 - 16 =
  // 16. Other facings keep the enemy's own column.
  int bombX = (x / TILE_SIZE) * TILE_SIZE;
  if (facing == FACING_LEFT || facing == FACING_BAR_LEFT) bombX -= TILE_SIZE;
  if (facing == FACING_RIGHT || facing == FACING_BAR_RIGHT) bombX += TILE_SIZE;
  bomb->state = 1;
  bomb->y = y;
  bomb->x = bombX;
  bomb->vertical = 0;
  bomb->fuse = ENEMY_BOMB_FUSE;
  bomb->reach = 0;
  bomb->owner = ENEMY_BOMB_OWNER;
  // Beyond the field's edge counts as solid.
  const int col = bombX / TILE_SIZE;
  // Both rows the bomb's height spans are tested, as y need not be aligned: y = 40 covers rows 2
  // and 3.
  const bool blocked = col < 0 || col >= LEVEL_COLUMNS || GridTileType(col, y / TILE_SIZE) == SOLID ||
                       GridTileType(col, (y + 15) / TILE_SIZE) == SOLID;
  if (blocked) {
    // The slot was already filled in above, so it is freed again, and no message goes out.
    bomb->fuse = 0;
    bomb->state = 0;
    return;
  }
  if (InSession()) SendBombLit(players[localPlayerIndex], bomb->x, bomb->y, ENEMY_BOMB_TYPE, 0);
}

void ClearEnemyRoute(EnemyRecord& enemy) {
  // The head owns every node, so the other three pointers would dangle if they were not cleared
  // too. The suspended mark must also go, or the next plan would try to resume from a null node
  // and do nothing.
  PopPathNode(enemy.pathHead);
  enemy.pathHead = nullptr;
  enemy.pathCursor = nullptr;
  enemy.resumeNode = nullptr;
  enemy.currentNode = nullptr;
  enemy.searchFinished = 0;
  enemy.searchSuspended = 0;
}
