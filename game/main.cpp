// The game starts here; the full start-up comes with the engine app layer.
int main() { return 0; }
