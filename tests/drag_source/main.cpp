// A small window in a process of its own that drags one file when pressed, so that a
// test can drop it on Hexopal through the X server's drag and drop, as a file manager
// does. Usage: hexopal-drag-source FILE LEFT TOP. Prints "ready" once shown, "dragging"
// when pressed, and the drop's outcome when the drag ends.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QString file) : file_(std::move(file)) { }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file_)});
        drag->setMimeData(data);
        // The drag takes every pointer event that comes after the press.
        std::printf("dragging\n");
        std::fflush(stdout);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("%s\n", action == Qt::CopyAction ? "copied" : "ignored");
        std::fflush(stdout);
        QApplication::quit();
    }

private:
    QString file_;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4)
        return 2;
    QApplication app(argc, argv);
    DragSource source(QString::fromLocal8Bit(argv[1]));
    source.setWindowTitle(QStringLiteral("drag source"));
    source.setGeometry(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt(), 120, 120);
    source.show();
    QApplication::processEvents();
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
