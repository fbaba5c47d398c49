#pragma once

#include <QMainWindow>

namespace quarn {

// The main window "Quarn".  It owns the program state and delegates every
// operation to the core subsystems.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
};

} // namespace quarn
