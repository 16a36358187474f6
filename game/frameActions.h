// The actions the play frame runs for the local player outside the actor
// update: giving up a life with K, the power-up item of a match with the
// host's spawn of a new one, and dropping bombs with B and V or the
// joystick.
#pragma once

// The bomb kind picked with the joystick slider: 0 horizontal, 1 vertical.
// The play frame sets it when the slider moves; it counts only while a
// slider is bound, and the HUD's arrow points at it.
extern int bombKindVertical;

// Frames after a drop, or a drop given back, before the next one.
constexpr int BOMB_DROP_COOLDOWN = 100;

// K while playing: the local player dies by its own hand, once a press.
void RunSelfKillAction();

// Outside a cooperative match: the power-up item's frame while it lies in
// the field, else, on the host during play, the countdown to a new item and
// its placement at a random spawn column.
void RunPowerupAction();

// B or V (or the bound joystick buttons): the local player lays a lit bomb
// beside or under itself; at most one a frame, then a cooldown.
void RunBombDropAction();

// bombKindVertical back to horizontal; K free to act.
void ResetFrameActions();
