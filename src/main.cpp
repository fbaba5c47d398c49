#include "app/gui/MainWindow.h"

#include <QApplication>

#include <clocale>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Files are written with "." as decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    quarn::MainWindow window;
    window.show();
    return app.exec();
}
