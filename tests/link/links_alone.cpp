// An empty program: linked with every object of one game library and nothing but the libraries
// it declares, it builds only if that library names everything it calls.
int main() { return 0; }
