#include <QApplication>
#include <QIcon>

#include "error_display.h"
#include "tform1.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/hexopal.svg")));
    try {
        TForm1 form;
        form.show();
        app.exec();
    } catch (const std::exception& error) {
        showErrorDisplay(nullptr, error.what());
    }
    return 0;
}
