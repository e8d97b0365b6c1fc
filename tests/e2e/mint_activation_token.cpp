// mint_activation_token [app id]: asks the session's Wayland compositor for an activation token, as a launcher does
// before it starts a program, and prints it; status 1 when none came.
#include "platform/wayland_activation.h"

#include <cstdio>

int main(int argc, char** argv) {
    const QByteArray token = tl::RequestActivationToken(argc > 1 ? QByteArray(argv[1]) : QByteArray("launcher"));
    if (token.isEmpty()) {
        std::fprintf(stderr, "mint_activation_token: no token (no compositor, or it offers no activation)\n");
        return 1;
    }
    std::printf("%s\n", token.constData());
    return 0;
}
