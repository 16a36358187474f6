/*
 * Holds the login panel's shared state and carries the name alone from one run to the next through
 * a text file.
 */
#include "online/login.h"

#include <cstring>
#include <fstream>
#include <string>

#include "levels/textFile.h"

char loginName[80] = "";
char loginPassword[80] = "";
int loginFocus = LOGIN_FOCUS_NONE;
int loginFailed = 0;

void ReadLastLoginName() {
  std::ifstream in;
  OpenTextForReading(in, "lastlogin.txt");
  std::string word;
  if (!(in >> word) || word.empty()) return;
  CopyText(loginName, sizeof(loginName), word.c_str());
}

// The panel types only digits and letters, so the single word read back is the whole typed name.
void WriteLastLoginName() {
  std::ofstream out("lastlogin.txt", std::ios::binary | std::ios::trunc);
  out << loginName << LINE_END;
}

void ResetLogin() {
  std::memset(loginName, 0, sizeof(loginName));
  std::memset(loginPassword, 0, sizeof(loginPassword));
  loginFocus = LOGIN_FOCUS_NONE;
  loginFailed = 0;
}
