#pragma once

// The About box: version text over a background picture.  Start-up shows it
// as a splash that hides itself 3000 ms after it appears (UseTimer nonzero);
// Help > About shows it without the timer.  A click or a key hides it.

#include <QDialog>

class QLabel;
class QTimer;

namespace quarn {

class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    void setVersionId(const QString &text);
    QString versionId() const;
    void setUseTimer(int useTimer) { mUseTimer = useTimer; }
    int useTimer() const { return mUseTimer; }
    bool timerRunning() const;
    static constexpr int kSplashMs = 3000;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopAndHide();

    QLabel *mVersion;
    QTimer *mTimer;
    int mUseTimer = 0;
};

} // namespace quarn
