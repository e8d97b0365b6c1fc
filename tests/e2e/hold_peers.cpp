// hold_peers <socket> <count>: opens <count> connections to a local socket and says nothing on them, as a hostile
// or broken local program could; prints "held N" once connected, then holds them until standard input closes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const int count = std::atoi(argv[2]);
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max; // this side needs more files than the clock is allowed
    setrlimit(RLIMIT_NOFILE, &limit);
    alarm(60); // a clock that stops accepting would hold a blocking connect for ever
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", argv[1]);
    std::vector<int> held;
    for (int i = 0; i < count; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) break;
        held.push_back(fd);
    }
    alarm(0);
    std::printf("held %zu\n", held.size());
    std::fflush(stdout);
    char buf[64];
    while (read(0, buf, sizeof buf) > 0) {
    }
    return 0;
}
