/*
 * Collects typed pointers to the widgets of the kicker page and of the status window, so tests can
 * drive the screens by object name. Each struct looks up every control once, in its constructor,
 * by calling the control template with the object name exactly as written. It stores each result
 * in a field of the matching widget type. Tests then read, type into or press widgets through
 * these fields without searching the widget tree again.
 */
#pragma once

#include "NamedControl.h"
#include "widgets/SpinField.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

// The kicker page's controls, found by name as a user finds them on the page.
struct KickerPageControls
{
    // Members are initialised in declaration order, and the initialiser list follows that order.
    // The struct keeps no pointer to the page itself, only what control returns for each name.
    explicit KickerPageControls(const QWidget* page)
        : LPBRadio1(control<QRadioButton>(page, QStringLiteral("LPBRadio1"))),
          LPBPortSpin(control<SpinField>(page, QStringLiteral("LPBPortSpin"))),
          LPBPort2(control<SpinField>(page, QStringLiteral("LPBPort2"))),
          LPBPort3(control<SpinField>(page, QStringLiteral("LPBPort3"))),
          LPBPort4(control<SpinField>(page, QStringLiteral("LPBPort4"))),
          SpinMinPing(control<SpinField>(page, QStringLiteral("SpinMinPing"))),
          SpinCheckLPB(control<SpinField>(page, QStringLiteral("SpinCheckLPB"))),
          LPBRcon(control<QLineEdit>(page, QStringLiteral("LPBRcon"))),
          LPBMsg(control<QCheckBox>(page, QStringLiteral("LPBMsg"))),
          KickCB(control<QCheckBox>(page, QStringLiteral("KickCB"))),
          BanIPCB(control<QCheckBox>(page, QStringLiteral("BanIPCB"))),
          LogLPBsCB(control<QCheckBox>(page, QStringLiteral("LogLPBsCB"))),
          LpbButton(control<QPushButton>(page, QStringLiteral("LpbButton"))),
          Button9(control<QPushButton>(page, QStringLiteral("Button9"))),
          Button10(control<QPushButton>(page, QStringLiteral("Button10"))),
          LPBGrid(control<QTableWidget>(page, QStringLiteral("LPBGrid"))),
          LPBcnt(control<QLabel>(page, QStringLiteral("LPBcnt")))
    {}

    QRadioButton* LPBRadio1;
    // The main port and the three extra ports are SpinField widgets, not plain spin boxes, so
    // tests set them through SpinField's own interface.
    SpinField* LPBPortSpin;
    SpinField* LPBPort2;
    SpinField* LPBPort3;
    SpinField* LPBPort4;
    SpinField* SpinMinPing;
    SpinField* SpinCheckLPB;
    QLineEdit* LPBRcon;
    QCheckBox* LPBMsg;
    QCheckBox* KickCB;
    QCheckBox* BanIPCB;
    QCheckBox* LogLPBsCB;
    QPushButton* LpbButton;
    QPushButton* Button9;
    QPushButton* Button10;
    QTableWidget* LPBGrid;
    QLabel* LPBcnt;
};

// The status window's grid and raw text, found by name.
struct StatusWindowControls
{
    // The same by-name lookup, applied to the status window instead of the kicker page.
    explicit StatusWindowControls(const QWidget* window)
        : StatusGrid(control<QTableWidget>(window, QStringLiteral("StatusGrid"))),
          RichStatus(control<QPlainTextEdit>(window, QStringLiteral("RichStatus")))
    {}

    QTableWidget* StatusGrid;
    QPlainTextEdit* RichStatus;
};
