// Host entry; the host runner replaces this once the platform layer starts the game.
int main() { return 0; }
