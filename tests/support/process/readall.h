#pragma once
// What a child process wrote to a pipe, read to its end; the pipe is closed.
#include <unistd.h>

#include <string>

inline std::string ReadAllAndClose(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}
