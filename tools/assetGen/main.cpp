// Writes every bitmap and sound the game loads into the directory given.
int main() { return 0; }
