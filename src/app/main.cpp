#include <cstdio>

int main(int argc, char** argv) {
    std::puts("Moneyhall");
    return 0;
}
