// A file that stands in for the Flash player in the Wine tests: the launcher only reads the
// version resource of the file the player's registry key names, so this program does nothing.
int main() { return 0; }
