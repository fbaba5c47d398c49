#pragma once

#include "solver/input/CommandFileTarget.h"

#include <memory>

namespace quarn {

// The command file written through a SaveFile: the bytes go to a temporary
// file beside the final one, which replaces it only on commit.
class SaveFileTarget : public CommandFileTarget
{
public:
    SaveFileTarget();
    ~SaveFileTarget() override;
    QIODevice *open(const QString &path) override;
    void commit() override;
    void discard() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quarn
