#pragma once

// The dialog the entry of Domains polygons, flux-inspection lines and
// protection areas shows, as the function object the entry operations take.
// The entry of the other kinds shows their property dialogs.

#include "elements/NamedFeatureDialog.h"

class QWidget;

namespace quarn {

NamedFeatureDialog namedFeatureDialog(Database &db, Prompter &prompter, QWidget *parent);

} // namespace quarn
