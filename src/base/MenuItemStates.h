#pragma once

// The shell's state as the subsystems' own routines read and switch it: the
// menu items by key ("Layermenu(2)", itemKey of base/CommandRegistry.h), the
// toolbar, the status texts, the map's mouse mode and the hydrologic unit
// picked last.  The shell's state (app/) implements it; a routine below app/
// takes it instead of the shell, so it is tested on the shell's own state
// without a window.

#include <QString>

namespace quarn {

class MenuItemStates
{
public:
    virtual ~MenuItemStates() = default;

    virtual bool isEnabled(const QString &key) const = 0;
    virtual bool isChecked(const QString &key) const = 0;
    virtual void setEnabled(const QString &key, bool enabled) = 0;
    virtual void setChecked(const QString &key, bool checked) = 0;
    virtual void setCaption(const QString &key, const QString &caption) = 0;
    // SetUpToolbar: the edit buttons follow the selection's kind.
    virtual void setUpToolbar() = 0;
    // The status bar's Activity and Feedback panels.
    virtual void setActivity(const QString &text) = 0;
    virtual void setFeedback(const QString &text) = 0;

    // gblMouseMode and gblMouseAction of the map.
    virtual int mouseMode() const = 0;
    virtual int mouseAction() const = 0;
    // Back to select mode: no mouse mode, no selection, the select texts.
    virtual void clearMouseMode() = 0;
    // CurrentPID: the hydrologic unit (Domains row) selected last, -1 for none.
    virtual int currentPid() const = 0;
};

} // namespace quarn
