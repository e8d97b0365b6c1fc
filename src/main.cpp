#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("Tempolite");
    w.resize(575, 240);
    w.show();
    return app.exec();
}
