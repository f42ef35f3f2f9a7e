// Placeholder: the converter is being written.
int main() { return 2; }
