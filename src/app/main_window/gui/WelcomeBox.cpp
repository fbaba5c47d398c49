/*
 * Builds and runs a frameless modal start-up box whose two buttons both end in choose, which
 * records the choice, stores the check box, opens the tutorial topic if asked, and closes the box.
 * The dark background is painted by hand, so the text colours are set to suit it.
 */
#include "WelcomeBox.h"

#include "app/main_window/StartupSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarn {

WelcomeBox::WelcomeBox(SettingsStore &settings, std::function<void(int topic)> showHelpTopic, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), mSettings(settings),
      mShowHelpTopic(std::move(showHelpTopic)), mTutorial(new QPushButton(QStringLiteral("Tutorial"), this)),
      mStart(new QPushButton(QStringLiteral("Start QUARN"), this)),
      mDontShow(new QCheckBox(QStringLiteral("Don't show this dialog box in the future"), this))
{
    setObjectName(QStringLiteral("Welcome"));
    setModal(true);
    setFixedSize(560, 380);
    setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));

    auto *heading = new QLabel(QStringLiteral("Welcome to QUARN"), this);
    QFont font = heading->font();
    font.setPointSize(24);
    font.setBold(true);
    font.setUnderline(true);
    heading->setFont(font);

    auto *text = new QLabel(
        QStringLiteral("QUARN is a single aquifer Dupuit-Forchheimer model based on the Analytic Element Method. "
                       "It supports aquifer heterogeneities, fully and partially penetrating wells, fully and "
                       "partially penetrating slurry walls (horizontal barriers) and conjunctive surface water "
                       "and groundwater flow solutions. Streams and lakes are modeled with line-sink strings that "
                       "may have a resistance to in- or outflow. QUARN supports the automatic extraction of a "
                       "local MODFLOW model from the regional Analytic Element Model. "
                       "Please visit the QUARN web site for updates."),
        this);
    text->setObjectName(QStringLiteral("Description"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #c8c8c8;"));

    // The digits in the two button names match the numbers given to choose, 0 and 3.
    mTutorial->setObjectName(QStringLiteral("Actions0"));
    mStart->setObjectName(QStringLiteral("Actions3"));
    mDontShow->setObjectName(QStringLiteral("chkShowBox"));
    // The style sheet above covers labels only, so the check box gets its white text through its
    // palette.
    QPalette light = mDontShow->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    mDontShow->setPalette(light);
    mTutorial->setDefault(true);

    auto *actions = new QGridLayout;
    actions->addWidget(mTutorial, 0, 0);
    actions->addWidget(new QLabel(QStringLiteral("Start Tutorial"), this), 0, 1);
    actions->addWidget(mStart, 1, 0);
    actions->addWidget(new QLabel(QStringLiteral("Start your project"), this), 1, 1);
    actions->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addStretch(1);
    layout->addLayout(actions);
    layout->addWidget(mDontShow);

    connect(mTutorial, &QPushButton::clicked, this, [this] { choose(0); });
    connect(mStart, &QPushButton::clicked, this, [this] { choose(3); });
}

void WelcomeBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Tutorial is set as the default, but a focused push button in a Qt dialog takes over that
    // role, so Enter starts the program.
    mStart->setFocus();
}

void WelcomeBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Fills the whole box without calling the base class; without it the white labels would stand
    // on the ordinary dialog background.
    p.fillRect(rect(), QColor(0, 0, 128));
}

void WelcomeBox::choose(int index)
{
    // accept() gives the same dialog code for both buttons, so the caller tells them apart by this
    // value. Escape does not come through here: the value stays -1 and the check box is not
    // stored.
    mResult = index;
    writeWelcomeBoxSetting(mSettings, mDontShow->isChecked());
    // The hook may be empty, and calling an empty std::function throws. The setting is already
    // written by then, whatever the help does.
    if (index == 0 && mShowHelpTopic)
        mShowHelpTopic(kTutorialTopic);
    accept();
}

} // namespace quarn
