// The player's web account: the name and password typed on the login panel.
#pragma once

extern char loginName[80];
extern char loginPassword[80];

// Reads the last login name from "lastlogin.txt" (created empty when
// missing): its first word, at most 79 characters, when there is one.
void ReadLastLoginName();
