#pragma once

// "Shapefile Properties": the display settings of one shapefile base map
// (label fields, a colour field or one fixed colour).  Modeless.  Thin: the
// values, their loading, applying and storing are ShapefileSettings.

#include "basemaps/ShapefileSettings.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace quarn {

class BaseMapSet;
class Database;
class Prompter;

class ShapefileSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    ShapefileSettingsDialog(BaseMapSet &maps, Prompter &prompter, QWidget *parent = nullptr);

    static QString title();
    // init, then show: the shapefile entries of the vector list are offered.
    void showFor(Database &db);
    // After an apply: redraw with a rebuilt base picture.
    void setRedraw(std::function<void()> f) { mRedraw = std::move(f); }
    // OK and Cancel show the base-map list dialog again.
    void setBackToList(std::function<void()> f) { mBackToList = std::move(f); }

    QComboBox *mapList() const { return mMapList; }
    QTreeWidget *textList() const { return mTextList; }
    QTreeWidget *colorList() const { return mColorList; }
    QRadioButton *useColorField() const { return mUseField; }
    const ShapefileSettingsValues &values() const { return mValues; }

private:
    void init();
    void chooseMap(int index);
    void loadMap();
    void toValues();
    void applyChanges();
    void enableColorSide();
    void changed();
    void setSwatch(ColorRef color);

    BaseMapSet &mMaps;
    Prompter &mPrompter;
    Database *mDb = nullptr;
    ShapefileSettingsValues mValues;
    QStringList mFiles;
    bool mFilling = false;
    QComboBox *mMapList;
    QLabel *mFileName;
    QTreeWidget *mTextList;
    QTreeWidget *mColorList;
    QRadioButton *mUseField;
    QRadioButton *mFixed;
    QPushButton *mPickColor;
    QLabel *mSwatch;
    std::function<void()> mRedraw;
    std::function<void()> mBackToList;
};

} // namespace quarn
