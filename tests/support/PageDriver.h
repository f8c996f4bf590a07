#pragma once

#include <QLineEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QWidget>

// Plays a short script of user actions on a settings page and checks what the settings store and
// the status line hold afterwards. The page sits in a shown, active window beside a neighbour
// field, so focus can leave it. Steps, one per string:
//   select:W        focus W and select all its text     focus:W        focus W
//   type:TEXT       type into the focused widget        key:K          Up Down Backspace Return Space
//   click:W         click W near its left edge          up:W / down:W  a spin field's arrow
//   tick:W:ITEM     click the tick box of a list entry  leave          focus moves to the neighbour
//   hover:W         the mouse moves over W
//   expect:S/V=X    the store holds X for section S, value V     absent:S/V  the store has no S/V
//   store:S/V=X     puts X into the store as another program would
//   status:TEXT     the last status text is TEXT                 nostatus    no status text so far
//   text:W=X        W shows X         index:W=N   combo W has index N     enabled:W=0|1
// A failing step fails the running test function.
class PageDriver
{
public:
    explicit PageDriver(QWidget* page);
    ~PageDriver();

    void run(const QStringList& script);
    QStringList statuses() const;

private:
    QWidget* widget(const QString& name) const;
    bool step(const QString& action);

    QWidget m_window;
    QWidget* m_page;
    QLineEdit* m_neighbour;
    QSignalSpy m_status;
};
