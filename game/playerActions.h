// The steps of the actor update that turn the local player's input into
// actions (walk and climb commands, digs, the hatchet, the rope, the ladder
// cheat, the dig recharge) and the two that every actor runs (the idle rule,
// the power-up timer), with the hatchet launcher and the rope's sway.
#pragma once

struct ActorRecord;

// The sway of the local player's rope, read by DrawRopeLine: the offset 0-4
// shrinks the wave, which moves by `ropeSwayStep` every 15 frames while the
// rope is up.
extern int ropeSwayOffset;
extern int ropeSwayStep;
extern int ropeSwayDelay;

// Starts a hatchet from the first free of the four slots, flying right when
// dirRight is 1, and returns the slot; frame and tick keep their values.
// With every slot in flight nothing changes and the result is -1.
int LaunchHatchet(int x, int y, int dirRight, int owner);

// The click that leaves a menu for play is still held in play's first
// frames, where the mouse buttons walk. Buttons held when this is called do
// not walk until both have been released.
void HoldBackMouseWalk();

// The rope's sway and the mouse's hold-back back to their start.
void ResetPlayerActions();

// Steps of ActorRecord::UpdateActor for the local player's record, in the
// order the update calls them.
void RunWalkCommands(ActorRecord& player);
void RunDigs(ActorRecord& player);
void RunHatchetAndRope(ActorRecord& player);
void RunLadderCheatAndClimb(ActorRecord& player);
void RechargeDig(ActorRecord& player);

// Steps every actor runs at the end of its update.
void RunIdleRule(ActorRecord& actor);
void RunPowerupTimer(ActorRecord& actor);
