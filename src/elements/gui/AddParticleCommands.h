#pragma once

// Model > Add Particle (one particle, then back to select mode) and Add
// Particle Mode (particle after particle until the right button): the
// particle dialog, then the map mode whose click places it.

#include <QObject>

namespace quarn {

class ShellServices;

class AddParticleCommands : public QObject
{
    Q_OBJECT
public:
    explicit AddParticleCommands(ShellServices &shell);
    ~AddParticleCommands() override;

private:
    void addParticle(bool multiple);

    ShellServices &mShell;
};

} // namespace quarn
