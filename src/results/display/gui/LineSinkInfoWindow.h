#pragma once

// The line-sink information pop-up: fourteen rows of caption, value and unit
// for one segment (LineSinkInfo), and "Lake Information..." for a solved lake
// string.  A click anywhere on it hides it; it stays alive and is filled again
// before its next showing.  Opened by a right click on a string's vertex.

#include "results/display/LineSinkInfo.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace quarn {

class Database;
class Prompter;

class LineSinkInfoWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LineSinkInfoWindow(QWidget *parent = nullptr);

    static QString caption();

    // Shows the segment ending at vertex vid: modal after a solved fill (not
    // at all when the segment has no results), modeless without a solution.
    // `showModal` false (tests) fills without blocking.
    void showSegment(Database &db, qint32 vid, bool validSolution, Prompter &prompter, bool showModal = true);

    // "Lake Information..." hands the picked vertex on.
    void setLakeInformation(std::function<void(qint32 vid)> open) { mOpenLake = std::move(open); }

    const LineSinkInfo &info() const { return mInfo; }
    QLabel *value(int row) const { return mValues[row]; }
    QLabel *captionLabel(int row) const { return mCaptions[row]; }
    QLabel *unit(int row) const { return mUnits[row]; }
    QPushButton *lakeButton() const { return mLakeButton; }
    void lakeInformation();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showInfo();

    LineSinkInfo mInfo;
    qint32 mVid = 0;
    std::array<QLabel *, LineSinkInfo::Rows> mCaptions{};
    std::array<QLabel *, LineSinkInfo::Rows> mValues{};
    std::array<QLabel *, LineSinkInfo::Rows> mUnits{};
    QPushButton *mLakeButton = nullptr;
    std::function<void(qint32)> mOpenLake;
};

} // namespace quarn
