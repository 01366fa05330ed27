#pragma once
// A program run as a user runs it from a shell: its exit status and what it printed.

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/temp_folder.h"

struct ProgramRun {
    int status = -1; // 128 + the signal for a program that a signal ended
    std::string out;
    std::string err;
};

// The text as one word of the shell, whatever it holds.
inline std::string shellQuoted(const std::string& text)
{
    std::string q(1, '\'');
    for (char ch : text)
        q.append(ch == '\'' ? std::string("'\\''") : std::string(1, ch));
    return q.append(1, '\'');
}

// Runs the program with env's own words before it ("-u", "DISPLAY"), without standard
// input; what it prints is kept in files of the folder and read back.
inline ProgramRun runProgram(const TempFolder& folder, const std::string& program,
                             const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment = {})
{
    std::string command = "env";
    for (const std::string& e : environment)
        command += " " + shellQuoted(e);
    command += " " + shellQuoted(program);
    for (const std::string& a : arguments)
        command += " " + shellQuoted(a);
    command += " >" + shellQuoted(folder.file("out.txt")) + " 2>" + shellQuoted(folder.file("err.txt")) + " </dev/null";
    const int raw = std::system(command.c_str());
    ProgramRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    const std::vector<std::uint8_t> out = TempFolder::read(folder.file("out.txt"));
    const std::vector<std::uint8_t> err = TempFolder::read(folder.file("err.txt"));
    r.out.assign(out.begin(), out.end());
    r.err.assign(err.begin(), err.end());
    return r;
}
