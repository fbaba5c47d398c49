#pragma once

// "Graphics Menu": the base-map list dialog (modeless).  Shows the vector and
// the raster list of the loaded base maps and lets the user choose which are
// drawn.  Thin: the lists and their buttons' logic are BaseMapLists; the
// dialog moves the selection between its list boxes and the lists.

#include <QDialog>

#include <functional>

class QListWidget;
class QRadioButton;

namespace quarn {

class BaseMapSet;
class Database;
class Prompter;

class BaseMapListDialog : public QDialog
{
    Q_OBJECT
public:
    BaseMapListDialog(BaseMapSet &maps, Prompter &prompter, QWidget *parent = nullptr);

    static QString title();
    // The failure box of OK and Apply.
    static QString okCancelOperation();
    // Shows the dialog for the open project: 0 the vector list, 1 the raster list.
    void showFor(Database &db, int graphicsType);
    // Redraws the map with a rebuilt base picture (OK and Apply after a change).
    void setRedraw(std::function<void()> redraw) { mRedraw = std::move(redraw); }
    // "Shapefile Settings": the shapefile display settings are shown instead.
    void setShapefileSettings(std::function<void()> show) { mShapefileSettings = std::move(show); }

    QListWidget *vectorList() const { return mVector; }
    QListWidget *rasterList() const { return mRaster; }

private:
    void fill();
    void showType(int type);
    void selectAll(bool select);
    void clicked(bool vector, int row);
    void ok();
    void apply();
    void cancel();

    BaseMapSet &mMaps;
    Prompter &mPrompter;
    Database *mDb = nullptr;
    QRadioButton *mVectorOption;
    QRadioButton *mRasterOption;
    QListWidget *mVector;
    QListWidget *mRaster;
    std::function<void()> mRedraw;
    std::function<void()> mShapefileSettings;
};

} // namespace quarn
