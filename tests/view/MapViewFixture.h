#pragma once

// A map view on a new project database with a fake main window around it.

#include "FakeMapHost.h"
#include "NewProjectFixture.h"
#include "ScriptedPrompter.h"
#include "view/DisplayOptions.h"
#include "view/MapView.h"

namespace quarn::test {

class MapViewFixture : public NewProjectFixture
{
protected:
    ScriptedPrompter prompter;
    RecordingBusyView busyView;
    BusyBox busy{busyView, prompter};
    DisplayOptions options;
    MapView view{prompter, busy, options};
    FakeMapHost host{&db};
};

} // namespace quarn::test
