#include "elements/gui/ElementEntryDialogs.h"

#include "elements/gui/EntryValuesForm.h"
#include "elements/gui/NamedFeatureForm.h"

#include <QLocale>

namespace quarn {

namespace {

using Field = EntryValuesForm::Field;

QString text(double value)
{
    return QLocale::c().toString(value, 'g', 15);
}

} // namespace

NamedFeatureDialog namedFeatureDialog(Database &db, Prompter &prompter, QWidget *parent)
{
    return [&db, &prompter, parent](const NamedFeaturePreset &preset) {
        return NamedFeatureForm::ask(db, prompter, preset, parent);
    };
}

UniformFlowDialog uniformFlowDialog(QWidget *parent)
{
    return [parent](const UniformFlowValues &stored) -> std::optional<UniformFlowValues> {
        const auto v = EntryValuesForm::ask(QStringLiteral("Uniform Flow"),
                                            {Field{QStringLiteral("Head at reference point"), text(stored.Head)},
                                             Field{QStringLiteral("Gradient"), text(stored.Gradient)},
                                             Field{QStringLiteral("Orientation (degrees)"), text(stored.Orientation)}},
                                            parent);
        if (!v)
            return std::nullopt;
        return UniformFlowValues{EntryValuesForm::number((*v)[0].text), EntryValuesForm::number((*v)[1].text),
                                 EntryValuesForm::number((*v)[2].text)};
    };
}

ParticleGridDialog particleGridDialog(QWidget *parent)
{
    return [parent](const ParticleGridEntry &preset) -> std::optional<ParticleGridEntry> {
        const auto v = EntryValuesForm::ask(
            QStringLiteral("Particle Properties"),
            {Field{QStringLiteral("Number of particles"), preset.count},
             Field{QStringLiteral("Forward in time"), {}, true, preset.options.Forward != 0},
             Field{QStringLiteral("Start at top of saturated thickness"), {}, true, preset.options.SatdThick != 0},
             Field{QStringLiteral("Starting elevation"), text(preset.options.Elevation)}},
            parent);
        if (!v)
            return std::nullopt;
        ParticleGridEntry e;
        e.count = (*v)[0].text;
        e.options.Forward = (*v)[1].ticked ? 1 : 0;
        e.options.SatdThick = (*v)[2].ticked ? 1 : 0;
        e.options.Elevation = EntryValuesForm::number((*v)[3].text);
        return e;
    };
}

std::optional<InhomogeneityProperties> askInhomogeneity(const InhomogeneityProperties &preset, QWidget *parent)
{
    const auto v = EntryValuesForm::ask(
        QStringLiteral("Inhomogeneity"),
        {Field{QStringLiteral("Label"), preset.Label},
         Field{QStringLiteral("Hydraulic conductivity"), {}, true, preset.ChangeK},
         Field{QString(), text(preset.HydCond)},
         Field{QStringLiteral("Recharge"), {}, true, preset.ChangeR},
         Field{QString(), text(preset.Recharge)},
         Field{QStringLiteral("Porosity"), {}, true, preset.ChangeP},
         Field{QString(), text(preset.Porosity)},
         Field{QStringLiteral("Base elevation"), {}, true, preset.ChangeB},
         Field{QString(), text(preset.BottomElevation)},
         Field{QStringLiteral("Average head"), {}, true, preset.ChangeA},
         Field{QString(), text(preset.AverageHead)}},
        parent);
    if (!v)
        return std::nullopt;
    InhomogeneityProperties p = preset;
    p.Label = (*v)[0].text;
    p.ChangeK = (*v)[1].ticked;
    p.HydCond = EntryValuesForm::number((*v)[2].text);
    p.ChangeR = (*v)[3].ticked;
    p.Recharge = EntryValuesForm::number((*v)[4].text);
    p.ChangeP = (*v)[5].ticked;
    p.Porosity = EntryValuesForm::number((*v)[6].text);
    p.ChangeB = (*v)[7].ticked;
    p.BottomElevation = EntryValuesForm::number((*v)[8].text);
    p.ChangeA = (*v)[9].ticked;
    p.AverageHead = EntryValuesForm::number((*v)[10].text);
    return p;
}

} // namespace quarn
