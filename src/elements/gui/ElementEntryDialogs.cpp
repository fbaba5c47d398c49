/*
 * Wraps NamedFeatureForm::ask as a function object; db and prompter are captured by reference and
 * must outlive it.
 */
#include "elements/gui/ElementEntryDialogs.h"

#include "elements/gui/NamedFeatureForm.h"

namespace quarn {

NamedFeatureDialog namedFeatureDialog(Database &db, Prompter &prompter, QWidget *parent)
{
    return [&db, &prompter, parent](const NamedFeaturePreset &preset) {
        return NamedFeatureForm::ask(db, prompter, preset, parent);
    };
}

} // namespace quarn
