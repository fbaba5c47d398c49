#include "MainWindow.h"

namespace quarn {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Quarn"));
    setWindowTitle(QStringLiteral("QUARN"));
    resize(800, 600);
}

} // namespace quarn
