// The explanation texts of the parameter dialog, line by line.
#pragma once

#include <QStringList>

namespace affine {

QStringList ExplanationLines(int mode);

} // namespace affine
