// The player's web account: the name and password typed on the login panel,
// and whether the last login was accepted.
#pragma once

#include "common/session.h"  // loggedIn

extern char loginName[80];
extern char loginPassword[80];  // sent only in the login request; never written to a file
extern int loginFocus;          // LoginFocus: the field that takes typed keys
extern int loginFailed;         // 1 after a refused or unanswered login: "Login Failed"

enum LoginFocus {
  LOGIN_FOCUS_NONE = 0,
  LOGIN_FOCUS_NAME = 1,
  LOGIN_FOCUS_PASSWORD = 2,
};

// Reads the last login name from "lastlogin.txt" (created empty when
// missing): its first word, at most 79 characters, when there is one.
void ReadLastLoginName();
// Replaces "lastlogin.txt" with loginName and a line end; the password is
// never stored.
void WriteLastLoginName();

// No name, no password, no focus, no failure.
void ResetLogin();
