// How enemies chase a player: the route nodes, the greedy search that
// builds a chain of them from the enemy's cell toward the goal under a time
// budget shared by the live enemies, the follower that walks the enemy
// along the chain, hole drops and the bomber's bombs.
#pragma once

#include <cstddef>
#include <cstdint>

struct ActorRecord;
struct EnemyRecord;

// One cell of a route. A node owns its child chain: deleting a node deletes
// every node after it. Nodes are made only by AppendPathNode and by a fresh
// plan (the root), and deleted only through their owner.
struct PathNode {
  std::int32_t col;     // cell column 0-39
  std::int32_t row;     // cell row 0-29
  std::int32_t passed;  // 1 once the follower has reached or left it
  PathNode* parent;     // previous node; null at the root
  PathNode* child;      // next node; owned

  PathNode(int column, int cellRow);
  ~PathNode();
  PathNode(const PathNode&) = delete;
  PathNode& operator=(const PathNode&) = delete;

  // Every plan makes and frees hundreds of nodes: freed ones wait on a
  // free list for the next plan (not under the address sanitizer, which
  // must see every node freed).
  static void* operator new(std::size_t size);
  static void operator delete(void* node);
};

// parent and child null.
void PathNodeInit(PathNode& node);
// Deletes the child chain, then parent and child null.
void PathNodeRelease(PathNode& node);
// Replaces the node's child chain by one new node {col, row} and returns it.
PathNode* AppendPathNode(PathNode& node, int col, int row);
// A root is deleted with its chain and null returned; any other node is
// deleted with its chain, cut from its parent, and the parent returned.
// Null is nothing to delete and gives null.
PathNode* PopPathNode(PathNode* node);

// sqrt((x2 - x1)^2 + (y2 - y1)^2), in single precision.
float ComputeDistance(int x1, int x2, int y1, int y2);

// The lowest index of another active enemy whose box overlaps cell (col,
// row), -1 when none. With an asker only enemies within 20 pixels of the
// asker count (the enemies right beside it), and a find marks the cell
// visited in the asker's search grid. Without one every active enemy
// counts.
int FindEnemyAtCell(ActorRecord* asker, int col, int row);

// 0 when (col, row) is a hole cell with an active enemy exactly in it,
// otherwise 1.
int IsHoleFreeOfEnemies(int col, int row);

// Goal choice and search, in single play and on the host: a fresh plan
// picks the player to chase and starts a new chain at the enemy's cell; a
// suspended one resumes where it stopped. Always 0.
int PlanEnemyPath(EnemyRecord& enemy);

// The search from `node` toward (targetCol, targetRow), step after step
// until the goal, a dead end at the root, ESC, or the time budget of
// 8 / liveEnemyCount ms on timeGetTime, which suspends it (a clock that
// stands still lets every search finish in one call). 1 when it ended in a dead end
// at the root.
int SearchEnemyPath(EnemyRecord& enemy, PathNode* node);

// Walks the enemy toward its current node, drops it into a free hole under
// it, lets a bomber lay its bomb, and moves on along the chain.
void StepEnemyAlongPath(EnemyRecord& enemy);

// A bomber's lit bomb in the cell beside (x, y) that it faces; none in a
// solid cell or beyond the field's edge.
void DropEnemyBomb(int x, int y, int facing);

// The route of one enemy deleted and its route fields cleared.
void ClearEnemyRoute(EnemyRecord& enemy);
