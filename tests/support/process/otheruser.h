#pragma once
// Tests that act as another user than root: a forked child becomes nobody.
// What such a child runs is opened while it is still root and run by its
// descriptor, so nobody need not reach it through the folders above the
// build (a clone in a folder only its owner may enter).
#include <string>
#include <sys/types.h>
#include <vector>

// In a forked child: becomes nobody, without root's groups. With `keepRoot`
// root stays the saved user id, so seteuid(0) lends its rights back for a
// step. False when the change failed.
bool BecomeNobody(bool keepRoot = false);

// Forks a child that runs `program` with `arguments` as nobody, its standard
// error going to `errorFd` (-1: this process's). The child exits with 126
// when it could not become nobody, 127 when the program could not run.
pid_t RunAsNobody(const std::string& program, const std::vector<std::string>& arguments,
                  int errorFd = -1);
