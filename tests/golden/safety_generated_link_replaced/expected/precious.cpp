// the user's own program
int main() { return 0; }
