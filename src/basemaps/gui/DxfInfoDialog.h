#pragma once

// The DXF options dialog (DXFInfo): which layer of an ASCII drawing to take
// (one layer or "<all layers>"), the colour to draw it in and the UTM zone of
// its coordinates.  The caller fills the layer list after creating it, shows
// it modally and reads Result, Layer, color and Zone back.  No command of the
// program shows it today.

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;

namespace quarn {

class Prompter;

// The dialog's values, and the check of OK and Cancel.
struct DxfInfoValues
{
    QStringList layers;   // the list, "<all layers>" first
    int selectedRow = -1; // -1: nothing selected
    std::uint32_t color = 0;
    QString zone = QStringLiteral("0");

    // "*" for "<all layers>", else the chosen layer's name.
    QString layer() const;
    // The text of the box shown when OK or Cancel finds no layer chosen;
    // empty when one is.
    QString check() const;
};

class DxfInfoDialog : public QDialog
{
    Q_OBJECT
public:
    DxfInfoDialog(Prompter &prompter, QWidget *parent = nullptr);

    static QString title();

    void AddLayer(const QString &name);
    void ClearList();
    QString Layer() const;
    std::uint32_t color() const { return mColor; }
    QString Zone() const;
    int Result() const { return mResult; }

    DxfInfoValues values() const;
    QListWidget *layerList() const { return mLayers; }
    QLineEdit *zoneBox() const { return mZone; }
    void chooseColor();
    void buttonClicked(int index);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintSwatch();

    Prompter &mPrompter;
    QListWidget *mLayers = nullptr;
    QLabel *mSwatch = nullptr;
    QLineEdit *mZone = nullptr;
    QWidget *mOk = nullptr;
    std::uint32_t mColor = 0;
    int mResult = 2;
};

} // namespace quarn
