// ndos: the command shell vellix hands its command lines to.
int main() { return 0; }
