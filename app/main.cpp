#include <QApplication>

#include "error_display.h"
#include "tform1.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    try {
        TForm1 form;
        form.show();
        app.exec();
    } catch (const std::exception& error) {
        showErrorDisplay(nullptr, error.what());
    }
    return 0;
}
