// A stand-in for the main program in the restarter's tests: notes its start
// (process id and wall-clock milliseconds) as one line of the file named by
// the environment variable TESSEL_STANDIN_LOG, then waits until it is ended.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

int main()
{
    if (const char *log = std::getenv("TESSEL_STANDIN_LOG")) {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::ofstream out(log, std::ios::app);
        out << ::getpid() << ' ' << now << '\n';
    }
    for (;;)
        ::pause();
}
