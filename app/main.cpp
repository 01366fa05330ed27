#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "window/error_display.h"
#include "window/tform1.h"

namespace {

void print(std::FILE* stream, const std::string& text) { std::fputs(text.c_str(), stream); }

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const hexopal::CommandLine line = hexopal::parseCommandLine(arguments);
    switch (line.action) {
    case hexopal::CommandLine::Action::Help:
        print(stdout, hexopal::usageText("hexopal"));
        return 0;
    case hexopal::CommandLine::Action::Version:
        print(stdout, hexopal::versionText(HEXOPAL_VERSION));
        return 0;
    case hexopal::CommandLine::Action::Misuse:
        print(stderr, "hexopal: " + line.problem + "\n" + hexopal::usageText("hexopal"));
        return hexopal::kExitMisuse;
    case hexopal::CommandLine::Action::Run:
        break;
    }

    // The toolkit sees no argument of the command line: none may change the window.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    try {
        TForm1 form;
        form.show();
        // The icon is drawn from SVG through a plugin that takes a while to load: set it
        // once the window is on the screen, not before.
        QTimer::singleShot(0, &app, [] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/hexopal.svg"))); });
        if (!line.file.empty()) {
            const QString file = QFile::decodeName(line.file.c_str());
            QTimer::singleShot(0, &form, [&form, file] { runHandler(&form, [&] { form.OpenPictureFile(file); }); });
        }
        app.exec();
    } catch (const std::exception& error) {
        showErrorDisplay(nullptr, error.what());
    }
    return 0;
}
