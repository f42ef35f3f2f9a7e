// Starts one thread and ends: shows that the thread probe sees what it is there to see.

#include <thread>

int main() {
    std::thread([] {}).join();
    return 0;
}
