#pragma once
// Generated code run as the user runs it: a command through the shell, a python3 that
// has the modules a form imports, and the C++ forms compiled with g++ against a tiny
// canvas of the tests' own.

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "base/decimal.h"
#include "image/bitmap.h"
#include "support/temp_folder.h"

#ifdef _WIN32
inline constexpr const char* kNoShell = "the generated code is run through a POSIX shell, which Windows does not have";
#endif

inline std::string readText(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const std::string& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

// Runs a shell command and gives its standard output; nullopt when it fails.
inline std::optional<std::string> runShell(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    return pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

// A python3 that imports the module: the system's own first, then the one on the path.
inline std::optional<std::string> pythonWith(const std::string& module)
{
    for (const char* python : {"/usr/bin/python3", "python3"})
        if (runShell(std::string(python) + " -c 'import " + module + "' >/dev/null 2>&1"))
            return python;
    return std::nullopt;
}

inline bool haveCompiler() { return runShell("command -v g++ >/dev/null 2>&1").has_value(); }

// A C++ form compiled into a program over the canvas and run at every point of the
// picture: "1" where its if passes, "0" where not, row by row. The canvas's
// Image1->Canvas->Pixels[x][y] reads the picture moved so that the form, written for the
// picked point, tests the point in turn; -1 outside the picture. `program` gets the
// source, to show when it fails; nullopt when it does not compile or run.
inline std::optional<std::string> canvasResults(const hexopal::Bitmap& b, hexopal::Point picked, std::string fragment,
                                                TempFolder& folder, std::string& program)
{
    using hexopal::decimal;
    program = "#include <cstdio>\n#include <cstdlib>\ntypedef int TColor;\n";
    program += "static const int W=" + decimal(b.width()) + ",H=" + decimal(b.height()) + ";\n";
    program += "static const TColor picture[H][W]={\n";
    for (std::int32_t y = 0; y < b.height(); ++y) {
        program += "{";
        for (std::int32_t x = 0; x < b.width(); ++x)
            program += decimal(b.pixel(x, y)) + ",";
        program += "},\n";
    }
    program += "};\nstatic int shiftX=0,shiftY=0;\n"
               "struct TColumn{int x;TColor operator[](int y)const{int px=x+shiftX,py=y+shiftY;"
               "return px>=0&&py>=0&&px<W&&py<H?picture[py][px]:-1;}};\n"
               "struct TPixels{TColumn operator[](int x)const{return TColumn{x};}};\n"
               "struct TCanvas{TPixels Pixels;};\nstruct TImage{TCanvas* Canvas;};\n"
               "struct TForm{TImage* Image1;bool Check();};\n"
               "bool TForm::Check(){\n bool passed=false;\n";
    const std::string place = "  //Place code here...\n";
    fragment.insert(fragment.find(place) + place.size(), "  passed=true;\n");
    program += fragment;
    program += " return passed;\n}\n"
               "int main(int argc,char** argv){TCanvas c;TImage i{&c};TForm f{&i};\n"
               " for(int y=0;y<H;++y)for(int x=0;x<W;++x){\n"
               "  shiftX=x-"
        + decimal(picked.x) + ";shiftY=y-" + decimal(picked.y)
        + ";\n"
          "  std::putchar(f.Check()?'1':'0');}\n (void)argc;(void)argv;return 0;}\n";
    const std::string source = folder.file("form.cpp");
    std::ofstream(source, std::ios::binary) << program;
    const std::string exe = folder.file("form");
    if (!runShell("g++ -std=c++17 -Wall -Wextra -Werror -o '" + exe + "' '" + source + "' 2>&1"))
        return std::nullopt;
    return runShell("'" + exe + "'");
}
