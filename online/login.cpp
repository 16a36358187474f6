#include "online/login.h"

#include <fstream>
#include <string>

#include "levels/textFile.h"

char loginName[80] = "";
char loginPassword[80] = "";

void ReadLastLoginName() {
  std::ifstream in;
  OpenTextForReading(in, "lastlogin.txt");
  std::string word;
  if (!(in >> word) || word.empty()) return;
  CopyText(loginName, sizeof(loginName), word.c_str());
}
